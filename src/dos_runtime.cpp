// What a DOS program of this build has around its main, with no C library:
// the start, and the byte functions that the compiler calls for copies and
// fills and the core calls by name.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "dos_services.h"

int main();

// Ends the program with main's status (INT 21h, 4Ch).
extern "C" [[noreturn]] void run_main() { dos::exit(static_cast<std::uint8_t>(main())); }

// DOS gives a .COM program its whole segment and SP near its top, but clears
// nothing: the start zeroes the uninitialised data, which dos-com.ld puts from
// quimbo_bss_start to quimbo_bss_end, past the end of the file. ESP's upper
// half is cleared first, as 32-bit addressing through the stack uses it whole.
extern "C" [[noreturn, gnu::naked, gnu::section(".start")]] void start()
{
    asm("movzwl %sp, %esp\n\t"
        "cld\n\t"
        "movw $quimbo_bss_start, %di\n\t"
        "movw $quimbo_bss_end, %cx\n\t"
        "subw %di, %cx\n\t"
        "xorb %al, %al\n\t"
        "rep stosb\n\t"
        "calll run_main");
}

extern "C" {

void* memcpy(void* to, const void* from, std::size_t count)
{
    auto* out = static_cast<unsigned char*>(to);
    const auto* in = static_cast<const unsigned char*>(from);
    while (count-- > 0) {
        *out++ = *in++;
    }
    return to;
}

void* memset(void* to, int byte, std::size_t count)
{
    auto* out = static_cast<unsigned char*>(to);
    while (count-- > 0) {
        *out++ = static_cast<unsigned char>(byte);
    }
    return to;
}

int memcmp(const void* a, const void* b, std::size_t count)
{
    const auto* left = static_cast<const unsigned char*>(a);
    const auto* right = static_cast<const unsigned char*>(b);
    for (; count > 0; --count, ++left, ++right) {
        if (*left != *right) {
            return *left < *right ? -1 : 1;
        }
    }
    return 0;
}

void* memchr(const void* bytes, int byte, std::size_t count)
{
    const auto* at = static_cast<const unsigned char*>(bytes);
    for (; count > 0; --count, ++at) {
        if (*at == static_cast<unsigned char>(byte)) {
            return const_cast<unsigned char*>(at);
        }
    }
    return nullptr;
}

std::size_t strcspn(const char* text, const char* stops)
{
    std::size_t length = 0;
    for (; text[length] != '\0'; ++length) {
        for (const char* stop = stops; *stop != '\0'; ++stop) {
            if (text[length] == *stop) {
                return length;
            }
        }
    }
    return length;
}
}
