// The wrap: the characters of a made line arrive in order, and the line is
// passed on in pieces below 80 bytes, so that quimbo reads each in one chunk.
// A piece ends at the last break that leaves at most 79 bytes (the blanks
// there go), or, when there is none, is cut after at most 79 bytes between
// two characters; where the line may break is line_breaks.h's to say. A
// continuation is indented like the line it continues, unless its first word
// would not fit then. Every piece begins in colour 2, so a colour code gives
// the colour in force again where it differs. A piece that would read as a
// delimiter line gets a blank before it. Blanks and no-break spaces alone show
// nothing: such a line is made empty, and no piece of a line is left with
// them alone. A byte alone that would make a character with the bytes alone
// before it goes, so that the line reads back as the terminal showed it.
#pragma once

#include <cstddef>

#include "line_breaks.h"
#include "line_character.h"
#include "made_lines.h"

constexpr std::size_t STRAYS_HELD = UTF8_MOST_BYTES - 1;

struct Wrap {
    LineOutput* output;
    char piece[MADE_LINE_LIMIT + UTF8_MOST_BYTES];  // room for a whole character's copy past the end
    std::size_t length;
    std::size_t leading_blanks;  // of the piece, before its text
    std::size_t removable;       // of those, the continuation's indent, which may go
    std::size_t break_at;        // the end of the piece's text before its last break; 0: none
    std::size_t pending_blanks;  // blanks that arrived after the last text, not placed yet
    std::size_t indent;          // the leading blanks of the line's first piece
    char piece_colour;           // in force at the piece's end; every piece begins in colour 2
    char break_colour;           // in force at break_at
    LineBreaks breaks;
    bool has_text;           // the piece holds more than blanks
    bool has_words;          // the piece holds more than blanks and no-break spaces
    bool words_after_break;  // of those, some after break_at
    bool guarded;            // a blank was put before the piece's "*#*"
    bool continuation;       // the piece continues the line's first one
    bool line_has_text;
    bool line_has_words;
    // The bytes alone, no part of a character, that the line's characters end
    // with: as many as may begin a character with the next.
    unsigned char stray[STRAYS_HELD];
    std::size_t stray_count;
};

// Readies wrap for a line whose pieces and warnings go to output.
void start_wrap(Wrap& wrap, LineOutput& output);

// The next character of the line: a blank, or text.
void wrap_character(Wrap& wrap, const Character& character);

// Plain text of a line that the terminal passes through: bytes[0..length)
// up to the first that is neither printable ASCII nor part of a valid UTF-8
// character, in colour, placed as the characters would be one at a time.
// Returns the bytes taken, and adds the columns they take to columns.
std::size_t wrap_plain_text(Wrap& wrap, const unsigned char* bytes, std::size_t length, char colour,
                            std::size_t& columns);

// Passes on what is left of the line: a line that shows nothing gives one
// empty line.
void finish_wrap(const Wrap& wrap);
