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

// Two kinds of character that a byte test finds, each of whose runs is long
// in the text of many languages: letters, and ideographs, U+4E00..U+9FFF
// (CJK Unified Ideographs, E4 B8 80..E9 BF BF), of three bytes and two
// columns each. The letters are those of ASCII and its digits, those of
// two bytes of Latin, Greek and Cyrillic (U+00C0..U+027F, U+0380..U+047F)
// and the box drawing characters that tables in text are drawn with
// (U+2500..U+257F). The characters of a kind have the same traits but for
// the class of digits (the tests hold the tables to it), and the break
// engines take a run of either kind as its first character and its last
// (wrap.cpp, line_breaking.cpp).
constexpr std::size_t IDEOGRAPH_BYTES = 3;
constexpr std::size_t IDEOGRAPH_COLUMNS = 2;

// Of each byte, the bytes of the letter that it begins when the bytes after
// it continue one; 0 when it begins none.
struct LetterLeads {
    unsigned char length[BYTE_VALUES];
};

constexpr LetterLeads make_letter_leads()
{
    constexpr unsigned char LATIN_FIRST = 0xC3;
    constexpr unsigned char LATIN_LAST = 0xC9;
    constexpr unsigned char GREEK_FIRST = 0xCE;
    constexpr unsigned char CYRILLIC_LAST = 0xD1;
    constexpr unsigned char BOX_LEAD = 0xE2;
    LetterLeads leads{};
    for (std::size_t byte = 0; byte < BYTE_VALUES; ++byte) {
        const auto each = static_cast<unsigned char>(byte);
        if ((each >= 'a' && each <= 'z') || (each >= 'A' && each <= 'Z') || (each >= '0' && each <= '9')) {
            leads.length[byte] = 1;
        } else if ((each >= LATIN_FIRST && each <= LATIN_LAST) ||
                   (each >= GREEK_FIRST && each <= CYRILLIC_LAST)) {
            leads.length[byte] = 2;
        } else if (each == BOX_LEAD) {
            leads.length[byte] = IDEOGRAPH_BYTES;
        }
    }
    return leads;
}

inline constexpr LetterLeads LETTER_LEADS = make_letter_leads();

// The bytes of the letter that begins bytes[0..length), or 0 when none does.
constexpr std::size_t letter_length(const unsigned char* bytes, std::size_t length)
{
    constexpr unsigned char BOX_SECOND_LOW = 0x94;
    constexpr unsigned char BOX_SECOND_HIGH = 0x95;
    const std::size_t letter = LETTER_LEADS.length[bytes[0]];
    if (letter < 2) {
        return letter;
    }
    if (length < letter || !is_utf8_continuation(bytes[letter - 1])) {
        return 0;
    }
    return letter == 2 || bytes[1] == BOX_SECOND_LOW || bytes[1] == BOX_SECOND_HIGH ? letter : 0;
}

// Whether bytes[0..length) begin with an ideograph. Its three bytes, read
// as one number, lie between those of the first and the last, and the two
// after the lead are continuation bytes: two comparisons, and no branch
// on each byte.
constexpr bool is_ideograph(const unsigned char* bytes, std::size_t length)
{
    constexpr std::uint32_t FIRST = 0xE4B880;  // U+4E00
    constexpr std::uint32_t LAST = 0xE9BFBF;   // U+9FFF
    constexpr std::uint32_t CONTINUATION_TOPS = 0xC0C0;
    constexpr std::uint32_t CONTINUATIONS = 0x8080;
    constexpr unsigned int BYTE_BITS = 8;
    if (length < IDEOGRAPH_BYTES) {
        return false;
    }
    const std::uint32_t number = (std::uint32_t{bytes[0]} << (2 * BYTE_BITS)) |
                                 (std::uint32_t{bytes[1]} << BYTE_BITS) | std::uint32_t{bytes[2]};
    return number - FIRST <= LAST - FIRST && (number & CONTINUATION_TOPS) == CONTINUATIONS;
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
