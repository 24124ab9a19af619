// UTF-8 as the tools read and write it: the shapes of its valid characters,
// their code points, and the C1 controls among them. A valid character has
// the shortest form of a Unicode scalar value (no surrogate, nothing past
// U+10FFFF). U+0080..U+009F, C2 80..C2 9F, are the C1 controls: a terminal
// that reads UTF-8 may act on one as a terminal of 8-bit controls acts on the
// byte of the same value, so each is that control, never text. Inline: every
// character of a line goes through here.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "byte_names.h"

constexpr std::size_t UTF8_MOST_BYTES = 4;  // of a character
// U+FFFD, which stands for what is no character: a byte alone, a byte that an
// encoding leaves undefined.
constexpr std::uint32_t REPLACEMENT_CHARACTER = 0xFFFD;
constexpr unsigned char UTF8_CONTINUATION_LOW = 0x80;
constexpr unsigned char UTF8_CONTINUATION_HIGH = 0xBF;
constexpr unsigned char UTF8_C1_LEAD = 0xC2;

// What a valid character that begins with lead looks like: its length and
// the range of its second byte (the later ones are 0x80..0xBF). The narrow
// ranges rule out overlong forms, surrogates and code points past U+10FFFF.
// Length 0: lead begins no character.
struct Utf8Shape {
    std::size_t length;
    unsigned char second_low;
    unsigned char second_high;
};

