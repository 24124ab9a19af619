// The recogniser of terminal control sequences: what bytes a terminal that
// follows ECMA-48 would take as one control function rather than as text.
// The tools use it so that no collection acts on the terminal it is shown on:
// quimbo-check reports such bytes, quimbo-colour shows them as text, and
// quimbo-import drops them or turns a colour into a colour code.
//
// Where a sequence is malformed, terminals differ in what they make of it,
// so the reading here is the one that leaves the least to chance: a sequence
// ends at the first byte that cannot continue it and takes that byte (a
// whole UTF-8 character when one breaks it), since a terminal may well
// swallow it. Two bytes are never taken: an LF, so that a sequence never runs
// from one line into the next (every tool works a line at a time, and what
// follows the line end is shown as text on every terminal we know), and an
// ESC, which begins a sequence of its own on every terminal.
//
// A C1 control is the same control whether it comes as a byte 0x80..0x9F, as
// a terminal of 8-bit controls reads it, or as the UTF-8 character of the
// same value, U+0080..U+009F, as a terminal that reads UTF-8 may read it.
#pragma once

#include <cstddef>

enum ControlKind {
    NoControl,        // text: a printable byte, or a byte of a valid UTF-8 character
    ControlSequence,  // ESC [ (or the C1 CSI 0x9B): parameters, intermediates, a final byte
    ControlString,    // ESC ] ^ _ P X (or their C1 forms): a string up to BEL or ESC \ (ST)
    EscapeSequence,   // ESC, intermediates, one final byte: a two-byte escape and the like
    C0Control,        // a lone C0 byte (0x00..0x1F) or DEL (0x7F)
    C1Control,        // a byte 0x80..0x9F that is no part of a valid UTF-8 character, or U+0080..U+009F
};

struct TerminalControl {
    ControlKind kind;
    std::size_t
        length;  // bytes it takes from the start, at least 1; for NoControl, the text's first character
};

// Recognises what begins bytes[0..length) (length at least 1). A sequence cut
// short by the end of the bytes takes them all. A UTF-8 character cut short
// is no valid one: its first byte is text of its own (NoControl, length 1).
TerminalControl recognise_control(const unsigned char* bytes, std::size_t length);
