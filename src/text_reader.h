// The collection's reading rules, those of a DOS text file: every CR is
// dropped, a 0x1A ends the file for good, and the text is read in line chunks
// of bounded length. quimbo, quimbo-check and quimbo-import all read a
// collection through this one reader, so they see the same chunks.
#pragma once

#include <cstddef>

#include "platform_io.h"

constexpr char CARRIAGE_RETURN = '\r';
constexpr char END_OF_FILE_MARK = '\x1A';

// A file read with the rules.
struct TextStream {
    TextFile* file;
    bool ended = false;   // end of file, a 0x1A or a read failure was met
    bool failed = false;  // the reading ended in a read failure
    int error = 0;        // and why it failed (see read_failure)
    // Bytes already taken from the file, read before what is left of it: the
    // start of an input that was looked at to tell its format.
    const char* head = nullptr;
    std::size_t head_left = 0;
};

// Sees the bytes of each read as they stand in the file, before the rules drop
// or cut any of them. A read holds at most one line.
struct RawBytesWatcher {
    void (*see)(void* context, const char* bytes, std::size_t length);
    void* context;
};

// Reads the next line chunk into buffer: the bytes up to and including the
// next LF, but no more than capacity - 1 of them (capacity is at least 2).
// The chunk is ended with a NUL; it may hold NULs of its own. Returns its
// length, or 0 when there is no chunk left. On a read failure the chunk in
// progress is dropped; a last chunk cut short by the end of the file is not.
// A watcher, when given, sees the bytes of every read first.
std::size_t read_text_chunk(TextStream& stream, char* buffer, std::size_t capacity,
                            const RawBytesWatcher* watcher = nullptr);
