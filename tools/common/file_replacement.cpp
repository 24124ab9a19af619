#include "file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "platform.h"
#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <io.h>
#include <process.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

// Putting a new file in a target's place. POSIX renames over the target in one
// step, and lets the new file have the target's owner, group and mode; it
// makes, renames and removes files relative to a descriptor of their
// directory, and holds signals while a file is made. Windows has a rename that
// replaces the target only as MoveFileEx, no mode beyond a read-only flag and
// no owner to give, no calls relative to a directory (there, names are used
// whole), a drive or either slash before a file's name, and only two signals
// that end a program and can be caught (three with Ctrl-Break), with no way to
// hold them.
#if defined(_WIN32)
#if defined(SIGBREAK)
constexpr int REMOVAL_SIGNALS[] = {SIGINT, SIGTERM, SIGBREAK};
#else
constexpr int REMOVAL_SIGNALS[] = {SIGINT, SIGTERM};
#endif

// What stands for the directory where names are used whole.
constexpr int WHOLE_NAMES = 0;

bool is_directory_separator(char byte) { return byte == '/' || byte == '\\' || byte == ':'; }

int open_directory(const char* /*name*/) { return WHOLE_NAMES; }

void close_directory(int /*directory*/) {}

// Names are used whole.
const char* name_in_directory(const char* path) { return path; }

int create_in(int /*directory*/, const char* path)
{
    return _open(path, _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
}

int remove_in(int /*directory*/, const char* path) { return _unlink(path); }

int close_descriptor(int descriptor) { return _close(descriptor); }

bool sync_descriptor(int descriptor) { return _commit(descriptor) == 0; }

bool give_target_attributes(int /*descriptor*/, int /*directory*/, const char* /*target*/) { return true; }

bool names_a_descriptor(int /*directory*/, const char* /*target*/) { return false; }

std::uint64_t process_number() { return static_cast<std::uint64_t>(_getpid()); }

void hold_removal_signals() {}

void release_removal_signals() {}

// MoveFileEx says why it failed in its own codes; the callers report errno.
int errno_of_system_error(DWORD error)
{
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
            return EACCES;
        case ERROR_NOT_SAME_DEVICE:
            return EXDEV;
        case ERROR_DISK_FULL:
            return ENOSPC;
        default:
            return EIO;
    }
}

bool rename_in(int /*directory*/, const char* from, const char* to)
{
    if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
        errno = errno_of_system_error(GetLastError());
        return false;
    }
    return true;
}
#else
// Every signal that ends a program by default and can be caught.
constexpr int REMOVAL_SIGNALS[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM, SIGPIPE,   SIGALRM,
                                   SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF};
// The permission bits, the sticky bit and the set-user-ID and set-group-ID bits.
constexpr mode_t MODE_BITS = 07777;
constexpr mode_t SET_USER_ID = S_ISUID;
constexpr mode_t SET_GROUP_ID = S_ISGID;
constexpr mode_t NEW_FILE_PERMISSIONS = 0666;
constexpr mode_t TEMPORARY_FILE_PERMISSIONS = 0600;

// A descriptor that only names the directory needs no right to read it.
#if defined(O_PATH)
constexpr int DIRECTORY_ACCESS = O_PATH | O_DIRECTORY;
#else
constexpr int DIRECTORY_ACCESS = O_RDONLY | O_DIRECTORY;
#endif

bool is_directory_separator(char byte) { return byte == '/'; }

// A file's name in its directory: what follows the directory's part of path.
const char* name_in_directory(const char* path) { return path + directory_length(path); }

int open_directory(const char* name) { return open(name, DIRECTORY_ACCESS); }

void close_directory(int directory) { (void)close(directory); }

int status_in(int directory, const char* path, struct stat& status)
{
    return fstatat(directory, name_in_directory(path), &status, 0);
}

int create_in(int directory, const char* path)
{
    return openat(directory, name_in_directory(path), O_WRONLY | O_CREAT | O_EXCL,
                  TEMPORARY_FILE_PERMISSIONS);
}

// unlinkat, unlike remove, may be called from a signal handler.
int remove_in(int directory, const char* path) { return unlinkat(directory, name_in_directory(path), 0); }

int close_descriptor(int descriptor) { return close(descriptor); }

bool sync_descriptor(int descriptor) { return fsync(descriptor) == 0; }

