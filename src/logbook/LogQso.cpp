#include "LogQso.h"

std::uint64_t LogCallHash(std::string_view call) {
    while (!call.empty() && call.front() == ' ') call.remove_prefix(1);
    while (!call.empty() && call.back() == ' ') call.remove_suffix(1);
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : call) {
        if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 32);
        h ^= c;
        h *= 1099511628211ull;
    }
    // Mixed once more: the hash tables take their slot from the low bits.
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return h == 0 ? 1 : h;
}
