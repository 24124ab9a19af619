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
#include <cstdint>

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

// What a valid UTF-8 character that begins with lead looks like: its length
// and the range of its second byte (the later ones are 0x80..0xBF). The
// narrow ranges rule out overlong forms, surrogates and code points past
// U+10FFFF. Length 0: lead begins no character. Here, so that readers of a
// byte at a time have it without a call.
struct Utf8Shape {
    std::size_t length;
    unsigned char second_low;
    unsigned char second_high;
};

constexpr std::size_t UTF8_MOST_BYTES = 4;  // of a character
// U+FFFD, which stands for what is no character: a byte alone, a byte that an
// encoding leaves undefined.
constexpr std::uint32_t REPLACEMENT_CHARACTER = 0xFFFD;
constexpr unsigned char UTF8_CONTINUATION_LOW = 0x80;
constexpr unsigned char UTF8_CONTINUATION_HIGH = 0xBF;

constexpr Utf8Shape utf8_shape(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF) {
        return {2, UTF8_CONTINUATION_LOW, UTF8_CONTINUATION_HIGH};
    }
    if (lead == 0xE0) {
        return {3, 0xA0, UTF8_CONTINUATION_HIGH};
    }
    if (lead == 0xED) {
        return {3, UTF8_CONTINUATION_LOW, 0x9F};
    }
    if (lead >= 0xE1 && lead <= 0xEF) {
        return {3, UTF8_CONTINUATION_LOW, UTF8_CONTINUATION_HIGH};
    }
    if (lead == 0xF0) {
        return {4, 0x90, UTF8_CONTINUATION_HIGH};
    }
    if (lead >= 0xF1 && lead <= 0xF3) {
        return {4, UTF8_CONTINUATION_LOW, UTF8_CONTINUATION_HIGH};
    }
    if (lead == 0xF4) {
        return {4, UTF8_CONTINUATION_LOW, 0x8F};
    }
    return {0, 0, 0};
}

// How many of bytes[0..length) follow the shape of the UTF-8 character that
// its lead, bytes[0], begins: the shape's whole length when the character is
// valid and all there, fewer otherwise (0 when the lead begins none). Here,
// so that a reader of many characters has it without a call.
constexpr std::size_t utf8_bytes_present(const unsigned char* bytes, std::size_t length,
                                         const Utf8Shape& shape)
{
    if (shape.length == 0) {
        return 0;
    }
    std::size_t present = 1;
    while (present < shape.length && present < length) {
        const unsigned char low = present == 1 ? shape.second_low : UTF8_CONTINUATION_LOW;
        const unsigned char high = present == 1 ? shape.second_high : UTF8_CONTINUATION_HIGH;
        if (bytes[present] < low || bytes[present] > high) {
            break;
        }
        ++present;
    }
    return present;
}

// The forms of UTF-8: the first code point of each of 2, 3 and 4 bytes, and
// the marker bits of its lead byte, below which the lead holds the highest
// bits of the code point; each byte after the lead holds 6 more.
constexpr std::uint32_t UTF8_TWO_BYTES_FROM = 0x80;
constexpr std::uint32_t UTF8_THREE_BYTES_FROM = 0x800;
constexpr std::uint32_t UTF8_FOUR_BYTES_FROM = 0x10000;
constexpr unsigned int UTF8_CONTINUATION_SHIFT = 6;
constexpr std::uint32_t UTF8_CONTINUATION_BITS = 0x3F;
constexpr std::uint32_t UTF8_TWO_BYTE_LEAD = 0xC0;
constexpr std::uint32_t UTF8_THREE_BYTE_LEAD = 0xE0;
constexpr std::uint32_t UTF8_FOUR_BYTE_LEAD = 0xF0;

constexpr char utf8_continuation(std::uint32_t code_point, unsigned int shift)
{
    return static_cast<char>(UTF8_CONTINUATION_LOW | ((code_point >> shift) & UTF8_CONTINUATION_BITS));
}

