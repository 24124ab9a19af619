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

BreakClass break_class_of(std::uint32_t code_point);

// 2 for an East Asian Wide or Fullwidth character, 0 for a combining mark,
// 1 for the rest.
unsigned int width_of(std::uint32_t code_point);
