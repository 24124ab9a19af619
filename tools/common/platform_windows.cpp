// The platform layer on Windows: the descriptors of the C runtime, which
// translate line ends unless told not to; the console's mode; no SIGPIPE,
// where a broken pipe is a failed write alone; GetSystemTimeAsFileTime's
// 100 ns ticks; and the volume and file index of a handle.
#include "platform.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

constexpr char NULL_DEVICE[] = "NUL";
constexpr int STANDARD_DESCRIPTORS = 3;

// Older headers of mingw-w64 lack the flag; its value is fixed.
#if !defined(ENABLE_VIRTUAL_TERMINAL_PROCESSING)
#define ENABLE_VIRTUAL_TERMINAL_PROCESSING 0x0004
#endif

// The console whose mode was changed, and the mode it had before.
HANDLE changed_console = INVALID_HANDLE_VALUE;
DWORD found_console_mode = 0;

HANDLE handle_of(std::FILE* stream) { return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))); }

FileKind kind_of(const struct _stat64& status)
{
    const auto type = status.st_mode & _S_IFMT;
    if (type == _S_IFREG) {
        return RegularFile;
    }
    return type == _S_IFDIR ? DirectoryFile : OtherFile;
}

}  // namespace

void use_binary_mode(std::FILE* stream) { (void)_setmode(_fileno(stream), _O_BINARY); }

bool is_terminal(std::FILE* stream) { return _isatty(_fileno(stream)) != 0; }

// A pipe, a file or a console older than Windows 10 refuses the mode. A
// console that has it already is left as it is, and nothing is given back.
bool enable_terminal_sequences(std::FILE* stream)
{
    HANDLE handle = handle_of(stream);
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || GetConsoleMode(handle, &mode) == 0) {
        return false;
    }
    if ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0) {
        return true;
    }
    if (SetConsoleMode(handle, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) == 0) {
        return false;
    }
    changed_console = handle;
    found_console_mode = mode;
    return true;
}

void restore_terminal_mode()
{
    if (changed_console != INVALID_HANDLE_VALUE) {
        (void)SetConsoleMode(changed_console, found_console_mode);
        changed_console = INVALID_HANDLE_VALUE;
    }
}

// A console sets no TERM.
bool terminals_name_their_type() { return false; }

// No signal interrupts a read here.
AvailableRead read_available(std::FILE* file, char* buffer, std::size_t capacity)
{
    const int count =
        _read(_fileno(file), buffer, static_cast<unsigned>(capacity < INT_MAX ? capacity : INT_MAX));
    return count >= 0 ? AvailableRead{static_cast<std::size_t>(count), 0} : AvailableRead{0, errno};
}

// Windows never waits to open a file.
std::FILE* open_without_waiting(const char* name) { return std::fopen(name, "rb"); }

void take_broken_pipes_as_errors() {}

void end_by_broken_pipe() {}

const char* null_device_name() { return NULL_DEVICE; }

std::uint64_t wall_clock_ticks()
{
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    return static_cast<std::uint64_t>(now.dwHighDateTime) << 32U | now.dwLowDateTime;
}

void keep_standard_descriptors_open()
{
    for (int descriptor = 0; descriptor < STANDARD_DESCRIPTORS; ++descriptor) {
        // The lowest free descriptor is the one just found closed.
        if (_get_osfhandle(descriptor) == -1) {
            (void)_open(NULL_DEVICE, descriptor == 0 ? _O_WRONLY : _O_RDONLY);
        }
    }
}

bool identify_file(std::FILE* stream, FileIdentity& identity)
{
    HANDLE handle = handle_of(stream);
    BY_HANDLE_FILE_INFORMATION information{};
    if (handle == INVALID_HANDLE_VALUE || GetFileInformationByHandle(handle, &information) == 0) {
        return false;
    }
    identity = FileIdentity{
        information.dwVolumeSerialNumber,
        static_cast<std::uint64_t>(information.nFileIndexHigh) << 32U | information.nFileIndexLow};
    return true;
}

bool is_regular_file(std::FILE* stream, std::uint64_t& length)
{
    struct _stat64 status {};
    if (_fstat64(_fileno(stream), &status) != 0 || kind_of(status) != RegularFile) {
        return false;
    }
    length = static_cast<std::uint64_t>(status.st_size);
    return true;
}

bool look_up_file(const char* name, FileKind& kind)
{
    struct _stat64 status {};
    if (_stat64(name, &status) != 0) {
        return false;
    }
    kind = kind_of(status);
    return true;
}

bool look_up_file_in(int /*directory*/, const char* name, FileKind& kind) { return look_up_file(name, kind); }

bool is_symbolic_link(const char* name)
{
    const DWORD attributes = GetFileAttributesA(name);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}