constexpr Utf8Shape utf8_shape(unsigned char lead)
{
    if (lead >= UTF8_C1_LEAD && lead <= 0xDF) {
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

// What a character that is text and begins with lead looks like: as
// utf8_shape, but that the second byte after C2 begins past the C1 controls.
constexpr Utf8Shape utf8_text_shape(unsigned char lead)
{
    const Utf8Shape shape = utf8_shape(lead);
    return lead == UTF8_C1_LEAD ? Utf8Shape{shape.length, LAST_C1 + 1, shape.second_high} : shape;
}

constexpr bool is_utf8_continuation(unsigned char byte)
{
    return byte >= UTF8_CONTINUATION_LOW && byte <= UTF8_CONTINUATION_HIGH;
}

// Whether byte may stand at index at (1 to 3) of a character of this shape:
// the second byte in the shape's range, a later one a continuation byte.
constexpr bool fits_utf8_shape(const Utf8Shape& shape, std::size_t at, unsigned char byte)
{
    return at == 1 ? byte >= shape.second_low && byte <= shape.second_high : is_utf8_continuation(byte);
}

// How many of bytes[0..length) follow the shape of the character that its
// lead, bytes[0], begins: the shape's whole length when the character is
// valid and all there, fewer otherwise (0 when the lead begins none).
constexpr std::size_t utf8_bytes_present(const unsigned char* bytes, std::size_t length,
                                         const Utf8Shape& shape)
{
    if (shape.length == 0) {
        return 0;
    }
    std::size_t present = 1;
    while (present < shape.length && present < length && fits_utf8_shape(shape, present, bytes[present])) {
        ++present;
    }
    return present;
}

// Whether bytes[0..length) (length at least 1) begin a valid character of
// more bytes than length: a reader of a stream holds them back until the
// rest has come, so that a character split between two reads is not read as
// broken.
constexpr bool is_cut_utf8(const unsigned char* bytes, std::size_t length)
{
    const Utf8Shape shape = utf8_shape(bytes[0]);
    return length < shape.length && utf8_bytes_present(bytes, length, shape) == length;
}

constexpr bool is_utf8_c1(unsigned char lead, unsigned char second)
{
    return lead == UTF8_C1_LEAD && second >= FIRST_C1 && second <= LAST_C1;
}

// The bytes of the C1 control that begins bytes[0..length) (length at least
// 1): 1 for a byte 0x80..0x9F, 2 for the UTF-8 form of one, 0 when none
// begins them. The control's value is the last of those bytes.
constexpr std::size_t c1_control_length(const unsigned char* bytes, std::size_t length)
{
    if (bytes[0] >= FIRST_C1 && bytes[0] <= LAST_C1) {
        return 1;
    }
    return length > 1 && is_utf8_c1(bytes[0], bytes[1]) ? 2 : 0;
}

// The forms of UTF-8: the first code point of each of 2, 3 and 4 bytes, and
// the marker bits of its lead byte, below which the lead holds the highest
// bits of the code point (7 - n bits of a character of n bytes); each byte
// after the lead holds 6 more.
constexpr std::uint32_t UTF8_TWO_BYTES_FROM = 0x80;
constexpr std::uint32_t UTF8_THREE_BYTES_FROM = 0x800;
constexpr std::uint32_t UTF8_FOUR_BYTES_FROM = 0x10000;
constexpr unsigned int UTF8_CONTINUATION_SHIFT = 6;
constexpr std::uint32_t UTF8_CONTINUATION_BITS = 0x3F;
constexpr std::uint32_t UTF8_TWO_BYTE_LEAD = 0xC0;
constexpr std::uint32_t UTF8_THREE_BYTE_LEAD = 0xE0;
constexpr std::uint32_t UTF8_FOUR_BYTE_LEAD = 0xF0;
constexpr unsigned char UTF8_LEAD_VALUE_BITS = 0x7F;

// The code point of a valid character of length bytes, with no loop.
constexpr std::uint32_t utf8_code_point(const unsigned char* bytes, std::size_t length)
{
    const auto next = [bytes](std::uint32_t code_point, std::size_t at) {
        return (code_point << UTF8_CONTINUATION_SHIFT) | (bytes[at] & UTF8_CONTINUATION_BITS);
    };
    const std::uint32_t lead = bytes[0] & (UTF8_LEAD_VALUE_BITS >> length);
    switch (length) {
        case UTF8_MOST_BYTES:
            return next(next(next(lead, 1), 2), 3);
        case UTF8_MOST_BYTES - 1:
            return next(next(lead, 1), 2);
        case UTF8_MOST_BYTES - 2:
            return next(lead, 1);
        default:
            return bytes[0];
    }
}

// utf8_text_shape of every lead byte (and utf8_shape of every lead byte),
// made from it at compile time, so that a character finds its shape with one
// look.
struct Utf8LeadShape {
    unsigned char length;
    unsigned char second_low;
    unsigned char second_high;
};

constexpr std::size_t BYTE_VALUES = 256;

struct Utf8LeadShapes {
    Utf8LeadShape of[BYTE_VALUES];
};

constexpr Utf8LeadShapes make_utf8_lead_shapes(Utf8Shape (*shape_of)(unsigned char))
{
    Utf8LeadShapes shapes{};
    for (std::size_t lead = 0; lead < BYTE_VALUES; ++lead) {
        const Utf8Shape shape = shape_of(static_cast<unsigned char>(lead));
        shapes.of[lead] = {static_cast<unsigned char>(shape.length), shape.second_low, shape.second_high};
    }
    return shapes;
}

inline constexpr Utf8LeadShapes UTF8_LEAD_SHAPES = make_utf8_lead_shapes(utf8_text_shape);
inline constexpr Utf8LeadShapes UTF8_ANY_LEAD_SHAPES = make_utf8_lead_shapes(utf8_shape);

// Whether the bytes after the lead of a character of shape, all there, follow
// it: checked with no loop, and none after the first that fails is read.
constexpr bool follows_lead_shape(const unsigned char* bytes, const Utf8LeadShape& shape)
{
    if (bytes[1] < shape.second_low || bytes[1] > shape.second_high) {
        return false;
    }
    return shape.length < 3 ||
           (is_utf8_continuation(bytes[2]) && (shape.length < 4 || is_utf8_continuation(bytes[3])));
}

// The length of the valid character of more than one byte, a C1 control or
// text, that begins bytes[0..length) (length at least 1), or 0 when none
// does (a lead byte alone, one cut short, an ASCII byte).
constexpr std::size_t utf8_character_length(const unsigned char* bytes, std::size_t length)
{
    const Utf8LeadShape shape = UTF8_ANY_LEAD_SHAPES.of[bytes[0]];
    return shape.length > 0 && length >= shape.length && follows_lead_shape(bytes, shape) ? shape.length : 0;
}

// The valid character of more than one byte, and no C1 control, that begins
// bytes[0..length): its length, or 0 when none does, and its code point. The
// bytes after the second are checked with no loop, and none after the first
// that fails is read. Always inline: a call costs more than its body on the
// way of every character.
[[gnu::always_inline]] constexpr std::size_t decode_utf8(const unsigned char* bytes, std::size_t length,
                                                         std::uint32_t& code_point)
{
    const Utf8LeadShape shape = UTF8_LEAD_SHAPES.of[bytes[0]];
    if (shape.length == 0 || length < shape.length || !follows_lead_shape(bytes, shape)) {
        return 0;
    }
    code_point = utf8_code_point(bytes, shape.length);
    return shape.length;
}

constexpr std::size_t utf8_length(const unsigned char* bytes, std::size_t length)
{
    std::uint32_t code_point = 0;
    return decode_utf8(bytes, length, code_point);
}

// The bytes of the plain character that begins bytes[0..length), which is
// text as it stands: printable ASCII, or a valid character other than a C1
// control, whose code point it gives; 0 for any other byte.
constexpr std::size_t plain_character(const unsigned char* bytes, std::size_t length,
                                      std::uint32_t& code_point)
{
    if (bytes[0] >= ASCII_END) {
        return decode_utf8(bytes, length, code_point);
    }
    code_point = bytes[0];
    return is_printable_ascii(bytes[0]) ? 1 : 0;
}

// The shape of each byte that begins a plain character, whose second byte
// any byte fits when it is printable ASCII, of one byte.
constexpr Utf8LeadShapes make_plain_shapes()
{
    constexpr unsigned char ANY_LOW = 0x00;
    constexpr unsigned char ANY_HIGH = 0xFF;
    Utf8LeadShapes shapes = make_utf8_lead_shapes(utf8_text_shape);
    for (std::size_t byte = FIRST_PRINTABLE; byte < DELETE; ++byte) {
        shapes.of[byte] = {1, ANY_LOW, ANY_HIGH};
    }
    return shapes;
}

inline constexpr Utf8LeadShapes PLAIN_SHAPES = make_plain_shapes();

// Whether the bytes of the plain character of shape that begins bytes[0..4)
// follow it: four bytes at hand, looked at with no branch.
constexpr bool follows_plain_shape(const unsigned char* bytes, const Utf8LeadShape& shape)
{
    const bool second = static_cast<unsigned int>(bytes[1] - shape.second_low) <=
                        static_cast<unsigned int>(shape.second_high - shape.second_low);
    const bool third = shape.length < 3 || is_utf8_continuation(bytes[2]);
    const bool fourth = shape.length < UTF8_MOST_BYTES || is_utf8_continuation(bytes[3]);
    return second && third && fourth;
}

// How many bytes from the start of bytes[0..length) are plain characters,
// text as it stands. Printable ASCII is looked at eight bytes at a time; the
// characters of more than one byte and the ASCII among them, in a word of
// a script of such characters, one at a time, with one look at each that
// branches on no length.
inline std::size_t plain_text_length(const unsigned char* bytes, std::size_t length)
{
    constexpr std::size_t ASCII_RUN = 8;
    std::size_t at = 0;
    for (;;) {
        at += printable_ascii_prefix(bytes + at, length - at);
        for (;;) {
            if (length - at < UTF8_MOST_BYTES) {
                std::uint32_t code_point = 0;
                for (std::size_t character = 0;
                     at < length && (character = plain_character(bytes + at, length - at, code_point)) > 0;
                     at += character) {
                }
                return at;
            }
            const Utf8LeadShape shape = PLAIN_SHAPES.of[bytes[at]];
            if (shape.length == 0 || !follows_plain_shape(bytes + at, shape)) {
                return at;
            }
            at += shape.length;
            if (shape.length == 1 && printable_ascii_prefix(bytes + at, std::min(ASCII_RUN, length - at)) ==
                                         std::min(ASCII_RUN, length - at)) {
                break;
            }
        }
    }
}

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
