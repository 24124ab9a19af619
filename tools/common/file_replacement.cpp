#include "file_replacement.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iterator>
#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

// Putting a new file in a target's place. POSIX renames over the target in one
// step, and lets the new file have the target's owner, group and permission
// bits. Windows has a rename that replaces the target only as MoveFileEx, no
// permission bits beyond a read-only flag and no owner to give, a drive or
// either slash before a file's name, and only two signals that end a program
// and can be caught (three with Ctrl-Break).
#if defined(_WIN32)
#if defined(SIGBREAK)
constexpr int REMOVAL_SIGNALS[] = {SIGINT, SIGTERM, SIGBREAK};
#else
constexpr int REMOVAL_SIGNALS[] = {SIGINT, SIGTERM};
#endif

bool is_directory_separator(char byte) { return byte == '/' || byte == '\\' || byte == ':'; }

int remove_file(const char* name) { return _unlink(name); }

int close_descriptor(int descriptor) { return _close(descriptor); }

bool sync_descriptor(int descriptor) { return _commit(descriptor) == 0; }

bool give_target_attributes(int /*descriptor*/, const char* /*target*/) { return true; }

bool names_a_descriptor(const char* /*target*/) { return false; }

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

bool put_in_place(const char* from, const char* to)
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
constexpr mode_t PERMISSION_BITS = 0777;
constexpr mode_t NEW_FILE_PERMISSIONS = 0666;

bool is_directory_separator(char byte) { return byte == '/'; }

// unlink, unlike remove, may be called from a signal handler.
int remove_file(const char* name) { return unlink(name); }

int close_descriptor(int descriptor) { return close(descriptor); }

bool sync_descriptor(int descriptor) { return fsync(descriptor) == 0; }

// The target's owner and group where the system lets this user give them
// (else the new file keeps this user's, as an editor's copy would), then its
// permission bits; or those of a new file under the umask. The owner comes
// first, since a change of owner may clear the set-user-ID bit.
bool give_target_attributes(int descriptor, const char* target)
{
    struct stat status {};
    mode_t mode = 0;
    if (stat(target, &status) == 0) {
        // Where it is not permitted the new file keeps this user's owner.
        const int owner_given = fchown(descriptor, status.st_uid, status.st_gid);
        static_cast<void>(owner_given);
        mode = status.st_mode & PERMISSION_BITS;
    } else {
        const mode_t mask = umask(0);
        (void)umask(mask);
        mode = NEW_FILE_PERMISSIONS & ~mask;
    }
    return fchmod(descriptor, mode) == 0;
}

bool put_in_place(const char* from, const char* to) { return std::rename(from, to) == 0; }

// Whether name is one of the system's names for an open descriptor.
bool in_descriptor_directory(const char* name)
{
    constexpr const char* DESCRIPTOR_DIRECTORIES[] = {"/proc/", "/dev/fd/", "/dev/std"};
    return std::any_of(
        std::begin(DESCRIPTOR_DIRECTORIES), std::end(DESCRIPTOR_DIRECTORIES),
        [name](const char* directory) { return std::strncmp(name, directory, std::strlen(directory)) == 0; });
}

// Whether target is such a name, or a symbolic link to one.
bool names_a_descriptor(const char* target)
{
    constexpr std::size_t LINK_ROOM = 64;
    char link[LINK_ROOM] = {};
    return in_descriptor_directory(target) ||
           (readlink(target, link, sizeof link - 1) > 0 && in_descriptor_directory(link));
}
#endif

constexpr char TEMPORARY_PATTERN[] = ".quimbo-XXXXXX";

// The temporary file that a signal that ends the program must not leave.
const char* volatile name_to_remove = nullptr;

void remove_and_end(int signal_number)
{
    const char* name = name_to_remove;
    if (name != nullptr) {
        (void)remove_file(name);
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

void forget(Replacement& replacement)
{
    name_to_remove = nullptr;
    std::free(replacement.temporary_name);
    replacement = Replacement{nullptr, nullptr, nullptr};
}

// Only a regular file, or a name that is none yet, may be replaced: a device,
// a pipe or a directory in its place would be lost. So would a link that
// names a descriptor (/dev/stdout, /proc/self/fd/1): it leads to a regular
// file only while that descriptor is open on one, and the system's link, not
// the file, would be replaced.
ReplacementStart check_target(const char* target)
{
    struct stat status {};
    const std::size_t length = std::strlen(target);
    const bool found = stat(target, &status) == 0;
    if (found && S_ISDIR(status.st_mode)) {
        return TargetIsDirectory;
    }
    if ((found && !S_ISREG(status.st_mode)) || (length > 0 && is_directory_separator(target[length - 1])) ||
        names_a_descriptor(target)) {
        return TargetNotRegular;
    }
    return ReplacementBegun;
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
    const ReplacementStart refusal = check_target(target);
    if (refusal != ReplacementBegun) {
        return refusal;
    }
    const std::size_t directory = directory_length(target);
    auto* name = static_cast<char*>(std::malloc(directory + sizeof TEMPORARY_PATTERN));
    if (name == nullptr) {
        errno = ENOMEM;
        return TemporaryFileFailed;
    }
    std::memcpy(name, target, directory);
    std::memcpy(name + directory, TEMPORARY_PATTERN, sizeof TEMPORARY_PATTERN);
    // The handlers come first, so that no signal falls between the making of
    // the file and the handler that removes it.
    remove_on_signals();
    const int descriptor = mkstemp(name);
    std::FILE* file = descriptor < 0 ? nullptr : fdopen(descriptor, "wb");
    if (file == nullptr) {
        const int error = errno;
        if (descriptor >= 0) {
            (void)close_descriptor(descriptor);
            (void)remove_file(name);
        }
        std::free(name);
        errno = error;
        return TemporaryFileFailed;
    }
    name_to_remove = name;
    replacement = Replacement{file, name, target};
    return ReplacementBegun;
}

bool commit_replacement(Replacement& replacement)
{
    std::FILE* file = replacement.file;
    bool done = std::fflush(file) == 0 && std::ferror(file) == 0 && sync_descriptor(fileno(file)) &&
                give_target_attributes(fileno(file), replacement.target);
    int error = errno;
    if (std::fclose(file) != 0 && done) {
        done = false;
        error = errno;
    }
    if (done && !put_in_place(replacement.temporary_name, replacement.target)) {
        done = false;
        error = errno;
    }
    if (!done) {
        (void)remove_file(replacement.temporary_name);
    }
    forget(replacement);
    errno = error;
    return done;
}

void abandon_replacement(Replacement& replacement)
{
    (void)std::fclose(replacement.file);  // the content is dropped: its close does not matter
    (void)remove_file(replacement.temporary_name);
    forget(replacement);
}
