// The making of a line that quimbo shows as it was written: a line of a quote
// file goes in, and lines of at most 79 bytes come out, with no tab, no
// control byte and no trailing blank, none of which reads as a delimiter line.
//
// A line is made as a terminal shows it: a tab moves on to the next multiple
// of 8 columns, a backspace steps back one character and the character
// written last in a place is the one kept. A character is a valid UTF-8
// character, or any other byte alone; it takes the columns a terminal gives
// it (2 for an East Asian Wide or Fullwidth one, 0 for a combining mark, 1
// for the rest), which count for the tab stops. Bytes are never converted,
// but a byte alone that would make a character with bytes alone before it
// (which a dropped control or a backspace brought together) goes, so that the
// made line reads back as the terminal showed it.
//
// Terminal controls go: a C0 or C1 control byte (one that is no part of a
// UTF-8 character), and every control sequence, string and escape, which the
// shared recogniser finds (terminal_controls.h). A colour sequence (SGR) is
// the exception: its foreground colour becomes the colour code of the nearest
// colour of quimbo (0x03 and a digit, two bytes that take no column). The
// colour in force lasts to the end of the quote: every line of the quote, and
// every piece of a wrapped one, begins again in colour 2, so a code gives it
// again where it differs. In a collection, a colour code (0x03 and a digit
// 1..9) gives its colour, which ends with the line, as quimbo shows it; any
// other 0x03 is a control byte.
//
// The made line is then wrapped below 80 bytes, so that quimbo reads each of
// its lines in one chunk: it is broken at the last break that leaves at most
// 79 bytes (the blanks there go), or, when there is none, cut after at most
// 79 bytes between two characters. A break is at blanks, and between two
// characters by the line breaking rules of Unicode (UAX #14) as far as they
// matter here: before and after an ideographic character, but never before
// closing punctuation nor after opening punctuation, and never at a no-break
// space. A continuation line is indented like the line it continues, unless
// its first word would not fit then. Blanks and no-break spaces alone show
// nothing: such a line is made empty, and no piece of a line is left with them
// alone.
#pragma once

#include <cstddef>

#include "colour_codes.h"
#include "line_breaks.h"
#include "line_character.h"
#include "made_lines.h"
#include "quote_file.h"
#include "terminal_line.h"
#include "unicode_tables.h"
#include "wrap.h"

// The bytes of a terminal control held while it is read; a longer one is
// still dropped whole, but no colour is taken from it.
constexpr std::size_t CONTROL_HELD = 64;

struct LineMaker {
    LineOutput output;
    TerminalLine line;
    unsigned char partial[UTF8_MOST_BYTES];  // a UTF-8 character begun, not complete yet
    std::size_t partial_length;
    std::size_t partial_wanted;  // the bytes it announces
    unsigned char
        control[CONTROL_HELD + 1];  // a terminal control begun, not known to be over yet, and a byte
    std::size_t control_length;
    bool control_cut;         // the control outgrew what is held of it
    TerminalColour colour;    // lasts from line to line, to the end of the quote
    bool reads_colour_codes;  // the input is a collection, whose 0x03 and digit is a colour code
    bool after_colour_mark;   // a 0x03 of a collection came last
    Wrap wrap;
};

// Readies maker for a quote: its colour is the default again.
void start_quote(LineMaker& maker);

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
