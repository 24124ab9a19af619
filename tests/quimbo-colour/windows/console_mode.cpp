// console_mode: writes the mode of the console this program shares, as a
// number, to standard output, which may be a file; for the Windows runs, which
// check that a program gives the console back the mode it found. Status 1
// when there is no console.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>

int main()
{
    // The console's own output, opened to read its mode as well as to write.
    HANDLE console = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD mode = 0;
    if (console == INVALID_HANDLE_VALUE || GetConsoleMode(console, &mode) == 0) {
        (void)std::fputs("no console\n", stderr);
        return 1;
    }
    (void)std::printf("%lu\n", static_cast<unsigned long>(mode));
    return 0;
}