// The target's owner and group where the system lets this user give them
// (else the new file keeps this user's, as an editor's copy would), then its
// mode; or the permission bits of a new file under the umask. The owner comes
// first, since a change of owner may clear the set-user-ID bit; and a set-ID
// bit is kept only where the new file has the owner or group that it gives.
// A user who may not give the owner may still give the group, being one of
// its members: the other members keep what the file let them do.
bool give_target_attributes(int descriptor, int directory, const char* target)
{
    struct stat status {};
    if (status_in(directory, target, status) != 0) {
        const mode_t mask = umask(0);
        (void)umask(mask);
        return fchmod(descriptor, NEW_FILE_PERMISSIONS & ~mask) == 0;
    }
    constexpr auto KEEP_OWNER = static_cast<uid_t>(-1);
    if (fchown(descriptor, status.st_uid, status.st_gid) != 0) {
        // Where even that is not permitted the new file keeps this user's group.
        const int group_given = fchown(descriptor, KEEP_OWNER, status.st_gid);
        static_cast<void>(group_given);
    }
    struct stat made {};
    if (fstat(descriptor, &made) != 0) {
        return false;
    }
    mode_t mode = status.st_mode & MODE_BITS;
    if (made.st_uid != status.st_uid) {
        mode &= static_cast<mode_t>(~SET_USER_ID);
    }
    if (made.st_gid != status.st_gid) {
        mode &= static_cast<mode_t>(~SET_GROUP_ID);
    }
    return fchmod(descriptor, mode) == 0;
}

bool rename_in(int directory, const char* from, const char* to)
{
    return renameat(directory, name_in_directory(from), directory, name_in_directory(to)) == 0;
}

// Whether name is one of the system's names for an open descriptor.
bool in_descriptor_directory(const char* name)
{
    constexpr const char* DESCRIPTOR_DIRECTORIES[] = {"/proc/", "/dev/fd/", "/dev/std"};
    return std::any_of(
        std::begin(DESCRIPTOR_DIRECTORIES), std::end(DESCRIPTOR_DIRECTORIES),
        [name](const char* directory) { return std::strncmp(name, directory, std::strlen(directory)) == 0; });
}

// Whether target is such a name, or a symbolic link to one.
bool names_a_descriptor(int directory, const char* target)
{
    constexpr std::size_t LINK_ROOM = 64;
    char link[LINK_ROOM] = {};
    return in_descriptor_directory(target) ||
           (readlinkat(directory, name_in_directory(target), link, sizeof link - 1) > 0 &&
            in_descriptor_directory(link));
}

std::uint64_t process_number() { return static_cast<std::uint64_t>(getpid()); }

// The signals are held while the temporary file is made and named to the
// handler, so that none falls between the two.
sigset_t mask_before = {};

void hold_removal_signals()
{
    sigset_t removal_signals = {};
    (void)sigemptyset(&removal_signals);
    for (const int signal_number : REMOVAL_SIGNALS) {
        (void)sigaddset(&removal_signals, signal_number);
    }
    (void)sigprocmask(SIG_BLOCK, &removal_signals, &mask_before);
}

void release_removal_signals() { (void)sigprocmask(SIG_SETMASK, &mask_before, nullptr); }
#endif

// The temporary file's name in the target's directory: the pattern, its X's
// replaced by letters chosen anew until a name is free.
constexpr char TEMPORARY_PATTERN[] = ".quimbo-XXXXXX";
constexpr std::size_t CHOSEN_LETTERS = 6;
constexpr char NAME_LETTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::uint64_t NAME_LETTER_COUNT = sizeof NAME_LETTERS - 1;
constexpr int NAME_TRIES = 100;
// A linear congruential generator of 64 bits (Knuth's MMIX), whose high bits
// choose the letters; a process's names are spread by its number.
constexpr std::uint64_t GENERATOR_MULTIPLIER = 6364136223846793005U;
constexpr std::uint64_t GENERATOR_INCREMENT = 1442695040888963407U;
constexpr std::uint64_t PROCESS_SPREAD = 0x9E3779B97F4A7C15U;
constexpr unsigned UNUSED_LOW_BITS = 24;

constexpr const char* CURRENT_DIRECTORY = ".";

// The temporary file that a signal that ends the program must not leave,
// and the directory it is in.
const char* volatile name_to_remove = nullptr;
volatile int directory_to_remove_in = -1;

void remove_and_end(int signal_number)
{
    const char* name = name_to_remove;
    if (name != nullptr) {
        (void)remove_in(directory_to_remove_in, name);
    }
    (void)std::signal(signal_number, SIG_DFL);
    (void)std::raise(signal_number);
}

// A signal that was ignored when the program started stays ignored.
void remove_on_signals()
{
    for (const int signal_number : REMOVAL_SIGNALS) {
        if (std::signal(signal_number, remove_and_end) == SIG_IGN) {
            (void)std::signal(signal_number, SIG_IGN);
        }
    }
}

void choose_letters(char* letters, std::uint64_t& state)
{
    state = state * GENERATOR_MULTIPLIER + GENERATOR_INCREMENT;
    std::uint64_t bits = state >> UNUSED_LOW_BITS;
    for (std::size_t i = 0; i < CHOSEN_LETTERS; ++i) {
        letters[i] = NAME_LETTERS[bits % NAME_LETTER_COUNT];
        bits /= NAME_LETTER_COUNT;
    }
}

