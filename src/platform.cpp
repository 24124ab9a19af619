#include "platform.h"

#include <sys/stat.h>
#include <cerrno>
#include <climits>
#include <cstring>
#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

// The system's own forms of the services, chosen here and nowhere else.
//
// glibc has unlocked forms of the stream calls, which skip a lock that a
// program of one thread does not need, and a backward byte search; every other
// C library gets the portable forms.
#if defined(__GLIBC__)
char* read_line_piece(char* room, int size, std::FILE* file) { return fgets_unlocked(room, size, file); }

void write_stream(std::FILE* out, const char* bytes, std::size_t length)
{
    (void)fwrite_unlocked(bytes, 1, length, out);
}

const char* last_nul(const char* room, std::size_t size)
{
    return static_cast<const char*>(memrchr(room, '\0', size));
}
#else
char* read_line_piece(char* room, int size, std::FILE* file) { return std::fgets(room, size, file); }

void write_stream(std::FILE* out, const char* bytes, std::size_t length)
{
    (void)std::fwrite(bytes, 1, length, out);
}

// The room always holds a NUL: the one that ends the read.
const char* last_nul(const char* room, std::size_t size)
{
    const char* at = room + size;
    while (*--at != '\0') {
    }
    return at;
}
#endif

// The descriptor under a stream: read(2) and isatty(3) on POSIX systems, and
// their forms of the C runtime on Windows, whose descriptors also translate
// line ends unless told not to.
#if defined(_WIN32)
int read_descriptor(std::FILE* file, char* buffer, std::size_t capacity)
{
    return _read(_fileno(file), buffer, static_cast<unsigned>(capacity < INT_MAX ? capacity : INT_MAX));
}

bool is_terminal_descriptor(std::FILE* stream) { return _isatty(_fileno(stream)) != 0; }

void set_binary_descriptor(std::FILE* stream) { (void)_setmode(_fileno(stream), _O_BINARY); }
#else
long read_descriptor(std::FILE* file, char* buffer, std::size_t capacity)
{
    return static_cast<long>(read(fileno(file), buffer, capacity));
}

bool is_terminal_descriptor(std::FILE* stream) { return isatty(fileno(stream)) == 1; }

void set_binary_descriptor(std::FILE* /*stream*/) {}
#endif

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
    return static_cast<std::size_t>(last_nul(room, size) - room);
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
// Both forms of the chunk reader inline it, as the compiler does when one
// alone calls it: it is the heart of the scan's loop.
[[gnu::always_inline]] inline std::size_t keep_text(TextStream& stream, char* room, std::size_t size)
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

// The one reading of a chunk, with a watcher or, as quimbo reads, without
// one and without the cost of asking for it.
template <bool WATCHED>
std::size_t read_chunk(TextStream& stream, char* buffer, std::size_t capacity, const RawBytesWatcher* watcher)
{
    std::size_t length = 0;
    // Dropped CRs leave room in the chunk, so it is filled up by further reads
    // until it holds an LF or capacity - 1 bytes.
    while (!stream.ended && length + 1 < capacity) {
        char* room = buffer + length;
        const std::size_t size = capacity - length;
        std::memset(room, ROOM_FILLER, size);
        if (read_line_piece(room, static_cast<int>(size), stream.file) == nullptr) {
            stream.ended = true;
            if (std::ferror(stream.file) != 0) {
                stream.failed = true;
                length = 0;
            }
            break;
        }
        if constexpr (WATCHED) {
            watcher->see(watcher->context, room, read_length(room, size));
        }
        length += keep_text(stream, room, size);
        if (length > 0 && buffer[length - 1] == '\n') {
            break;
        }
    }
    buffer[length] = '\0';
    return length;
}

}  // namespace

std::FILE* open_text_file(const char* name)
{
    std::FILE* file = std::fopen(name, "rb");
    struct stat status {};
    if (file == nullptr) {
        // Some systems refuse to open a directory at all, and say only that
        // access is denied.
        if (errno == EACCES && stat(name, &status) == 0 && S_ISDIR(status.st_mode)) {
            errno = EISDIR;
        }
        return nullptr;
    }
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
    if (status.st_size > static_cast<decltype(status.st_size)>(STREAM_BUFFER_SIZE)) {
        static char stream_buffer[STREAM_BUFFER_SIZE];
        (void)std::setvbuf(file, stream_buffer, _IOFBF, sizeof stream_buffer);
    }
    return file;
}

std::size_t read_text_chunk(TextStream& stream, char* buffer, std::size_t capacity)
{
    return read_chunk<false>(stream, buffer, capacity, nullptr);
}

std::size_t read_watched_text_chunk(TextStream& stream, char* buffer, std::size_t capacity,
                                    const RawBytesWatcher& watcher)
{
    return read_chunk<true>(stream, buffer, capacity, &watcher);
}

void write_bytes(std::FILE* out, const char* bytes, std::size_t length) { write_stream(out, bytes, length); }

std::int16_t next_random(RandomState& state)
{
    state.next = state.next * RANDOM_MULTIPLIER + RANDOM_INCREMENT;
    return static_cast<std::int16_t>(state.next / RANDOM_SHIFT % RANDOM_MODULUS);
}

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

bool is_terminal(std::FILE* stream) { return is_terminal_descriptor(stream); }

void use_binary_mode(std::FILE* stream) { set_binary_descriptor(stream); }
