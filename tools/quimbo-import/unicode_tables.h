// What the line making knows of a character: how it may break from its
// neighbours and how many columns it takes. The tables come from the Unicode
// Character Database (Debian's unicode-data package): a build makes
// unicode_tables.cpp from its LineBreak.txt and EastAsianWidth.txt with
// make_unicode_tables.py, so they are never typed by hand.
#pragma once

#include <cstddef>
#include <cstdint>

// The line break classes (UAX #14) as far as the wrap tells them apart.
enum BreakClass : unsigned char {
    BreakAlphabetic,   // the rest: letters, digits, symbols; no break between two of them
    BreakIdeographic,  // ID and the Hangul syllables: a break before and after
    BreakClosing,      // CL CP EX IS SY: no break before, even after blanks
    BreakNonStarter,   // NS CJ BA HY, a closing quotation mark: no break before but at blanks
    BreakOpening,      // OP, an opening quotation mark: no break after, even before blanks
    BreakGlue,         // GL WJ, another quotation mark: no break before or after
    BreakCombining,    // CM ZWJ: belongs to the character before it
};

struct UnicodeRange {
    std::uint32_t first;
    std::uint32_t last;
    unsigned char value;
};

// The version of the Unicode Character Database the tables were made from.
extern const char UNICODE_DATA_VERSION[];

// Sorted, apart from each other; a code point in none has the default value:
// BreakAlphabetic, or a width of 1.
extern const UnicodeRange BREAK_CLASS_RANGES[];
extern const std::size_t BREAK_CLASS_RANGES_COUNT;
extern const UnicodeRange WIDTH_RANGES[];
extern const std::size_t WIDTH_RANGES_COUNT;

// The characters of the Basic Multilingual Plane, nearly all a quote holds,
// have their traits in one byte each: the class in the low bits, the width
// above them.
constexpr std::uint32_t PLANE_SIZE = 0x10000;
constexpr unsigned int WIDTH_SHIFT = 4;
constexpr unsigned char CLASS_MASK = (1U << WIDTH_SHIFT) - 1;
extern const unsigned char PLANE_TRAITS[PLANE_SIZE];

// What the wrap asks of each character, found with one look.
struct CharacterTraits {
    BreakClass break_class;
    unsigned char width;  // 2 for East Asian Wide or Fullwidth, 0 for a combining mark, 1 for the rest
};

// Of a character past the plane, from the ranges.
CharacterTraits traits_past_the_plane(std::uint32_t code_point);

inline CharacterTraits traits_of(std::uint32_t code_point)
{
    if (code_point < PLANE_SIZE) {
        const unsigned char entry = PLANE_TRAITS[code_point];
        return CharacterTraits{static_cast<BreakClass>(entry & CLASS_MASK),
                               static_cast<unsigned char>(entry >> WIDTH_SHIFT)};
    }
    return traits_past_the_plane(code_point);
}

inline BreakClass break_class_of(std::uint32_t code_point) { return traits_of(code_point).break_class; }

inline unsigned int width_of(std::uint32_t code_point) { return traits_of(code_point).width; }
