// The line breaking of UAX #14, whole, for the Unicode version of the tables
// (break_classes.h): every rule LB2 to LB31, with the numbers of LB25 as the
// regular expression of the annex's Example 7 (the one LineBreakTest.txt
// follows), and nothing tailored but LB1's resolution of the classes, which
// the tables hold (SA without a dictionary: its marks are CM, the rest AL).
//
// Characters come one at a time, each as its class, and each call says
// whether a break opportunity falls before that character. The rules are a
// state machine over classes: the state is a row of the pair table, what
// stands before the next character (a character of a class; one that the
// rules read together with what came before it, such as a SY inside a
// number, a HY after a Hebrew letter or an OP whose break waits for a
// number; the start of the text; each of them followed by spaces or by a
// ZWJ), and each cell gives the decision and the next row. LB9 and LB10 are
// the column of CM and ZWJ: a mark that follows a character keeps its row,
// any other is AL. A step is one look in the table, and the state one byte.
//
// Spaces: no break falls before a space (LB7); the break that spaces make
// (LB18) falls before the first character after them, so the wrap knows the
// spaces before a break as those it sees between the last text and the
// character given Break.
//
// One rule looks ahead: LB25 joins PR or PO to an OP only when a number
// follows it ("$(12)" holds no break, "$(x" one before the "("). That break
// is given as UndecidedBreak, and the next character that is no combining
// mark (no CM or ZWJ: LB9 makes those part of the OP) settles it: a NU
// withdraws it silently, anything else gives UndecidedBreakStands. The delay
// is one character but for the marks on the OP, and no break ever falls
// between the OP and the character that settles it (LB14), so that
// character's own answer is no break either way, and at most one break is
// undecided at a time. A break given undecided is no break until it stands:
// a wrap that must cut before then cuts at an earlier break, which costs
// room on the line but never breaks a number.
#pragma once

#include "break_classes.h"

enum LineBreakAction : unsigned char {
    NoBreak,
    Break,                 // a break opportunity before this character (LB8, LB18, LB20, LB31)
    MandatoryBreak,        // the line must end before this character: it follows BK, CR, LF or NL (LB4, LB5)
    UndecidedBreak,        // a break before this character unless a number follows it (LB25)
    UndecidedBreakStands,  // no break before this character; the undecided break is a break
};

// What stands before the next character, each a row of the pair table. The
// first LINE_CLASS_COUNT rows are a character of that class, and those that
// follow them the characters that the rules read with what came before them.
enum LineRow : unsigned char {
    LineRowStart = LINE_CLASS_COUNT,  // the start of the text (LB2), and what follows a mandatory break
    LineRowSymbolInNumber,            // SY after NU (NU | SY | IS)* (LB25)
    LineRowInfixInNumber,             // IS after NU (NU | SY | IS)*
    LineRowCloseAfterNumber,          // CL after NU (NU | SY | IS)*
    LineRowParenthesisAfterNumber,    // CP after NU (NU | SY | IS)*
    LineRowHyphenAfterHebrew,         // HY after HL (LB21a)
    LineRowBreakAfterAfterHebrew,     // BA after HL
    LineRowSecondIndicator,           // an RI that ends a pair (LB30a)
    LineRowUndecidedOpening,          // OP after PR or PO, the break before it undecided (LB25)
    LineRowUndecidedWideOpening,      // OP of LB30's wide ones likewise
    LINE_DIRECT_ROWS
};
// Each direct row followed by spaces is the row LINE_DIRECT_ROWS after it,
// and followed by a ZWJ (LB8a) the row 2 * LINE_DIRECT_ROWS after it.
constexpr unsigned int LINE_ROW_COUNT = 3 * LINE_DIRECT_ROWS;

struct LineStep {
    LineBreakAction action;
    unsigned char next_row;
};

// A row holds a power of two of cells, so that a step finds its cell with a
// shift in place of a multiplication; the cells past the classes are unused.
constexpr unsigned int LINE_COLUMNS = 64;
static_assert(LINE_CLASS_COUNT <= LINE_COLUMNS);

struct LineStepTable {
    LineStep steps[LINE_ROW_COUNT][LINE_COLUMNS];
};

// Made at compile time from the rules, in line_breaking.cpp.
extern const LineStepTable LINE_STEPS;

// A new LineBreaker starts a text.
struct LineBreaker {
    unsigned char row = LineRowStart;
};

// Whether a break opportunity falls before the next character, of class
// line_class; after it, the breaker stands after that character.
inline LineBreakAction line_break_before(LineBreaker& breaker, LineClass line_class)
{
    const LineStep step = LINE_STEPS.steps[breaker.row][line_class];
    breaker.row = step.next_row;
    return step.action;
}

// At the end of the text (LB3): whether a break still undecided stands, as
// it does, for no number follows it.
inline bool undecided_break_stands_at_end(const LineBreaker& breaker)
{
    const unsigned int direct = breaker.row % LINE_DIRECT_ROWS;
    return direct == LineRowUndecidedOpening || direct == LineRowUndecidedWideOpening;
}
