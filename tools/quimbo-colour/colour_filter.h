// The colour filter: every colour code of quimbo's output, the byte 0x03 and
// one ASCII digit, is either shown as the ECMA-48 SGR sequence of its colour
// or removed; every other byte passes unchanged, in order. The input comes in
// reads of any size, and a code may be split between two of them.
#pragma once

#include <cstddef>

enum ColourMode {
    StripColours,  // the codes are removed, and no SGR sequence is written
    ShowColours,   // each code becomes the SGR sequence of its colour
};

// The longest SGR sequence written for a code: ESC "[90m".
constexpr std::size_t LONGEST_SGR = 5;

// What the filter carries from one read to the next.
struct ColourFilter {
    ColourMode mode;
    bool mark_held;  // the last read ended in a 0x03: its code waits for the next byte
    int colour;      // the digit of the colour in force; 0 is the terminal's own
};

constexpr ColourFilter colour_filter(ColourMode mode) { return {mode, false, 0}; }

// The room filter_colours needs for a read of length bytes. No byte gives more
// than LONGEST_SGR bytes: a digit that ends a code gives its SGR sequence (its
// 0x03 gives nothing), and any other byte gives itself, the first of a read
// perhaps behind the 0x03 held from the read before.
constexpr std::size_t filtered_room(std::size_t length) { return length * LONGEST_SGR; }

// The room finish_colours needs: a held 0x03 and the reset sequence.
constexpr std::size_t FINISH_ROOM = 1 + LONGEST_SGR;

// Filters one read of input into output, which has filtered_room(length)
// bytes, and returns how many bytes it wrote. A 0x03 that ends the read is
// held back, and written with the next read or at the finish.
std::size_t filter_colours(ColourFilter& filter, const char* input, std::size_t length, char* output);

// Ends the input: writes into output (FINISH_ROOM bytes) a held 0x03, which
// then begins no code, and, when colours are shown and one other than 0 is in
// force, the reset sequence ESC "[0m", so that nothing after the input is left
// coloured. Returns how many bytes it wrote; the filter starts afresh.
std::size_t finish_colours(ColourFilter& filter, char* output);

// When colours are shown.
enum ColourWhen {
    ColourAuto,    // on a terminal that is not dumb, unless NO_COLOR asks for none
    ColourAlways,  // whatever the output
    ColourNever,   // never: the codes are removed
};

// Reads WHEN as given on the command line: "auto", "always" or "never".
// Returns false, leaving when alone, for any other word.
bool parse_colour_when(const char* word, ColourWhen& when);

// Whether colours are shown: always, never, or in the auto case when the
// output is a terminal, NO_COLOR is unset or empty, and TERM names a terminal
// other than "dumb" (unset or empty, it names none). The two variables are
// given as std::getenv gives them: null when unset.
ColourMode colour_mode(ColourWhen when, bool output_is_terminal, const char* no_color, const char* term);
