// The search for a delimiter line, one that begins with "*#*", in bytes that
// come a block at a time, as a file is read.
#pragma once

#include <cstddef>

// The search for a delimiter line, one that begins with "*#*", in bytes that
// come a block at a time: how far the line in progress matches so far. It
// begins at the start of a line.
struct DelimiterSearch {
    std::size_t matched = 0;  // of the delimiter's bytes, at the start of the line
    bool ruled_out = false;   // the line in progress begins otherwise
};

// Goes on with the search through the next bytes; returns whether a
// delimiter line begins there (or began before them, and its first bytes end
// there). A line cut short by the end of the bytes goes on in the next ones.
bool finds_delimiter_line(DelimiterSearch& search, const char* bytes, std::size_t length);
