// What the fuzz targets share: the input as a file, for the readers that take a path.
#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>

namespace fuzz {

// Writes the bytes to this process's scratch file (replacing what was there) and returns
// its path.
QString WriteScratchFile(const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
