// A character of a line, as the terminal's line holds it and the wrap places
// it: a valid UTF-8 character, or any other byte alone, with its traits (the
// columns a terminal gives it, its classes of line breaking and of grapheme
// clusters, whether it is a space character) and its colour.
#pragma once

#include <cstddef>
#include <cstdint>

#include "break_classes.h"
#include "byte_names.h"
#include "utf8.h"

struct Character {
    BreakTraits traits;
    char bytes[UTF8_MOST_BYTES];
    unsigned char length;
    char colour;          // the digit of its colour code
    bool no_break_space;  // U+00A0, U+202F or U+2007: shows nothing, and never breaks
};

// The no-break spaces: the UTF-8 bytes of U+00A0, U+202F and U+2007.
constexpr unsigned char NBSP_LEAD = 0xC2;
constexpr unsigned char NBSP_LAST = 0xA0;
constexpr unsigned char NARROW_NBSP_LEAD = 0xE2;
constexpr unsigned char NARROW_NBSP_SECOND = 0x80;
constexpr unsigned char NARROW_NBSP_LAST = 0xAF;
constexpr unsigned char FIGURE_SPACE_LAST = 0x87;

// Of a valid UTF-8 character of length bytes.
inline bool is_no_break_space(const unsigned char* bytes, std::size_t length)
{
    if (length == 2) {
        return bytes[0] == NBSP_LEAD && bytes[1] == NBSP_LAST;
    }
    return length == 3 && bytes[0] == NARROW_NBSP_LEAD && bytes[1] == NARROW_NBSP_SECOND &&
           (bytes[2] == NARROW_NBSP_LAST || bytes[2] == FIGURE_SPACE_LAST);
}

// The bytes of a character, one to four, with no call and no loop.
inline void copy_character(char* to, const char* from, std::size_t length)
{
    switch (length) {
        case UTF8_MOST_BYTES:
            to[3] = from[3];
            [[fallthrough]];
        case UTF8_MOST_BYTES - 1:
            to[2] = from[2];
            [[fallthrough]];
        case UTF8_MOST_BYTES - 2:
            to[1] = from[1];
            [[fallthrough]];
        default:
            to[0] = from[0];
    }
}

// The valid UTF-8 character of length bytes and its code point, or a byte alone.
inline Character character_of(const unsigned char* bytes, std::size_t length, std::uint32_t code_point,
                              char colour)
{
    Character character{break_traits_of(code_point),
                        {},
                        static_cast<unsigned char>(length),
                        colour,
                        is_no_break_space(bytes, length)};
    copy_character(character.bytes, reinterpret_cast<const char*>(bytes), length);
    return character;
}

// A byte that is a character alone: an ASCII one is its code point; any
// other is no character of Unicode, and is taken as the replacement
// character, which a terminal shows in its place.

inline Character character_of_byte(unsigned char byte, char colour)
{
    return character_of(&byte, 1, byte < ASCII_END ? byte : REPLACEMENT_CHARACTER, colour);
}
