// The colour sequences (SGR) of a terminal: what colour a terminal that
// follows them shows. colour_codes.h maps it to quimbo's colour codes.
#pragma once

#include <cstddef>

#include "colour_codes.h"

// Applies a colour sequence (SGR): bytes is ESC [ or CSI, parameters and the
// final 'm'. Returns false, with colour unchanged, for any other sequence.
bool apply_colour_sequence(TerminalColour& colour, const unsigned char* bytes, std::size_t length);
