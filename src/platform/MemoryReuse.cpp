#include "MemoryReuse.h"

#include <malloc.h>

namespace platform {

void KeepFreedMemoryForReuse() {
    // Blocks up to 64 MB come from the heap; the heap gives memory back once 256 MB lie free
    // at its end.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
}

}  // namespace platform