// Makes the temporary file under a name of its own that no file has yet,
// created only if it does not exist, and names it to the handler. name ends
// in the pattern; its letters are chosen here. Returns the descriptor, or -1
// with errno set.
int create_temporary(int directory, char* name)
{
    char* const letters = name + std::strlen(name) - CHOSEN_LETTERS;
    std::uint64_t state = wall_clock_ticks() + process_number() * PROCESS_SPREAD;
    for (int attempt = 0; attempt < NAME_TRIES; ++attempt) {
        choose_letters(letters, state);
        hold_removal_signals();
        const int descriptor = create_in(directory, name);
        const int error = errno;
        if (descriptor >= 0) {
            directory_to_remove_in = directory;
            name_to_remove = name;
        }
        release_removal_signals();
        if (descriptor >= 0 || error != EEXIST) {
            errno = error;
            return descriptor;
        }
    }
    errno = EEXIST;
    return -1;
}

void forget(Replacement& replacement)
{
    name_to_remove = nullptr;
    close_directory(replacement.directory);
    std::free(replacement.temporary_name);
    replacement = Replacement{nullptr, nullptr, nullptr, -1};
}

// A name that ends in a separator can only be a directory: anything else
// under it cannot be, and the system says why.
ReplacementStart check_name(const char* target)
{
    const std::size_t length = std::strlen(target);
    if (length == 0 || !is_directory_separator(target[length - 1])) {
        return ReplacementBegun;
    }
    FileKind kind = OtherFile;
    if (!look_up_file(target, kind)) {
        return TargetUnusable;
    }
    return kind == DirectoryFile ? TargetIsDirectory : TargetNotRegular;
}

// Only a regular file, or a name that is none yet, may be replaced: a device,
// a pipe or a directory in its place would be lost. So would a link that
// names a descriptor (/dev/stdout, /proc/self/fd/1): it leads to a regular
// file only while that descriptor is open on one, and the system's link, not
// the file, would be replaced. A name that cannot be looked up for another
// reason than its absence is refused with that reason.
ReplacementStart check_target(int directory, const char* target)
{
    FileKind kind = OtherFile;
    const bool found = look_up_file_in(directory, name_in_directory(target), kind);
    const int error = errno;
    if (found && kind == DirectoryFile) {
        return TargetIsDirectory;
    }
    if ((found && kind != RegularFile) || names_a_descriptor(directory, target)) {
        return TargetNotRegular;
    }
    errno = error;
    return found || error == ENOENT ? ReplacementBegun : TargetUnusable;
}

}  // namespace

std::size_t directory_length(const char* path)
{
    std::size_t length = std::strlen(path);
    while (length > 0 && !is_directory_separator(path[length - 1])) {
        --length;
    }
    return length;
}

ReplacementStart begin_replacement(Replacement& replacement, const char* target)
{
    const ReplacementStart refusal = check_name(target);
    if (refusal != ReplacementBegun) {
        return refusal;
    }
    const std::size_t directory_part = directory_length(target);
    auto* name = static_cast<char*>(std::malloc(directory_part + sizeof TEMPORARY_PATTERN));
    if (name == nullptr) {
        errno = ENOMEM;
        return TemporaryFileFailed;
    }
    // The name begins with the directory's, which is opened first.
    std::memcpy(name, target, directory_part);
    name[directory_part] = '\0';
    const int directory = open_directory(directory_part > 0 ? name : CURRENT_DIRECTORY);
    const ReplacementStart start = directory < 0 ? TemporaryFileFailed : check_target(directory, target);
    if (start != ReplacementBegun) {
        const int error = errno;
        if (directory >= 0) {
            close_directory(directory);
        }
        std::free(name);
        errno = error;
        return start;
    }
    std::memcpy(name + directory_part, TEMPORARY_PATTERN, sizeof TEMPORARY_PATTERN);
    // The handlers come first, so that no signal finds the file made and no
    // handler to remove it.
    remove_on_signals();
    const int descriptor = create_temporary(directory, name);
    std::FILE* file = descriptor < 0 ? nullptr : fdopen(descriptor, "wb");
    replacement = Replacement{file, name, target, directory};
    if (file == nullptr) {
        const int error = errno;
        if (descriptor >= 0) {
            (void)close_descriptor(descriptor);
            (void)remove_in(directory, name);
        }
        forget(replacement);
        errno = error;
        return TemporaryFileFailed;
    }
    return ReplacementBegun;
}

bool commit_replacement(Replacement& replacement)
{
    std::FILE* file = replacement.file;
    bool done = std::fflush(file) == 0 && std::ferror(file) == 0 && sync_descriptor(fileno(file)) &&
                give_target_attributes(fileno(file), replacement.directory, replacement.target);
    int error = errno;
    if (std::fclose(file) != 0 && done) {
        done = false;
        error = errno;
    }
    if (done && !rename_in(replacement.directory, replacement.temporary_name, replacement.target)) {
        done = false;
        error = errno;
    }
    if (!done) {
        (void)remove_in(replacement.directory, replacement.temporary_name);
    }
    forget(replacement);
    errno = error;
    return done;
}

void abandon_replacement(Replacement& replacement)
{
    (void)std::fclose(replacement.file);  // the content is dropped: its close does not matter
    (void)remove_in(replacement.directory, replacement.temporary_name);
    forget(replacement);
}
