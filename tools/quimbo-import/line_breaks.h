// Where the wrap may break a line, by the line breaking rules of Unicode
// (UAX #14) as far as they matter here: before and after an ideographic
// character, but never before closing punctuation nor after opening
// punctuation, and never at a no-break space.
//
// The wrap asks may_break before a character and tells each character it
// places with note_placed: the test is the one rule break_chance over the
// classes of the character before and the one after, and a test that follows
// more of the line can take its place behind these three functions.
#pragma once

#include <cstddef>

#include "unicode_tables.h"

enum BreakChance : unsigned char {
    NeverBreaks,     // not even at blanks between them
    BreaksAtBlanks,  // only at blanks between them
    AlwaysBreaks,    // at blanks between them, or with none
};

// Between a character of class before and one of class after.
constexpr BreakChance break_chance(BreakClass before, BreakClass after)
{
    if (after == BreakClosing || before == BreakOpening) {
        return NeverBreaks;
    }
    const bool glued =
        after == BreakNonStarter || after == BreakGlue || after == BreakCombining || before == BreakGlue;
    return (before == BreakIdeographic || after == BreakIdeographic) && !glued ? AlwaysBreaks
                                                                               : BreaksAtBlanks;
}

// The classes apart, and break_chance of each two, found at compile time.
constexpr std::size_t BREAK_CLASSES = BreakCombining + 1;

struct BreakChances {
    BreakChance between[BREAK_CLASSES][BREAK_CLASSES];
};

constexpr BreakChances make_break_chances()
{
    BreakChances chances{};
    for (std::size_t before = 0; before < BREAK_CLASSES; ++before) {
        for (std::size_t after = 0; after < BREAK_CLASSES; ++after) {
            chances.between[before][after] =
                break_chance(static_cast<BreakClass>(before), static_cast<BreakClass>(after));
        }
    }
    return chances;
}

constexpr BreakChances BREAK_CHANCES = make_break_chances();

// What the test knows of the line so far: the class of the last character
// placed but a combining mark, which belongs to the one before it.
struct LineBreaks {
    BreakClass before;
};

inline void start_breaks(LineBreaks& breaks) { breaks.before = BreakAlphabetic; }

// Whether the line may break before a character of class after, with blanks
// before it or none.
inline bool may_break(const LineBreaks& breaks, BreakClass after, bool at_blanks)
{
    const BreakChance chance = BREAK_CHANCES.between[breaks.before][after];
    return at_blanks ? chance != NeverBreaks : chance == AlwaysBreaks;
}

inline void note_placed(LineBreaks& breaks, BreakClass placed)
{
    if (placed != BreakCombining) {
        breaks.before = placed;
    }
}
