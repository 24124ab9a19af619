#include "output.h"

// glibc has an unlocked fwrite, which skips a lock that a program of one
// thread does not need; other C libraries get the portable form.
#if defined(__GLIBC__)
void write_bytes(std::FILE* out, const char* bytes, std::size_t length)
{
    (void)fwrite_unlocked(bytes, 1, length, out);
}
#else
void write_bytes(std::FILE* out, const char* bytes, std::size_t length)
{
    (void)std::fwrite(bytes, 1, length, out);
}
#endif
