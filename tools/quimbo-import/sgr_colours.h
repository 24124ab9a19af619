// The colour sequences (SGR) of a terminal: what colour a terminal that
// follows them shows. colour_codes.h maps it to quimbo's colour codes.
#pragma once

#include <cstddef>

// The colour of a terminal that follows the colour sequences (SGR) it is
// given: the foreground's SGR number (30..37, 90..97; 0 the default) and bold.
struct TerminalColour {
    unsigned char foreground;
    bool bold;
};

constexpr TerminalColour DEFAULT_TERMINAL_COLOUR{0, false};

// The SGR numbers of the foregrounds: SGR_COLOURS from each first.
constexpr unsigned char SGR_DARK_FIRST = 30;
constexpr unsigned char SGR_BRIGHT_FIRST = 90;
constexpr unsigned char SGR_COLOURS = 8;

// Applies a colour sequence (SGR): bytes is ESC [ or CSI, parameters and the
// final 'm'. Returns false, with colour unchanged, for any other sequence.
bool apply_colour_sequence(TerminalColour& colour, const unsigned char* bytes, std::size_t length);
