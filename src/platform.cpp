#include "platform.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

constexpr char ROOM_FILLER = '\n';
constexpr std::size_t STREAM_BUFFER_SIZE = 65536;

constexpr std::uint32_t RANDOM_MULTIPLIER = 1103515245U;
constexpr std::uint32_t RANDOM_INCREMENT = 12345U;
constexpr std::uint32_t RANDOM_SHIFT = 65536U;
constexpr std::uint32_t RANDOM_MODULUS = 32768U;

// fgets gives no length, and the bytes it reads may hold NULs of their own.
// The room is filled with a byte other than NUL before each read, so the NUL
// that ends the read is the last NUL in the room.
std::size_t read_length(const char* room, std::size_t size)
{
    return static_cast<std::size_t>(static_cast<const char*>(memrchr(room, '\0', size)) - room);
}

// Drops every CR of text[from..end) and cuts it at a 0x1A, which ends the
// stream. Returns the new end.
char* drop_crs_until_mark(TextStream& stream, char* from, const char* end)
{
    char* write = from;
    for (const char* read = from; read != end; ++read) {
        if (*read == END_OF_FILE_MARK) {
            stream.ended = true;
            break;
        }
        if (*read != CARRIAGE_RETURN) {
            *write++ = *read;
        }
    }
    return write;
}

// Applies the CR and 0x1A rules to what fgets has just read into
// room[0..size) and returns how many bytes are kept.
std::size_t keep_text(TextStream& stream, char* room, std::size_t size)
{
    constexpr char CR_OR_MARK[] = {CARRIAGE_RETURN, END_OF_FILE_MARK, '\0'};
    char* stop = room + std::strcspn(room, CR_OR_MARK);
    // That one search settles most reads. An LF can only be the last byte of
    // a read, so a NUL right after an LF is the one that ends the read, and so
    // is a first NUL in the room's last byte; and a CR right before an LF is
    // the CR of a CR LF line end, with nothing after it.
    if (*stop == '\0' && ((stop > room && stop[-1] == '\n') || stop == room + size - 1)) {
        return static_cast<std::size_t>(stop - room);
    }
    if (*stop == CARRIAGE_RETURN && stop[1] == '\n') {
        *stop = '\n';
        return static_cast<std::size_t>(stop + 1 - room);
    }
    return static_cast<std::size_t>(drop_crs_until_mark(stream, stop, room + read_length(room, size)) - room);
}

}  // namespace

std::FILE* open_text_file(const char* name)
{
    std::FILE* file = std::fopen(name, "rb");
    if (file == nullptr) {
        return nullptr;
    }
    struct stat status {};
    if (fstat(fileno(file), &status) != 0 || S_ISDIR(status.st_mode)) {
        const int error = S_ISDIR(status.st_mode) ? EISDIR : errno;
        (void)std::fclose(file);
        errno = error;
        return nullptr;
    }
    // A long file is read in blocks larger than the default, which halves the
    // system time of its scan; a short one keeps the default buffer, whose one
    // page costs less to start with. The buffer is static: the program
    // allocates nothing of its own.
    if (status.st_size > static_cast<off_t>(STREAM_BUFFER_SIZE)) {
        static char stream_buffer[STREAM_BUFFER_SIZE];
        (void)std::setvbuf(file, stream_buffer, _IOFBF, sizeof stream_buffer);
    }
    return file;
}

std::size_t read_text_chunk(TextStream& stream, char* buffer, std::size_t capacity)
{
    std::size_t length = 0;
    // Dropped CRs leave room in the chunk, so it is filled up by further reads
    // until it holds an LF or capacity - 1 bytes.
    while (!stream.ended && length + 1 < capacity) {
        char* room = buffer + length;
        const std::size_t size = capacity - length;
        std::memset(room, ROOM_FILLER, size);
        if (fgets_unlocked(room, static_cast<int>(size), stream.file) == nullptr) {
            stream.ended = true;
            if (std::ferror(stream.file) != 0) {
                stream.failed = true;
                length = 0;
            }
            break;
        }
        length += keep_text(stream, room, size);
        if (length > 0 && buffer[length - 1] == '\n') {
            break;
        }
    }
    buffer[length] = '\0';
    return length;
}

