// The making of a line that quimbo shows as it was written: a line of a quote
// file goes in, and lines of at most 79 bytes come out (or as its wrap is
// set: 77 characters for a DOS screen), with no tab, no control byte and no
// trailing blank, none of which reads as a delimiter line.
// Bytes are never converted: a made line holds the bytes of the characters
// that a terminal shows, and the colour codes of their colours.
//
// A line goes through three stages, each a file:
//   byte_reader.h    bytes become characters (line_character.h), tabs and
//                    backspaces; controls go, and a colour sequence
//                    (sgr_colours.h) or a collection's colour code sets the
//                    colour in force, whose colour code (colour_codes.h) the
//                    characters take;
//   terminal_line.h  the line as a terminal writes it: tabs, overstrikes;
//   wrap.h           the line broken into pieces below 80 bytes where
//                    wrap_breaks.h allows, each passed on to a MadeLineSink
//                    (made_line_sink.h) with its warnings.
// Each stage takes a run of plain text in one colour at once, as it would
// its characters one at a time; a line given whole that needs no change, most
// lines of any quote file, passes each stage's way of a line as it stands
// with no stage begun for it.
#pragma once

#include <cstddef>

#include "byte_reader.h"
#include "made_line_sink.h"
#include "terminal_line.h"
#include "wrap.h"

struct LineMaker {
    bool reads_colour_codes;     // the input is a collection, whose 0x03 and digit is a colour code
    WrapSettings wrap_settings;  // what a made line may take, for the wrap of every line
    LineOutput output;
    ByteReader reader;
    TerminalLine line;
    Wrap wrap;
};

// Readies maker for a quote: its colour is the default again.
void start_quote(LineMaker& maker);

// Readies maker for a line given in parts; its lines and warnings go to sink.
void start_line(LineMaker& maker, MadeLineSink& sink);

// Adds bytes of the line, which holds no LF (the CR of a CR LF line end is
// taken off by the caller: any CR here is a stray one).
void add_to_line(LineMaker& maker, const char* bytes, std::size_t length);

// Ends the line: what is left of it is passed on. A line that shows nothing
// gives one empty line.
void finish_line(LineMaker& maker);

// Makes a whole line: start_line, add_to_line and finish_line in one, with
// what the stages know of a line given whole. Returns true when every byte
// of the line above ASCII was part of a valid UTF-8 character; false when
// one was read alone, which may still be valid.
bool make_line(LineMaker& maker, MadeLineSink& sink, const char* bytes, std::size_t length);

// make_line, of a line known to hold printable ASCII alone.
void make_printable_line(LineMaker& maker, MadeLineSink& sink, const char* bytes, std::size_t length);
