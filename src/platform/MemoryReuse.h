// How the program asks the C library to manage its memory.
#pragma once

namespace platform {

// The terminal's text and the spots table's arrays grow by moving into a larger block. Left
// to its defaults the C library takes each large block fresh from the system and hands the
// old one back, so that every growth faults in every page again (on a virtual machine a page
// fault costs microseconds, and a flood grows these blocks many times). Kept instead, a freed
// block serves the next growth and the many small allocations in between. The memory of a
// session is bounded by its limits, so what is kept is reused, not piled up. Call once,
// before the first thread starts.
void KeepFreedMemoryForReuse();

}  // namespace platform
