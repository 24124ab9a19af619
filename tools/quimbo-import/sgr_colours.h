// The colour sequences (SGR) of a terminal: what colour a terminal that
// follows them shows. colour_codes.h maps it to quimbo's colour codes.
#pragma once

#include <cstddef>

#include "colour_codes.h"

// The most bytes of a colour sequence that sets a colour: the line making
// holds no more of a control.
constexpr std::size_t LONGEST_COLOUR_SEQUENCE = 64;

// Applies a colour sequence (SGR): bytes is ESC [ or CSI, parameters and the
// final 'm'. Returns false, with colour unchanged, for any other sequence.
bool apply_colour_sequence(TerminalColour& colour, const unsigned char* bytes, std::size_t length);

// Whether byte may stand among the parameters of a colour sequence: a digit,
// ';' between parameters, ':' between the parts of one.
constexpr bool is_colour_parameter(unsigned char byte)
{
    return (byte >= '0' && byte <= '9') || byte == ';' || byte == ':';
}

// The length of the colour sequence, of at most LONGEST_COLOUR_SEQUENCE bytes,
// that begins bytes[0..length), as apply_colour_sequence takes one; 0 when
// none begins there whole.
std::size_t colour_sequence_length(const unsigned char* bytes, std::size_t length);

// Applies the colour sequence bytes[0..length) that colour_sequence_length
// found, as apply_colour_sequence would, without looking at its bytes again.
void apply_found_colour_sequence(TerminalColour& colour, const unsigned char* bytes, std::size_t length);
