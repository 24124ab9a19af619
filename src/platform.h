// The small layer that gives every system the services this program expects
// in their DOS form: text-mode reading of a file, raw writes, and a generator
// of 0..32767 that is the same on every platform; and, for the tools, reads
// of what is available, the terminal test and binary mode. It is the one
// place that knows which system it runs on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// The two bytes of the DOS text conventions: every CR is dropped, and a 0x1A
// ends the file for good.
constexpr char CARRIAGE_RETURN = '\r';
constexpr char END_OF_FILE_MARK = '\x1A';

// A file read with the DOS text conventions.
struct TextStream {
    std::FILE* file;
    bool ended;   // end of file, a 0x1A or a read failure was met
    bool failed;  // the reading ended in a read failure
};

// Opens a file for reading in binary mode, so that the text conventions are
// ours alone. A directory is refused, as the platform this program was made
// for refuses it. Returns null, with errno set, when the file cannot be opened.
// A file longer than 64 KiB is read through one static buffer, so no two such
// files are open at once.
std::FILE* open_text_file(const char* name);

// Reads the next line chunk into buffer: the bytes up to and including the
// next LF, but no more than capacity - 1 of them (capacity is at least 2).
// The chunk is ended with a NUL; it may hold NULs of its own. Returns its
// length, or 0 when there is no chunk left. On a read failure the chunk in
// progress is dropped; a last chunk cut short by the end of the file is not.
std::size_t read_text_chunk(TextStream& stream, char* buffer, std::size_t capacity);

// Sees the bytes of each read as they stand in the file, before the text
// conventions drop or cut any of them. A read holds at most one line.
struct RawBytesWatcher {
    void (*see)(void* context, const char* bytes, std::size_t length);
    void* context;
};

// Reads the next line chunk as read_text_chunk does, and hands the bytes of
// each read to watcher first.
std::size_t read_watched_text_chunk(TextStream& stream, char* buffer, std::size_t capacity,
                                    const RawBytesWatcher& watcher);

// Writes bytes to out as they stand. A failed write leaves the error flag of
// out set, for the caller to read once at the end.
void write_bytes(std::FILE* out, const char* bytes, std::size_t length);

// The generator of the ISO C standard's portable example, with a 32-bit
// state, so that a seed gives the same values on every platform.
struct RandomState {
    std::uint32_t next;
};

constexpr RandomState seed_random(std::uint16_t seed) { return RandomState{seed}; }

// Returns the next value, in 0..32767.
std::int16_t next_random(RandomState& state);

// Streaming input, the terminal test and binary mode, for the tools that pass
// bytes through.

// What one read gave: count bytes, or none with error set to its errno.
// Neither bytes nor an error: the end of the file.
struct AvailableRead {
    std::size_t count;
    int error;
};

// Reads up to capacity bytes (at least 1) of what file has to give now: on a
// pipe or a terminal it returns as soon as some bytes have come, without
// waiting to fill buffer. It reads past the stream's own buffer, so a file
// read with it is read with nothing else. An interrupted read is retried.
AvailableRead read_available(std::FILE* file, char* buffer, std::size_t capacity);

// Whether stream writes to (or reads from) a terminal.
bool is_terminal(std::FILE* stream);

// Makes a standard stream pass every byte as it stands. On systems whose
// standard streams translate line ends (LF to CR LF, and a 0x1A as the end of
// the input) it turns that off; elsewhere there is nothing to do.
void use_binary_mode(std::FILE* stream);

// The wall clock in the finest unit the system keeps: a seed that differs
// from one run to the next, even within a second.
std::uint64_t wall_clock_ticks();

// Replacing a file whole: the new content is written to a temporary file in
// the target's own directory and put in the target's place in one step at the
// end, so that the target is always either the old file or the whole new one.
// The temporary file is also removed when an interrupt, a termination or a
// hangup signal ends the program.

struct Replacement {
    std::FILE* file;       // where the new content is written, in binary mode
    char* temporary_name;  // beside the target; its name owes nothing to the content
    const char* target;
};

// Creates the temporary file beside target. Returns false, with errno set,
// when it cannot.
bool begin_replacement(Replacement& replacement, const char* target);

// Writes the new content out to the disk and puts it in the target's place,
// with the target's permission bits (or those of a new file when there is no
// target yet). Returns false, with errno set, when a step fails: the
// temporary file is then removed and the target left as it was.
bool commit_replacement(Replacement& replacement);

// Removes the temporary file; the target is left as it was.
void abandon_replacement(Replacement& replacement);
