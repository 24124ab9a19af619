// The colour filter: every colour code of quimbo's output, the byte 0x03 and
// one ASCII digit, is either shown as the ECMA-48 SGR sequence of its colour
// or removed. When colours are shown, the filter's own sequences are the only
// ones that reach the terminal: every other control byte is written as text,
// in caret notation (ESC as "^[", DEL as "^?", the C1 control CSI as "M-^[",
// whether it comes as the byte 0x9B, no part of a UTF-8 character, or as the
// character U+009B, C2 9B), but for a tab, an LF and a CR before an LF. When
// they are removed, every other byte passes unchanged. The input comes in
// reads of any size, and a code, a CR LF or a UTF-8 character may be split
// between two of them.
//
// Input in an 8-bit encoding is converted to UTF-8 first, a byte at a time
// (a C1 control of ISO 8859 stays its byte), and then filtered as above: its
// text shows on a UTF-8 terminal, its controls in caret notation.
#pragma once

#include <cstddef>

struct TextEncoding;

enum ColourMode {
    StripColours,  // the codes are removed, and no SGR sequence is written
    ShowColours,   // each code becomes the SGR sequence of its colour
};

// The longest SGR sequence written for a code: ESC "[90m".
constexpr std::size_t LONGEST_SGR = 5;
// The longest caret form of a byte: "M-^[".
constexpr std::size_t LONGEST_CARET_FORM = 4;
// The most bytes held from one read to the next: the start of a UTF-8
// character of four bytes.
constexpr std::size_t HELD_LIMIT = 3;

// What the filter carries from one read to the next.
struct ColourFilter {
    ColourMode mode;
    const TextEncoding* encoding;  // the 8-bit encoding of the input; null: UTF-8, taken as it is
    int colour;                    // the digit of the colour in force; 0 is the terminal's own
    // What ended the last read and waits for the next byte to be known: a
    // 0x03 (a code, or not?), and when colours are shown a CR (before an LF,
    // or not?) or the start of a UTF-8 character.
    unsigned char held[HELD_LIMIT];
    std::size_t held_length;
};

// encoding: of the input, or null for UTF-8 (or an encoding that is UTF-8).
ColourFilter colour_filter(ColourMode mode, const TextEncoding* encoding = nullptr);

// The room filter_colours needs for a read of length bytes. No byte gives more
// than LONGEST_SGR bytes: a digit that ends a code gives its SGR sequence (its
// 0x03 gives nothing), a control byte its caret form, and any other byte
// itself, or the UTF-8 of its character, at most three bytes; the bytes held
// from the read before come first.
constexpr std::size_t filtered_room(std::size_t length) { return (HELD_LIMIT + length) * LONGEST_SGR; }

// The room finish_colours needs: the held bytes, each in its caret form at
// most, and the reset sequence.
constexpr std::size_t FINISH_ROOM = HELD_LIMIT * LONGEST_CARET_FORM + LONGEST_SGR;

// Filters one read of input into output, which has filtered_room(length)
// bytes, and returns how many bytes it wrote. A 0x03 that ends the read is
// held back, and so, when colours are shown, is a CR or the start of a UTF-8
// character that ends it; they are written with the next read or at the
// finish.
std::size_t filter_colours(ColourFilter& filter, const char* input, std::size_t length, char* output);

// Ends the input: writes into output (FINISH_ROOM bytes) the held bytes,
// which then begin no code, no CR LF and no character, and, when colours are shown and one other than 0 is in
// force, the reset sequence ESC "[0m", so that nothing after the input is left
// coloured. Returns how many bytes it wrote; the filter starts afresh.
std::size_t finish_colours(ColourFilter& filter, char* output);

// When colours are shown.
enum ColourWhen {
    ColourAuto,    // on a terminal that is not dumb, unless NO_COLOR asks for none
    ColourAlways,  // whatever the output
    ColourNever,   // never: the codes are removed
};

// The names of the modes, as --colour takes them, in their order.
constexpr const char* COLOUR_WHEN_NAMES[] = {"auto", "always", "never"};

// What the auto case looks at.
struct ColourSetting {
    bool terminal_takes_sequences;  // the output is a terminal that takes ECMA-48 sequences
    bool term_needed;               // TERM must name the terminal: where terminals name their type
    const char* no_color;           // the variables, as std::getenv gives them: null when unset
    const char* term;
};

// Whether colours are shown: always, never, or in the auto case when the
// output is a terminal that takes the sequences, NO_COLOR is unset or empty,
// and TERM is not "dumb" and, where it is needed, names a terminal (unset or
// empty, it names none).
ColourMode colour_mode(ColourWhen when, const ColourSetting& setting);
