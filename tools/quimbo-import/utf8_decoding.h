// The decoding of UTF-8 in the line making: whether bytes make a valid
// character, of what length and code point, from the shapes of characters
// that the shared recogniser knows (utf8_shape). Inline: every character of a
// line goes through here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "terminal_controls.h"

// A lead byte of a character of n bytes holds 7 - n bits of its code point,
// and each byte after it 6.
constexpr unsigned char UTF8_LEAD_VALUE_BITS = 0x7F;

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

// The code point of a valid character of length bytes, with no loop.
inline std::uint32_t utf8_code_point(const unsigned char* bytes, std::size_t length)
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
            return lead;
    }
}

// utf8_text_shape of every lead byte, made from it at compile time, so that
// a character of text finds its shape with one look.
struct Utf8LeadShape {
    unsigned char length;
    unsigned char second_low;
    unsigned char second_high;
};

constexpr std::size_t BYTE_VALUES = 256;

struct Utf8LeadShapes {
    Utf8LeadShape of[BYTE_VALUES];
};

constexpr Utf8LeadShapes make_utf8_lead_shapes()
{
    Utf8LeadShapes shapes{};
    for (std::size_t lead = 0; lead < BYTE_VALUES; ++lead) {
        const Utf8Shape shape = utf8_text_shape(static_cast<unsigned char>(lead));
        shapes.of[lead] = {static_cast<unsigned char>(shape.length), shape.second_low, shape.second_high};
    }
    return shapes;
}

inline constexpr Utf8LeadShapes UTF8_LEAD_SHAPES = make_utf8_lead_shapes();

// The valid character of more than one byte, and no C1 control
// (U+0080..U+009F, which goes as the C1 byte of its value goes), that begins
// bytes[0..length): its length, or 0 when none does, and its code point. The
// bytes after the second are checked with no loop.
inline std::size_t decode_utf8(const unsigned char* bytes, std::size_t length, std::uint32_t& code_point)
{
    const Utf8LeadShape shape = UTF8_LEAD_SHAPES.of[bytes[0]];
    if (shape.length == 0 || length < shape.length || bytes[1] < shape.second_low ||
        bytes[1] > shape.second_high) {
        return 0;
    }
    if (shape.length > 2 &&
        (!is_utf8_continuation(bytes[2]) || (shape.length > 3 && !is_utf8_continuation(bytes[3])))) {
        return 0;
    }
    code_point = utf8_code_point(bytes, shape.length);
    return shape.length;
}

inline std::size_t utf8_length(const unsigned char* bytes, std::size_t length)
{
    std::uint32_t code_point = 0;
    return decode_utf8(bytes, length, code_point);
}
