#include "platform.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <ctime>
#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// glibc has an unlocked fwrite, which skips a lock that a program of one
// thread does not need.
#if defined(__GLIBC__)
void write_stream(std::FILE* out, const char* bytes, std::size_t length)
{
    (void)fwrite_unlocked(bytes, 1, length, out);
}
#else
void write_stream(std::FILE* out, const char* bytes, std::size_t length)
{
    (void)std::fwrite(bytes, 1, length, out);
}
#endif

// The descriptor under a stream: read(2) and isatty(3) on POSIX systems, and
// their forms of the C runtime on Windows, whose descriptors also translate
// line ends unless told not to. The wall clock: GetSystemTimeAsFileTime counts
// 100 ns ticks on Windows; clock_gettime counts nanoseconds elsewhere. A
// broken pipe: SIGPIPE on POSIX systems, a failed write alone on Windows.
#if defined(_WIN32)
int read_descriptor(std::FILE* file, char* buffer, std::size_t capacity)
{
    return _read(_fileno(file), buffer, static_cast<unsigned>(capacity < INT_MAX ? capacity : INT_MAX));
}

bool is_terminal_descriptor(std::FILE* stream) { return _isatty(_fileno(stream)) != 0; }

void set_binary_descriptor(std::FILE* stream) { (void)_setmode(_fileno(stream), _O_BINARY); }

bool is_open_descriptor(int descriptor) { return _get_osfhandle(descriptor) != -1; }

constexpr char NULL_DEVICE[] = "NUL";

int open_null_device(bool for_reading) { return _open(NULL_DEVICE, for_reading ? _O_RDONLY : _O_WRONLY); }

// Older headers of mingw-w64 lack the flag; its value is fixed.
#if !defined(ENABLE_VIRTUAL_TERMINAL_PROCESSING)
#define ENABLE_VIRTUAL_TERMINAL_PROCESSING 0x0004
#endif

// The console whose mode was changed, and the mode it had before.
HANDLE changed_console = INVALID_HANDLE_VALUE;
DWORD found_console_mode = 0;

// A pipe, a file or a console older than Windows 10 refuses the mode. A
// console that has it already is left as it is, and nothing is given back.
bool enable_sequences(std::FILE* stream)
{
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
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

void restore_console_mode()
{
    if (changed_console != INVALID_HANDLE_VALUE) {
        (void)SetConsoleMode(changed_console, found_console_mode);
        changed_console = INVALID_HANDLE_VALUE;
    }
}

constexpr bool TERM_NAMES_THE_TERMINAL = false;

std::FILE* open_stream_without_waiting(const char* name) { return std::fopen(name, "rb"); }

void ignore_broken_pipes() {}

void raise_broken_pipe() {}

std::uint64_t read_wall_clock()
{
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    return static_cast<std::uint64_t>(now.dwHighDateTime) << 32U | now.dwLowDateTime;
}

bool identify_descriptor(std::FILE* stream, FileIdentity& identity)
{
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    BY_HANDLE_FILE_INFORMATION information{};
    if (handle == INVALID_HANDLE_VALUE || GetFileInformationByHandle(handle, &information) == 0) {
        return false;
    }
    identity = FileIdentity{
        information.dwVolumeSerialNumber,
        static_cast<std::uint64_t>(information.nFileIndexHigh) << 32U | information.nFileIndexLow};
    return true;
}

bool is_link_name(const char* name)
{
    const DWORD attributes = GetFileAttributesA(name);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}
#else
long read_descriptor(std::FILE* file, char* buffer, std::size_t capacity)
{
    return static_cast<long>(read(fileno(file), buffer, capacity));
}

bool is_terminal_descriptor(std::FILE* stream) { return isatty(fileno(stream)) == 1; }

void set_binary_descriptor(std::FILE* /*stream*/) {}

bool is_open_descriptor(int descriptor) { return fcntl(descriptor, F_GETFD) != -1 || errno != EBADF; }

constexpr char NULL_DEVICE[] = "/dev/null";

int open_null_device(bool for_reading) { return open(NULL_DEVICE, for_reading ? O_RDONLY : O_WRONLY); }

bool enable_sequences(std::FILE* stream) { return is_terminal_descriptor(stream); }

void restore_console_mode() {}

constexpr bool TERM_NAMES_THE_TERMINAL = true;

std::FILE* open_stream_without_waiting(const char* name)
{
    const int descriptor = open(name, O_RDONLY | O_NONBLOCK);
    if (descriptor < 0) {
        return nullptr;
    }
    std::FILE* file = fdopen(descriptor, "rb");
    if (file == nullptr) {
        const int error = errno;
        (void)close(descriptor);
        errno = error;
    }
    return file;
}

// Whether SIGPIPE ended the program when it started.
bool broken_pipe_ends = false;

void ignore_broken_pipes() { broken_pipe_ends = std::signal(SIGPIPE, SIG_IGN) != SIG_IGN; }

void raise_broken_pipe()
{
    if (broken_pipe_ends) {
        (void)std::signal(SIGPIPE, SIG_DFL);
        (void)std::raise(SIGPIPE);
    }
}

constexpr std::uint64_t NANOSECONDS_PER_SECOND = 1000000000U;

std::uint64_t read_wall_clock()
{
    timespec now{};
    (void)clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * NANOSECONDS_PER_SECOND +
           static_cast<std::uint64_t>(now.tv_nsec);
}

bool identify_descriptor(std::FILE* stream, FileIdentity& identity)
{
    struct stat status {};
    if (fstat(fileno(stream), &status) != 0) {
        return false;
    }
    identity =
        FileIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
    return true;
}

bool is_link_name(const char* name)
{
    struct stat status {};
    return lstat(name, &status) == 0 && S_ISLNK(status.st_mode);
}
#endif

}  // namespace

void write_bytes(std::FILE* out, const char* bytes, std::size_t length) { write_stream(out, bytes, length); }

void use_binary_mode(std::FILE* stream) { set_binary_descriptor(stream); }

bool is_terminal(std::FILE* stream) { return is_terminal_descriptor(stream); }

bool enable_terminal_sequences(std::FILE* stream) { return enable_sequences(stream); }

void restore_terminal_mode() { restore_console_mode(); }

bool terminals_name_their_type() { return TERM_NAMES_THE_TERMINAL; }

AvailableRead read_available(std::FILE* file, char* buffer, std::size_t capacity)
{
    for (;;) {
        const auto count = read_descriptor(file, buffer, capacity);
        if (count >= 0) {
            return {static_cast<std::size_t>(count), 0};
        }
        if (errno != EINTR) {
            return {0, errno};
        }
    }
}

std::FILE* open_without_waiting(const char* name) { return open_stream_without_waiting(name); }

void take_broken_pipes_as_errors() { ignore_broken_pipes(); }

void end_by_broken_pipe() { raise_broken_pipe(); }

const char* null_device_name() { return NULL_DEVICE; }

std::uint64_t wall_clock_ticks() { return read_wall_clock(); }

void keep_standard_descriptors_open()
{
    constexpr int STANDARD_DESCRIPTORS = 3;
    for (int descriptor = 0; descriptor < STANDARD_DESCRIPTORS; ++descriptor) {
        // The lowest free descriptor is the one just found closed.
        if (!is_open_descriptor(descriptor)) {
            (void)open_null_device(descriptor != 0);
        }
    }
}

bool identify_file(std::FILE* stream, FileIdentity& identity)
{
    return identify_descriptor(stream, identity);
}

bool is_symbolic_link(const char* name) { return is_link_name(name); }