// Writes the UTF-8 form of code_point, a Unicode scalar value (at most
// U+10FFFF, no surrogate), at output: returns its length, 1 to 4 bytes.
constexpr std::size_t put_utf8(std::uint32_t code_point, char* output)
{
    if (code_point < UTF8_TWO_BYTES_FROM) {
        output[0] = static_cast<char>(code_point);
        return 1;
    }
    if (code_point < UTF8_THREE_BYTES_FROM) {
        output[0] = static_cast<char>(UTF8_TWO_BYTE_LEAD | (code_point >> UTF8_CONTINUATION_SHIFT));
        output[1] = utf8_continuation(code_point, 0);
        return 2;
    }
    if (code_point < UTF8_FOUR_BYTES_FROM) {
        output[0] = static_cast<char>(UTF8_THREE_BYTE_LEAD | (code_point >> (2 * UTF8_CONTINUATION_SHIFT)));
        output[1] = utf8_continuation(code_point, UTF8_CONTINUATION_SHIFT);
        output[2] = utf8_continuation(code_point, 0);
        return 3;
    }
    output[0] = static_cast<char>(UTF8_FOUR_BYTE_LEAD | (code_point >> (3 * UTF8_CONTINUATION_SHIFT)));
    output[1] = utf8_continuation(code_point, 2 * UTF8_CONTINUATION_SHIFT);
    output[2] = utf8_continuation(code_point, UTF8_CONTINUATION_SHIFT);
    output[3] = utf8_continuation(code_point, 0);
    return 4;
}

// The C1 controls U+0080..U+009F, whose UTF-8 forms are C2 80..C2 9F: a
// terminal that reads UTF-8 may act on one as a terminal of 8-bit controls
// acts on the byte of the same value, so each is that control, never text.
constexpr unsigned char C1_CODE_FIRST = 0x80;
constexpr unsigned char C1_CODE_LAST = 0x9F;
constexpr unsigned char UTF8_C1_LEAD = 0xC2;

constexpr bool is_utf8_c1(unsigned char lead, unsigned char second)
{
    return lead == UTF8_C1_LEAD && second >= C1_CODE_FIRST && second <= C1_CODE_LAST;
}

// The bytes of the C1 control that begins bytes[0..length) (length at least
// 1): 1 for a byte 0x80..0x9F, 2 for the UTF-8 form of one, 0 when none
// begins them. The control's value is the last of those bytes.
constexpr std::size_t c1_control_length(const unsigned char* bytes, std::size_t length)
{
    if (bytes[0] >= C1_CODE_FIRST && bytes[0] <= C1_CODE_LAST) {
        return 1;
    }
    return length > 1 && is_utf8_c1(bytes[0], bytes[1]) ? 2 : 0;
}

// What a UTF-8 character that is text and begins with lead looks like: as
// utf8_shape, but that the second byte after C2 begins past the C1 controls.
constexpr Utf8Shape utf8_text_shape(unsigned char lead)
{
    const Utf8Shape shape = utf8_shape(lead);
    return lead == UTF8_C1_LEAD ? Utf8Shape{shape.length, C1_CODE_LAST + 1, shape.second_high} : shape;
}

// Recognises what begins bytes[0..length) (length at least 1). A sequence cut
// short by the end of the bytes takes them all. A UTF-8 character cut short
// is no valid one: its first byte is text of its own (NoControl, length 1).
TerminalControl recognise_control(const unsigned char* bytes, std::size_t length);

// The length of the valid UTF-8 character, a C1 control or text, that begins
// bytes[0..length) (length at least 1), or 0 when none does.
std::size_t utf8_character_length(const unsigned char* bytes, std::size_t length);

// Whether bytes[0..length) begin a valid UTF-8 character of more bytes than
// length: a reader of a stream holds them back until the rest has come, so
// that a character split between two reads is not read as broken.
bool is_cut_utf8(const unsigned char* bytes, std::size_t length);
