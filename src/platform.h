// The small layer that gives Linux the two services this program expects in
// their DOS form: text-mode reading of a file, and a generator of 0..32767
// that is the same on every platform.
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
std::FILE* open_text_file(const char* name);

// Reads the next line chunk into buffer: the bytes up to and including the
// next LF, but no more than capacity - 1 of them (capacity is at least 2).
// The chunk is ended with a NUL; it may hold NULs of its own. Returns its
// length, or 0 when there is no chunk left. On a read failure the chunk in
// progress is dropped; a last chunk cut short by the end of the file is not.
std::size_t read_text_chunk(TextStream& stream, char* buffer, std::size_t capacity);

// The generator of the ISO C standard's portable example, with a 32-bit
// state, so that a seed gives the same values on every platform.
struct RandomState {
    std::uint32_t next;
};

constexpr RandomState seed_random(std::uint16_t seed) { return RandomState{seed}; }

// Returns the next value, in 0..32767.
std::int16_t next_random(RandomState& state);

// ---------------------------------------------------------------------------
// Replacing a file whole: the new content is written to a temporary file in
// the target's own directory and put in the target's place in one step at the
// end, so that the target is always either the old file or the whole new one.
// POSIX form: mkstemp, fsync and rename; the temporary file is also removed
// when SIGINT, SIGTERM or SIGHUP ends the program.
// ---------------------------------------------------------------------------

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
