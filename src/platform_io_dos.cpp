// The core's system services on DOS, through DOS's own (dos_services.h): the
// collection read in blocks, standard output in text mode through a small
// buffer, and the clock, which DOS keeps in local time, by the TZ of DOS's
// environment.
#include <cstring>

#include "dos_services.h"
#include "local_time.h"
#include "platform_io.h"

namespace {

// A .COM program has one segment of 64 KiB for its code, its data and its
// stack, so the collection is read in blocks of 8 KiB.
constexpr std::uint16_t READ_BUFFER_SIZE = 8192;
constexpr std::uint16_t OUTPUT_BUFFER_SIZE = 512;
// Room for a TZ value: a longer one cannot be read, and the clock is UTC.
constexpr std::uint16_t TZ_ROOM = 64;
// DOS's environment holds at most 32 KiB.
constexpr std::uint16_t ENVIRONMENT_LIMIT = 32768;
// The error told of a failed read that gave no code of its own.
constexpr std::uint16_t READ_FAULT = 0x1E;

}  // namespace

struct TextFile {
    std::uint16_t handle;
    std::uint16_t next;   // the first byte of the block not yet read
    std::uint16_t end;    // the end of what the block holds
    std::uint16_t error;  // DOS's code for the failed read, or 0
    char block[READ_BUFFER_SIZE];
};

struct TextOutput {
    std::uint16_t used;
    bool failed;  // DOS failed a write, or wrote fewer bytes than asked
    char buffer[OUTPUT_BUFFER_SIZE];
};

namespace {

// quimbo opens one file, its collection, once: the layer holds one.
TextFile input;
TextOutput output;

// Reads the next block; false at the end of the file or when the read failed.
// DOS gives no more bytes at the end however often it is asked.
bool read_block(TextFile& file)
{
    const dos::Result read = dos::read(file.handle, file.block, READ_BUFFER_SIZE);
    file.next = 0;
    file.end = read.failed ? 0 : read.value;
    if (read.failed) {
        file.error = read.value != 0 ? read.value : READ_FAULT;
    }
    return file.end > 0;
}

// Hands what the buffer holds to DOS. A write of no bytes is never asked
// for: DOS takes it for a cut of the file where it stands.
void send(TextOutput& out)
{
    if (out.used == 0) {
        return;
    }
    const dos::Result written = dos::write(dos::STANDARD_OUTPUT, out.buffer, out.used);
    if (written.failed || written.value != out.used) {
        out.failed = true;
    }
    out.used = 0;
}

// The value that starts at offset at of segment, copied into room; null when
// it is longer than room holds.
const char* copy_value(std::uint16_t segment, std::uint16_t at, char* room, std::uint16_t size)
{
    for (std::uint16_t length = 0; length < size; ++length) {
        room[length] = static_cast<char>(dos::far_byte(segment, static_cast<std::uint16_t>(at + length)));
        if (room[length] == '\0') {
            return room;
        }
    }
    return nullptr;
}

// The value of the variable name in DOS's environment, copied into room;
// null when there is none, or when it is longer than room holds. Each
// variable is NAME=value and a NUL, and an empty one ends them.
const char* environment_value(const char* name, char* room, std::uint16_t size)
{
    const std::uint16_t segment = dos::environment_segment();
    std::uint16_t at = 0;
    while (at < ENVIRONMENT_LIMIT && dos::far_byte(segment, at) != 0) {
        std::uint16_t matched = 0;
        while (name[matched] != '\0' && dos::far_byte(segment, static_cast<std::uint16_t>(at + matched)) ==
                                            static_cast<unsigned char>(name[matched])) {
            ++matched;
        }
        at += matched;
        if (name[matched] == '\0' && dos::far_byte(segment, at) == '=') {
            return copy_value(segment, at + 1, room, size);
        }
        while (at < ENVIRONMENT_LIMIT && dos::far_byte(segment, at) != 0) {
            ++at;
        }
        ++at;
    }
    return nullptr;
}

}  // namespace

TextFile* open_text_file(const char* name)
{
    // DOS refuses to open a directory, as it refuses a missing file.
    const dos::Result opened = dos::open_for_reading(name);
    if (opened.failed) {
        return nullptr;
    }
    input.handle = opened.value;
    input.end = 0;
    input.error = 0;
    return &input;
}

void close_text_file(TextFile* file) { dos::close(file->handle); }

char* read_line_piece(TextFile* file, char* room, std::size_t size)
{
    std::size_t length = 0;
    while (length + 1 < size && (file->next < file->end || read_block(*file))) {
        const char* from = file->block + file->next;
        std::size_t count = file->end - file->next;
        count = count < size - 1 - length ? count : size - 1 - length;
        const void* lf = std::memchr(from, '\n', count);
        if (lf != nullptr) {
            count = static_cast<std::size_t>(static_cast<const char*>(lf) - from) + 1;
        }
        std::memcpy(room + length, from, count);
        file->next = static_cast<std::uint16_t>(file->next + count);
        length += count;
        if (lf != nullptr) {
            break;
        }
    }
    // As fgets does, a failed read drops the piece it was reading.
    if (length == 0 || file->error != 0) {
        return nullptr;
    }
    room[length] = '\0';
    return room;
}

int read_failure(TextFile* file) { return file->error; }

TextOutput* standard_output() { return &output; }

void write_bytes(TextOutput* out, const char* bytes, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i) {
        if (out->used + 2 > OUTPUT_BUFFER_SIZE) {
            send(*out);
        }
        if (bytes[i] == '\n') {
            out->buffer[out->used++] = '\r';
        }
        out->buffer[out->used++] = bytes[i];
    }
}

bool flush_output(TextOutput* out)
{
    send(*out);
    return !out->failed;
}

std::int64_t calendar_seconds()
{
    char tz[TZ_ROOM];
    const dos::Clock now = dos::clock();
    const LocalTime local{now.date.year, now.date.month,  now.date.day,
                          now.time.hour, now.time.minute, now.time.second};
    return seconds_of_local_time(time_zone_of(environment_value("TZ", tz, sizeof tz)), local);
}