std::int16_t next_random(RandomState& state)
{
    state.next = state.next * RANDOM_MULTIPLIER + RANDOM_INCREMENT;
    return static_cast<std::int16_t>(state.next / RANDOM_SHIFT % RANDOM_MODULUS);
}

// ---------------------------------------------------------------------------
// Replacing a file whole: the POSIX form.
// ---------------------------------------------------------------------------

namespace {

constexpr char TEMPORARY_PATTERN[] = ".quimbo-XXXXXX";
constexpr char DIRECTORY_SEPARATOR = '/';
constexpr mode_t PERMISSION_BITS = 0777;
constexpr mode_t NEW_FILE_PERMISSIONS = 0666;
constexpr int REMOVAL_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

// The temporary file that a signal that ends the program must not leave.
const char* volatile name_to_remove = nullptr;

void remove_and_end(int signal_number)
{
    const char* name = name_to_remove;
    if (name != nullptr) {
        (void)unlink(name);
    }
    (void)std::signal(signal_number, SIG_DFL);
    (void)std::raise(signal_number);
}

// A signal that was ignored when the program started stays ignored.
void remove_on_signals(const char* name)
{
    name_to_remove = name;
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

// The target's permission bits, or those of a new file under the umask.
bool give_target_permissions(int descriptor, const char* target)
{
    struct stat status {};
    mode_t mode = 0;
    if (stat(target, &status) == 0) {
        mode = status.st_mode & PERMISSION_BITS;
    } else {
        const mode_t mask = umask(0);
        (void)umask(mask);
        mode = NEW_FILE_PERMISSIONS & ~mask;
    }
    return fchmod(descriptor, mode) == 0;
}

}  // namespace

bool begin_replacement(Replacement& replacement, const char* target)
{
    const char* separator = std::strrchr(target, DIRECTORY_SEPARATOR);
    const std::size_t directory_length =
        separator == nullptr ? 0 : static_cast<std::size_t>(separator + 1 - target);
    auto* name = static_cast<char*>(std::malloc(directory_length + sizeof TEMPORARY_PATTERN));
    if (name == nullptr) {
        errno = ENOMEM;
        return false;
    }
    std::memcpy(name, target, directory_length);
    std::memcpy(name + directory_length, TEMPORARY_PATTERN, sizeof TEMPORARY_PATTERN);
    const int descriptor = mkstemp(name);
    std::FILE* file = descriptor < 0 ? nullptr : fdopen(descriptor, "wb");
    if (file == nullptr) {
        const int error = errno;
        if (descriptor >= 0) {
            (void)close(descriptor);
            (void)unlink(name);
        }
        std::free(name);
        errno = error;
        return false;
    }
    replacement = Replacement{file, name, target};
    remove_on_signals(name);
    return true;
}

bool commit_replacement(Replacement& replacement)
{
    std::FILE* file = replacement.file;
    bool done = std::fflush(file) == 0 && std::ferror(file) == 0 && fsync(fileno(file)) == 0 &&
                give_target_permissions(fileno(file), replacement.target);
    int error = errno;
    if (std::fclose(file) != 0 && done) {
        done = false;
        error = errno;
    }
    if (done && std::rename(replacement.temporary_name, replacement.target) != 0) {
        done = false;
        error = errno;
    }
    if (!done) {
        (void)unlink(replacement.temporary_name);
    }
    forget(replacement);
    errno = error;
    return done;
}

void abandon_replacement(Replacement& replacement)
{
    (void)std::fclose(replacement.file);  // the content is dropped: its close does not matter
    (void)unlink(replacement.temporary_name);
    forget(replacement);
}
