// The byte reader: the bytes of a line become characters, tabs and
// backspaces on the terminal's line, as a terminal reads them. A character
// is a valid UTF-8 character, or any other byte alone; a UTF-8 character
// split between two reads is put together.
//
// Terminal controls go: a C0 or C1 control byte (one that is no part of a
// UTF-8 character), a C1 control in UTF-8 (U+0080..U+009F, as the byte of
// its value), and every control sequence, string and escape that ESC begins,
// which the shared recogniser finds (terminal_controls.h). A C1 control
// goes alone, and what follows it is text: no control string or sequence of
// it eats the text after it, but for a colour sequence. A colour sequence
// (SGR), begun by ESC [ or by the C1 CSI, is the exception: it sets the
// colour in force (sgr_colours.h), which the characters after it take and
// which lasts to the end of the quote. In a
// collection, a colour code (0x03 and a digit 0..9, 0 the terminal's own
// colour) gives its colour, which ends with the line, as quimbo shows it; any
// other 0x03 is a control byte.
#pragma once

#include <cstddef>

#include "made_line_sink.h"
#include "sgr_colours.h"
#include "terminal_line.h"
#include "utf8.h"

// The bytes of a terminal control held while it is read; a longer one begun
// by ESC is still dropped whole, but no colour is taken from it, and one
// begun by the C1 CSI is no colour sequence: the CSI goes alone.
constexpr std::size_t CONTROL_HELD = LONGEST_COLOUR_SEQUENCE;

struct ByteReader {
    TerminalLine* line;
    LineOutput* output;
    unsigned char partial[UTF8_MOST_BYTES];  // a UTF-8 character begun, not complete yet
    std::size_t partial_length;
    std::size_t partial_wanted;  // the bytes it announces
    // A terminal control begun, not known to be over yet, and a byte.
    unsigned char control[CONTROL_HELD + 1];
    std::size_t control_length;
    bool control_cut;         // the control outgrew what is held of it
    TerminalColour colour;    // lasts from line to line, to the end of the quote
    bool reads_colour_codes;  // the input is a collection, whose 0x03 and digit is a colour code
    bool after_colour_mark;   // a 0x03 of a collection came last
};

// Readies reader for a quote: its colour is the default again.
void start_quote(ByteReader& reader);

// The colour a line begins in.
TerminalColour line_start_colour(const ByteReader& reader, bool reads_colour_codes);

// Readies reader for a line whose characters go to line, and its warnings to output.
void start_reading(ByteReader& reader, TerminalLine& line, LineOutput& output, bool reads_colour_codes);

// Whether no UTF-8 character, control or colour code is begun: the next
// byte is read afresh.
inline bool nothing_begun(const ByteReader& reader)
{
    return reader.partial_length == 0 && reader.control_length == 0 && !reader.after_colour_mark;
}

// Reads the next byte of the line.
void read_byte(ByteReader& reader, unsigned char byte);

// A control of ASCII bytes that begins with ESC and ends among the bytes at
// hand, or with them when they end the line, is taken whole, as when it is
// read a byte at a time. Returns the bytes taken; 0 for any other control,
// which is read a byte at a time.
std::size_t read_whole_control(ByteReader& reader, const unsigned char* bytes, std::size_t length,
                               bool ends_line);

// Reads the next bytes of the line: when nothing is begun, a run of plain
// text (printable ASCII and valid UTF-8 characters of text) goes to the
// terminal's line at once, and a whole control of ASCII bytes is taken at
// once; any other byte as read_byte reads it. Returns whether a byte above
// ASCII was read alone, not as part of a run of plain text. When the bytes
// end the line, a control that they end is over.
bool read_bytes(ByteReader& reader, const unsigned char* bytes, std::size_t length, bool ends_line);

// A whole line, bytes[0..length), known to be printable ASCII alone when
// printable is set, with no reading begun for it: when it is plain text and
// tabs alone, its characters as they stand, in the colour a line of a
// collection when reads_colour_codes is set, or of the quote so far, begins
// in, the terminal's line passes it on to sink as it stands when it can,
// and true is returned.
bool read_as_it_stands(const ByteReader& reader, bool reads_colour_codes, MadeLineSink& sink,
                       const unsigned char* bytes, std::size_t length, bool printable);

// At the line's end, what is begun is over: a cut UTF-8 character, a control
// cut short, a collection's 0x03 alone.
void finish_reading(ByteReader& reader);
