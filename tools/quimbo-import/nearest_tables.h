// What the writing of text in an 8-bit encoding knows of a character: its
// canonical combining class, whether it stands in composed text (NFC) as it
// is, its decompositions, the compositions and the nearest character of what
// has no decomposition. A build makes the tables, nearest_tables.cpp, from
// UnicodeData.txt and CompositionExclusions.txt of Debian's unicode-data
// package with make_nearest_tables.py, so they are never typed by hand.
// Hangul syllables are in none of them: their arithmetic composes them.
#pragma once

#include <cstddef>
#include <cstdint>

// Whether a character stands in composed text as it is: always (Yes), never
// (No: composition excludes it, or it decomposes to others), or unless what
// comes before composes with it (Maybe: it is the second of a composition).
enum NfcCheck : unsigned char {
    QuickYes,
    QuickNo,
    QuickMaybe,
};

struct NearestTraits {
    unsigned char combining_class;  // 0 for a starter
    NfcCheck nfc;
    // A mark or a format character (general category Mn, Me or Cf): it
    // stands on nothing of its own, and where an encoding lacks it, it is
    // written as nothing.
    bool unwritten;
    bool decomposes;  // it has a compatibility decomposition
    bool replaced;    // it stands in NEAREST_REPLACEMENTS
};

// The version of the Unicode Character Database the tables were made from.
extern const char NEAREST_TABLES_VERSION[];

// The kinds of character, each block of 128 code points' row in
// NEAREST_TRAIT_INDEXES, and each code point's kind in its row.
constexpr unsigned int NEAREST_BLOCK_SHIFT = 7;
constexpr std::uint32_t NEAREST_BLOCK_MASK = (1U << NEAREST_BLOCK_SHIFT) - 1;
constexpr std::uint32_t LAST_UNICODE_CODE_POINT = 0x10FFFF;
extern const NearestTraits NEAREST_TRAITS[];
extern const unsigned char NEAREST_BLOCKS[];
extern const unsigned char NEAREST_TRAIT_INDEXES[];

// Of a Unicode scalar value, at most LAST_UNICODE_CODE_POINT.
inline NearestTraits nearest_traits_of(std::uint32_t code_point)
{
    const std::uint32_t row = std::uint32_t{NEAREST_BLOCKS[code_point >> NEAREST_BLOCK_SHIFT]}
                              << NEAREST_BLOCK_SHIFT;
    return NEAREST_TRAITS[NEAREST_TRAIT_INDEXES[row | (code_point & NEAREST_BLOCK_MASK)]];
}

// A decomposition, applied again to each of its characters and in canonical
// order: its code points are DECOMPOSED[at..at + length).
struct Decomposition {
    std::uint32_t code_point;
    std::uint16_t at;
    unsigned char length;
    bool begins_with_letter;  // its first character is a letter (general category L)
};

constexpr std::size_t LONGEST_CANONICAL_DECOMPOSITION = 4;
constexpr std::size_t LONGEST_COMPATIBILITY_DECOMPOSITION = 18;
extern const std::uint32_t DECOMPOSED[];
// Of every character that has one, in the order of their code points: the
// canonical decompositions (NFD) and the compatibility decompositions
// (NFKD), the canonical ones among them.
extern const Decomposition CANONICAL_DECOMPOSITIONS[];
extern const std::size_t CANONICAL_DECOMPOSITION_COUNT;
extern const Decomposition COMPATIBILITY_DECOMPOSITIONS[];
extern const std::size_t COMPATIBILITY_DECOMPOSITION_COUNT;

// The pairs that compose to a character, in the order of first, then second.
struct Composition {
    std::uint32_t first;
    std::uint32_t second;
    std::uint32_t composite;
};
extern const Composition COMPOSITIONS[];
extern const std::size_t COMPOSITION_COUNT;

// The nearest of a character where its decomposition gives none, in
// printable ASCII: quotation marks and apostrophes as " and ', dashes as -,
// other spaces as a space, "oe" for œ, "l" for ł and the like; in the order
// of their code points.
struct NearestReplacement {
    std::uint32_t code_point;
    const char* text;
};
extern const NearestReplacement NEAREST_REPLACEMENTS[];
extern const std::size_t NEAREST_REPLACEMENT_COUNT;

// The most bytes that one byte of UTF-8 becomes in an 8-bit encoding: a
// character is written as its compatibility decomposition (U+FDFA, 3 bytes,
// as 18 characters), its replacement, or one byte.
constexpr std::size_t NEAREST_BYTES_PER_BYTE = 6;
