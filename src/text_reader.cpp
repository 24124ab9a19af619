#include "text_reader.h"

#include <cstring>

namespace {

// Filled in before each read: a byte other than NUL, see read_length.
constexpr char ROOM_FILLER = '\n';

// glibc has a backward byte search; other C libraries, and DOS, get the
// portable form.
#if defined(__GLIBC__)
const char* last_nul(const char* room, std::size_t size)
{
    return static_cast<const char*>(memrchr(room, '\0', size));
}
#else
// The room always holds a NUL: the one that ends the read.
const char* last_nul(const char* room, std::size_t size)
{
    const char* at = room + size;
    while (*--at != '\0') {
    }
    return at;
}
#endif

// The next piece of what the stream holds, as fgets reads one: the bytes up
// to and including an LF, at most size - 1 of them, then a NUL; from the head
// first, while it lasts.
char* read_piece(TextStream& stream, char* room, std::size_t size)
{
    if (stream.head_left == 0) {
        return read_line_piece(stream.file, room, size);
    }
    std::size_t length = stream.head_left < size - 1 ? stream.head_left : size - 1;
    const void* lf = std::memchr(stream.head, '\n', length);
    if (lf != nullptr) {
        length = static_cast<std::size_t>(static_cast<const char*>(lf) - stream.head) + 1;
    }
    std::memcpy(room, stream.head, length);
    room[length] = '\0';
    stream.head += length;
    stream.head_left -= length;
    return room;
}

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

std::size_t read_text_chunk(TextStream& stream, char* buffer, std::size_t capacity,
                            const RawBytesWatcher* watcher)
{
    std::size_t length = 0;
    // Dropped CRs leave room in the chunk, so it is filled up by further reads
    // until it holds an LF or capacity - 1 bytes.
    while (!stream.ended && length + 1 < capacity) {
        char* room = buffer + length;
        const std::size_t size = capacity - length;
        std::memset(room, ROOM_FILLER, size);
        if (read_piece(stream, room, size) == nullptr) {
            stream.ended = true;
            stream.error = read_failure(stream.file);
            if (stream.error != 0) {
                stream.failed = true;
                length = 0;
            }
            break;
        }
        if (watcher != nullptr) {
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
