#include "platform.h"

#include <sys/stat.h>
#include <cstring>

namespace {

constexpr char CARRIAGE_RETURN = '\r';
constexpr char END_OF_FILE_MARK = '\x1A';

constexpr std::uint32_t RANDOM_MULTIPLIER = 1103515245U;
constexpr std::uint32_t RANDOM_INCREMENT = 12345U;
constexpr std::uint32_t RANDOM_SHIFT = 65536U;
constexpr std::uint32_t RANDOM_MODULUS = 32768U;

// Reads with fgets into room[0..size) and returns how many bytes it read, 0
// when it read none. fgets gives no length and the bytes may hold NULs, so
// the room is filled with LF first: fgets ends what it read with a NUL, and
// the first LF in the room is then either the last byte read (a NUL follows
// it) or filler (the NUL stands before it). No LF at all means a full room.
std::size_t read_piece(std::FILE* file, char* room, std::size_t size)
{
    std::memset(room, '\n', size);
    if (fgets_unlocked(room, static_cast<int>(size), file) == nullptr) {
        return 0;
    }
    const void* first_lf = std::memchr(room, '\n', size);
    if (first_lf == nullptr) {
        return size - 1;
    }
    const auto at = static_cast<std::size_t>(static_cast<const char*>(first_lf) - room);
    if (at + 1 < size && room[at + 1] == '\0') {
        return at + 1;
    }
    return at - 1;
}

// Removes every CR from text[0..length) and returns the length left.
std::size_t drop_carriage_returns(char* text, std::size_t length)
{
    char* write = static_cast<char*>(std::memchr(text, CARRIAGE_RETURN, length));
    if (write == nullptr) {
        return length;
    }
    for (const char* read = write; read != text + length; ++read) {
        if (*read != CARRIAGE_RETURN) {
            *write++ = *read;
        }
    }
    return static_cast<std::size_t>(write - text);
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
        (void)std::fclose(file);
        return nullptr;
    }
    return file;
}

std::size_t read_text_chunk(TextStream& stream, char* buffer, std::size_t capacity)
{
    std::size_t length = 0;
    // Dropped CRs leave room in the chunk, so it is filled up by further reads
    // until it holds an LF or capacity - 1 bytes.
    while (!stream.ended && length + 1 < capacity) {
        char* piece = buffer + length;
        std::size_t kept = read_piece(stream.file, piece, capacity - length);
        if (kept == 0) {
            stream.ended = true;
            if (std::ferror(stream.file) != 0) {
                stream.failed = true;
                length = 0;
            }
            break;
        }
        const void* mark = std::memchr(piece, END_OF_FILE_MARK, kept);
        if (mark != nullptr) {
            kept = static_cast<std::size_t>(static_cast<const char*>(mark) - piece);
            stream.ended = true;
        }
        length += drop_carriage_returns(piece, kept);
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
