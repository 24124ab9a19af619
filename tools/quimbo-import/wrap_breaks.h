// Where the wrap may break a line and where it may cut one: the line
// breaking of UAX #14 (line_breaking.h) and the extended grapheme clusters of
// UAX #29 (cluster_breaking.h), both whole, fed every character of the line
// as the terminal shows it, in order (a tab as the blanks it makes, a byte
// alone as U+FFFD, no colour code), and tailored twice, as UAX #14 allows:
// - a break falls only where a cluster boundary falls too, so that no piece
//   begins inside what a reader sees as one character;
// - none falls inside the line's leading run of space characters (general
//   category Zs) nor right after it, which would leave a piece of them alone.
//
// breaks_before steps both engines over the next character and says what
// falls before it. A break that LB25 leaves undecided (a PR or PO before an
// OP, which a number may join) is no break until a later character says that
// it stands; at most one is undecided at a time.
#pragma once

#include "break_classes.h"
#include "cluster_breaking.h"
#include "line_breaking.h"

// What breaks_before finds before a character, each a flag.
enum WrapBreakFlag : unsigned char {
    BreakBefore = 1U << 0,      // a break: a piece may end here
    BoundaryBefore = 1U << 1,   // a cluster boundary: a cut may fall here
    UndecidedBefore = 1U << 2,  // a break unless a number follows; with BoundaryBefore alone it may be one
    UndecidedStands = 1U << 3,  // the break left undecided before is a break
};

// A new WrapBreaks starts a line.
struct WrapBreaks {
    LineBreaker line;
    ClusterBreaker cluster;
    bool in_leading_run = true;  // no character but space characters came yet
};

// The flags of each answer of the line breaking, without and with a
// cluster boundary. A mandatory break (after U+2028 or U+2029: the line
// making knows no other) is a break as any other: a terminal shows the line
// on after it, and so does the made line.
constexpr unsigned char WRAP_BREAK_FLAGS[][2] = {
    {0, BoundaryBefore},                                  // NoBreak
    {0, BreakBefore | BoundaryBefore},                    // Break
    {0, BreakBefore | BoundaryBefore},                    // MandatoryBreak
    {UndecidedBefore, UndecidedBefore | BoundaryBefore},  // UndecidedBreak
    {UndecidedStands, UndecidedStands | BoundaryBefore},  // UndecidedBreakStands
};

// The flags of what falls before the next character, of traits, past the
// line's leading run of space characters: what the engines find alone.
inline unsigned int breaks_past_leading_run(WrapBreaks& breaks, BreakTraits traits)
{
    const LineBreakAction action = line_break_before(breaks.line, traits.line);
    const bool boundary = cluster_boundary_before(breaks.cluster, traits.cluster);
    return WRAP_BREAK_FLAGS[action][boundary ? 1 : 0];
}

// The flags of what falls before the next character, of traits.
inline unsigned int breaks_before(WrapBreaks& breaks, BreakTraits traits)
{
    unsigned int found = breaks_past_leading_run(breaks, traits);
    if (breaks.in_leading_run) {
        breaks.in_leading_run = traits.space;
        found &= BoundaryBefore;
    }
    return found;
}
