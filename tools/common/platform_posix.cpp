// The platform layer on POSIX systems: the descriptor under a stream, with
// read(2), isatty(3) and fstat(2); SIGPIPE; and clock_gettime's nanoseconds.
#include "platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>

namespace {

constexpr char NULL_DEVICE[] = "/dev/null";
constexpr int STANDARD_DESCRIPTORS = 3;
constexpr std::uint64_t NANOSECONDS_PER_SECOND = 1000000000U;

// Whether SIGPIPE ended the program when it started.
bool broken_pipe_ends = false;

FileKind kind_of(const struct stat& status)
{
    if (S_ISREG(status.st_mode)) {
        return RegularFile;
    }
    return S_ISDIR(status.st_mode) ? DirectoryFile : OtherFile;
}

}  // namespace

// The standard streams pass every byte as they stand already.
void use_binary_mode(std::FILE* /*stream*/) {}

bool is_terminal(std::FILE* stream) { return isatty(fileno(stream)) == 1; }

// Every terminal takes the sequences, and nothing is changed.
bool enable_terminal_sequences(std::FILE* stream) { return is_terminal(stream); }

void restore_terminal_mode() {}

bool terminals_name_their_type() { return true; }

AvailableRead read_available(std::FILE* file, char* buffer, std::size_t capacity)
{
    for (;;) {
        // This goes below the stream's own buffer, so it returns what the descriptor has now
        // instead of waiting to fill capacity, and bytes that stdio has already buffered are not
        // seen. A count of 0 with error 0 is the end of the file when capacity is not 0.
        const ssize_t count = read(fileno(file), buffer, capacity);
        if (count >= 0) {
            return {static_cast<std::size_t>(count), 0};
        }
        // A signal that came before any byte was read is no failure, so the read is tried again.
        if (errno != EINTR) {
            return {0, errno};
        }
    }
}

std::FILE* open_without_waiting(const char* name)
{
    // Without O_NONBLOCK, opening a FIFO that has no writer would block. The flag stays set on the
    // descriptor, so later reads are non-blocking too.
    const int descriptor = open(name, O_RDONLY | O_NONBLOCK);
    if (descriptor < 0) {
        return nullptr;
    }
    std::FILE* file = fdopen(descriptor, "rb");
    if (file == nullptr) {
        // The stream owns the descriptor only once fdopen succeeds, so here it is closed by hand.
        // The close may change errno, and the caller should find fdopen's error.
        const int error = errno;
        (void)close(descriptor);
        errno = error;
    }
    return file;
}

void take_broken_pipes_as_errors() { broken_pipe_ends = std::signal(SIGPIPE, SIG_IGN) != SIG_IGN; }

void end_by_broken_pipe()
{
    // The default action is put back before the raise, so that the parent sees a death by SIGPIPE.
    // If the signal was already ignored at the start, this returns and the caller goes on.
    if (broken_pipe_ends) {
        (void)std::signal(SIGPIPE, SIG_DFL);
        (void)std::raise(SIGPIPE);
    }
}

const char* null_device_name() { return NULL_DEVICE; }

std::uint64_t wall_clock_ticks()
{
    timespec now{};
    (void)clock_gettime(CLOCK_REALTIME, &now);
    // The seconds are widened before they are multiplied: 2 s and 5 ns give 2000000005.
    return static_cast<std::uint64_t>(now.tv_sec) * NANOSECONDS_PER_SECOND +
           static_cast<std::uint64_t>(now.tv_nsec);
}

void keep_standard_descriptors_open()
{
    // Going upwards matters: when 1 is found closed, 0 is already open, so open returns 1. Each is
    // opened in the direction opposite to its use, so reading 0 or writing 1 or 2 still fails.
    for (int descriptor = 0; descriptor < STANDARD_DESCRIPTORS; ++descriptor) {
        // The lowest free descriptor is the one just found closed.
        if (fcntl(descriptor, F_GETFD) == -1 && errno == EBADF) {
            (void)open(NULL_DEVICE, descriptor == 0 ? O_WRONLY : O_RDONLY);
        }
    }
}

bool identify_file(std::FILE* stream, FileIdentity& identity)
{
    struct stat status {};
    if (fstat(fileno(stream), &status) != 0) {
        return false;
    }
    // An inode number is unique only within its device, so both are kept.
    identity =
        FileIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
    return true;
}

bool is_regular_file(std::FILE* stream, std::uint64_t& length)
{
    struct stat status {};
    if (fstat(fileno(stream), &status) != 0 || kind_of(status) != RegularFile) {
        return false;
    }
    length = static_cast<std::uint64_t>(status.st_size);
    return true;
}

bool look_up_file(const char* name, FileKind& kind) { return look_up_file_in(AT_FDCWD, name, kind); }

bool look_up_file_in(int directory, const char* name, FileKind& kind)
{
    struct stat status {};
    // With flags 0 a symbolic link is followed: kind is that of its target, and a dangling link
    // gives false.
    if (fstatat(directory, name, &status, 0) != 0) {
        return false;
    }
    kind = kind_of(status);
    return true;
}

bool is_symbolic_link(const char* name)
{
    struct stat status {};
    return lstat(name, &status) == 0 && S_ISLNK(status.st_mode);
}
