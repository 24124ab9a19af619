// The making of a line that quimbo shows as it was written: a line of a quote
// file goes in, and lines of at most 79 bytes come out, with no tab, no
// control byte and no trailing blank, none of which reads as a delimiter line.
//
// A line is made as a terminal shows it: a tab moves on to the next multiple
// of 8 columns, a backspace steps back one column and the character written
// last in a column is the one kept. A column holds one character: a UTF-8
// lead byte with the continuation bytes that follow it (as many as it
// announces), or any other byte alone. Bytes are never converted.
//
// The made line is then wrapped below 80 bytes, so that quimbo reads each of
// its lines in one chunk: it is broken at the last blank that leaves at most
// 79 bytes (the blanks there go), or, when no blank does, cut after at most 79
// bytes between two characters. A continuation line is indented like the
// line it continues, unless its first word would not fit then.
#pragma once

#include <cstddef>

#include "quote_file.h"

// The most bytes of a made line: with its LF, a chunk of the reader holds it.
constexpr std::size_t MADE_LINE_LIMIT = LINE_CHUNK_LIMIT - 2;
constexpr std::size_t TAB_STOP = 8;

// A line is held this many characters at a time: when a longer one goes on,
// its first half is wrapped and passed on, so a backspace reaches back at
// least OVERSTRIKE_REACH characters and a line of any length takes the same
// memory.
constexpr std::size_t HELD_CHARACTERS = 4096;
constexpr std::size_t OVERSTRIKE_REACH = HELD_CHARACTERS / 2;

constexpr std::size_t UTF8_MOST_BYTES = 4;

enum LineWarning {
    ControlByteDropped,       // a C0 byte other than tab and backspace, a DEL, a stray CR
    BlankPutBeforeDelimiter,  // the line began with "*#*"
    BlanksBeforeDelimiter,    // the line is blanks and "*#*": no delimiter line, but it looks like one
    StarHashAlone,            // the line is "*#" alone: no delimiter line, but it looks like one
};

// What a warning says, after "FILE:LINE: ".
const char* line_warning_text(LineWarning warning);

// Where made lines go: each without its line end, and the warnings about them.
class MadeLineSink {
public:
    virtual void made_line(const char* text, std::size_t length) = 0;
    virtual void line_warning(LineWarning warning) = 0;

protected:
    MadeLineSink() = default;
    MadeLineSink(const MadeLineSink&) = default;
    MadeLineSink& operator=(const MadeLineSink&) = default;
    ~MadeLineSink() = default;
};

struct Character {
    unsigned char length;
    char bytes[UTF8_MOST_BYTES];
};

// The line being wrapped: the made line's characters arrive in order, and
// each piece of it is passed on as soon as it is known.
struct Wrap {
    char piece[MADE_LINE_LIMIT];
    std::size_t length;
    std::size_t leading_blanks;  // of the piece, before its text
    std::size_t removable;       // of those, the continuation's indent, which may go
    std::size_t break_at;        // the end of the piece's text before its last blanks; 0: none
    std::size_t pending_blanks;  // blanks that arrived after the last text, not placed yet
    std::size_t indent;          // the leading blanks of the line's first piece
    bool has_text;               // the piece holds more than blanks
    bool guarded;                // a blank was put before the piece's "*#*"
    bool continuation;           // the piece continues the line's first one
    bool line_has_text;
};

struct LineMaker {
    MadeLineSink* sink;
    Character held[HELD_CHARACTERS];
    std::size_t held_count;
    std::size_t cursor;                    // the column written next, within the held characters
    unsigned int continuation_bytes_left;  // of the UTF-8 character written last
    bool control_reported;
    Wrap wrap;
};

// Readies maker for a line; its lines and warnings go to sink.
void start_line(LineMaker& maker, MadeLineSink& sink);

// Adds bytes of the line, which holds no LF (the CR of a CR LF line end is
// taken off by the caller: any CR here is a stray one).
void add_to_line(LineMaker& maker, const char* bytes, std::size_t length);

// Ends the line: what is left of it is passed on. A line that shows nothing
// gives one empty line.
void finish_line(LineMaker& maker);

// Makes a whole line: start_line, add_to_line and finish_line in one, with a
// quick way for the common short line that needs no change.
void make_line(LineMaker& maker, MadeLineSink& sink, const char* bytes, std::size_t length);
