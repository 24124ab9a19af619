// What the line making knows of a character: its line break class (UAX #14),
// its grapheme cluster break class (UAX #29), how many columns it takes and
// whether it is a space character, found with one look. A build makes the tables, break_classes.cpp, from the
// Unicode Character Database of Debian's unicode-data package with
// make_break_tables.py, so they are never typed by hand.
#pragma once

#include <cstdint>

// The line break classes of LineBreak.txt after LB1 (AI, SG and XX are AL;
// SA is CM for a mark and AL otherwise; CJ is NS), in the annex's names.
// Opening punctuation that is East Asian Fullwidth, Wide or Halfwidth is
// OPWide, which LB30 leaves out; unassigned Extended_Pictographic code points
// are EB, as LB30b has them.
enum LineClass : unsigned char {
    LineBK,
    LineCR,
    LineLF,
    LineNL,
    LineCM,
    LineZWJ,
    LineSP,
    LineZW,
    LineWJ,
    LineGL,
    LineB2,
    LineBA,
    LineBB,
    LineHY,
    LineCB,
    LineCL,
    LineCP,
    LineEX,
    LineIN,
    LineNS,
    LineOP,
    LineOPWide,
    LineQU,
    LineIS,
    LineNU,
    LinePO,
    LinePR,
    LineSY,
    LineAL,
    LineEB,
    LineEM,
    LineH2,
    LineH3,
    LineHL,
    LineID,
    LineJL,
    LineJV,
    LineJT,
    LineRI,
    LINE_CLASS_COUNT
};

// The Grapheme_Cluster_Break values, and Extended_Pictographic, which GB11
// asks for, as a class of its own (every such character is Other).
enum ClusterClass : unsigned char {
    ClusterOther,
    ClusterCR,
    ClusterLF,
    ClusterControl,
    ClusterExtend,
    ClusterZWJ,
    ClusterRegionalIndicator,
    ClusterPrepend,
    ClusterSpacingMark,
    ClusterL,
    ClusterV,
    ClusterT,
    ClusterLV,
    ClusterLVT,
    ClusterPictographic,
    CLUSTER_CLASS_COUNT
};

// Four bytes, so that a look reads them at once.
struct alignas(4) BreakTraits {
    LineClass line;
    ClusterClass cluster;
    unsigned char width;  // 2 for East Asian Wide or Fullwidth, 0 for a combining mark, 1 for the rest
    bool space;           // general category Zs: U+0020, the no-break spaces, U+3000 and the like
};

// The version of the Unicode Character Database the tables were made from.
extern const char BREAK_CLASSES_VERSION[];

// The kinds of character, each block of 128 code points' row in
// BREAK_TRAIT_INDEXES, and each code point's kind in its row.
constexpr unsigned int BREAK_BLOCK_SHIFT = 7;
constexpr std::uint32_t BREAK_BLOCK_MASK = (1U << BREAK_BLOCK_SHIFT) - 1;
constexpr std::uint32_t LAST_CODE_POINT = 0x10FFFF;
extern const BreakTraits BREAK_TRAITS[];
extern const unsigned char BREAK_BLOCKS[];
extern const unsigned char BREAK_TRAIT_INDEXES[];

inline BreakTraits break_traits_of(std::uint32_t code_point)
{
    // Past the last code point, as the last, which is unassigned: XX, which
    // LB1 makes AL. A choice with no branch, so that the look is inlined whole.
    const std::uint32_t known = code_point < LAST_CODE_POINT ? code_point : LAST_CODE_POINT;
    const std::uint32_t row = std::uint32_t{BREAK_BLOCKS[known >> BREAK_BLOCK_SHIFT]} << BREAK_BLOCK_SHIFT;
    return BREAK_TRAITS[BREAK_TRAIT_INDEXES[row | (known & BREAK_BLOCK_MASK)]];
}

// Of an ASCII character: its block is the first, row 0 of
// BREAK_TRAIT_INDEXES, as make_break_tables.py numbers the blocks in the
// order of their code points.
inline BreakTraits ascii_break_traits(unsigned char byte) { return BREAK_TRAITS[BREAK_TRAIT_INDEXES[byte]]; }

// Whether a class is one of those listed, as the rules name them.
template <typename Class, typename... Listed>
constexpr bool is_one_of(Class each, Listed... listed)
{
    return ((each == listed) || ...);
}
