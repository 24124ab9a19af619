// The extended grapheme clusters of UAX #29, for the Unicode version of the
// tables (break_classes.h): the rules GB1 to GB13 with GB9a, GB9b and GB11's
// emoji ZWJ sequences, GB12 and GB13's pairs of regional indicators.
//
// Characters come one at a time, each as its class, and each call says
// whether a cluster boundary falls before that character; no rule looks
// ahead, so the answer is final at once. The rules are a state machine over
// classes: the state is a row of the pair table, what stands before the
// next character (a character of a class; an Extend or ZWJ inside an emoji
// sequence, which GB11 reads; an RI that ends a pair; the start of the
// text), and each cell gives the answer and the next row.
#pragma once

#include "break_classes.h"

// What stands before the next character. The first CLUSTER_CLASS_COUNT rows
// are a character of that class.
enum ClusterRow : unsigned char {
    ClusterRowStart = CLUSTER_CLASS_COUNT,  // the start of the text (GB1)
    ClusterRowPictographicExtend,           // Extend after \p{Extended_Pictographic} Extend* (GB11)
    ClusterRowPictographicJoiner,           // ZWJ after \p{Extended_Pictographic} Extend*
    ClusterRowSecondIndicator,              // an RI that ends a pair (GB12, GB13)
    CLUSTER_ROW_COUNT
};

struct ClusterStep {
    bool boundary;
    unsigned char next_row;
};

// A row holds a power of two of cells, so that a step finds its cell with a
// shift in place of a multiplication; the cells past the classes are unused.
constexpr unsigned int CLUSTER_COLUMNS = 16;
static_assert(CLUSTER_CLASS_COUNT <= CLUSTER_COLUMNS);

struct ClusterStepTable {
    ClusterStep steps[CLUSTER_ROW_COUNT][CLUSTER_COLUMNS];
};

// Made at compile time from the rules, in cluster_breaking.cpp.
extern const ClusterStepTable CLUSTER_STEPS;

// A new ClusterBreaker starts a text.
struct ClusterBreaker {
    unsigned char row = ClusterRowStart;
};

// Whether a cluster boundary falls before the next character, of class
// cluster_class; after it, the breaker stands after that character.
inline bool cluster_boundary_before(ClusterBreaker& breaker, ClusterClass cluster_class)
{
    const ClusterStep step = CLUSTER_STEPS.steps[breaker.row][cluster_class];
    breaker.row = step.next_row;
    return step.boundary;
}
