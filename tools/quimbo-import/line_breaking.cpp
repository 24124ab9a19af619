#include "line_breaking.h"

namespace {

// What the rules read in a row beside the class before: whether that
// character closes or continues a number, follows a Hebrew letter, ends a
// pair of regional indicators or is an OP whose break before it waits for a
// number.
enum Context : unsigned char { Plain, InNumber, AfterHebrewLetter, PairEnded, AwaitingNumber };

// No class: what stands before the first character of the text.
constexpr LineClass NO_CLASS = LINE_CLASS_COUNT;

struct RowMeaning {
    LineClass before;  // NO_CLASS at the start
    Context context;
    bool spaced;  // spaces came after it
};

constexpr unsigned int SPACED_ROWS = LINE_DIRECT_ROWS;
constexpr unsigned int JOINED_ROWS = 2 * LINE_DIRECT_ROWS;

// Of a direct or spaced row: the rows after a ZWJ are made from the direct ones.
constexpr RowMeaning meaning_of(unsigned int row)
{
    const bool spaced = row >= SPACED_ROWS;
    switch (row % LINE_DIRECT_ROWS) {
        case LineRowStart:
            return {NO_CLASS, Plain, spaced};
        case LineRowSymbolInNumber:
            return {LineSY, InNumber, spaced};
        case LineRowInfixInNumber:
            return {LineIS, InNumber, spaced};
        case LineRowCloseAfterNumber:
            return {LineCL, InNumber, spaced};
        case LineRowParenthesisAfterNumber:
            return {LineCP, InNumber, spaced};
        case LineRowHyphenAfterHebrew:
            return {LineHY, AfterHebrewLetter, spaced};
        case LineRowBreakAfterAfterHebrew:
            return {LineBA, AfterHebrewLetter, spaced};
        case LineRowSecondIndicator:
            return {LineRI, PairEnded, spaced};
        case LineRowUndecidedOpening:
            return {LineOP, AwaitingNumber, spaced};
        case LineRowUndecidedWideOpening:
            return {LineOPWide, AwaitingNumber, spaced};
        default:
            return {static_cast<LineClass>(row % LINE_DIRECT_ROWS), Plain, spaced};
    }
}

constexpr bool is_hard_break(LineClass line_class)
{
    return is_one_of(line_class, LineBK, LineCR, LineLF, LineNL);
}

// The digits and what goes on inside a number: NU (NU | SY | IS)* of LB25.
constexpr bool inside_number(RowMeaning row)
{
    return row.before == LineNU || (row.context == InNumber && is_one_of(row.before, LineSY, LineIS));
}

// Whether a break falls between what row stands for and a character of
// class after, which is no CM or ZWJ: LB2 to LB31, in the annex's order,
// but for LB8a, LB9 and LB10, which step_of and joined_step apply, and for
// LB25's look ahead, which waits in a row of its own.
constexpr LineBreakAction decide(RowMeaning row, LineClass after)
{
    const LineClass before = row.before;
    const bool direct = !row.spaced;
    if (before == NO_CLASS && direct) {
        return NoBreak;  // LB2
    }
    if (direct && is_one_of(before, LineBK, LineLF, LineNL)) {
        return MandatoryBreak;  // LB4, LB5
    }
    if (direct && before == LineCR) {
        return after == LineLF ? NoBreak : MandatoryBreak;  // LB5
    }
    if (is_hard_break(after) || is_one_of(after, LineSP, LineZW)) {
        return NoBreak;  // LB6, LB7
    }
    if (before == LineZW) {
        return Break;  // LB8: ZW SP* ÷
    }
    if (after == LineWJ || (direct && is_one_of(before, LineWJ, LineGL))) {
        return NoBreak;  // LB11, LB12
    }
    if (direct && after == LineGL && !is_one_of(before, LineBA, LineHY)) {
        return NoBreak;  // LB12a
    }
    if (is_one_of(after, LineCL, LineCP, LineEX, LineIS, LineSY)) {
        return NoBreak;  // LB13
    }
    if (is_one_of(before, LineOP, LineOPWide)) {
        return NoBreak;  // LB14: OP SP* ×
    }
    if ((before == LineQU && is_one_of(after, LineOP, LineOPWide)) ||
        (is_one_of(before, LineCL, LineCP) && after == LineNS) || (before == LineB2 && after == LineB2)) {
        return NoBreak;  // LB15, LB16, LB17, even with spaces between
    }
    if (row.spaced) {
        return Break;  // LB18
    }
    if (after == LineQU || before == LineQU) {
        return NoBreak;  // LB19
    }
    if (after == LineCB || before == LineCB) {
        return Break;  // LB20
    }
    if (is_one_of(after, LineBA, LineHY, LineNS) || before == LineBB || row.context == AfterHebrewLetter ||
        (before == LineSY && after == LineHL) || after == LineIN) {
        return NoBreak;  // LB21, LB21a, LB21b, LB22
    }
    const bool letter_before = is_one_of(before, LineAL, LineHL);
    const bool letter_after = is_one_of(after, LineAL, LineHL);
    if ((letter_before && after == LineNU) || (before == LineNU && letter_after)) {
        return NoBreak;  // LB23
    }
    if ((before == LinePR && is_one_of(after, LineID, LineEB, LineEM)) ||
        (is_one_of(before, LineID, LineEB, LineEM) && after == LinePO)) {
        return NoBreak;  // LB23a
    }
    const bool affix_before = is_one_of(before, LinePR, LinePO);
    const bool affix_after = is_one_of(after, LinePR, LinePO);
    if ((affix_before && letter_after) || (letter_before && affix_after)) {
        return NoBreak;  // LB24
    }
    // LB25: (PR | PO) × (OP | HY)? NU; (OP | HY) × NU (OP × NU stands by
    // LB14 already); NU (NU | SY | IS)* × (NU | SY | IS | CL | CP);
    // NU (NU | SY | IS)* (CL | CP)? × (PR | PO).
    if (affix_before && after == LineNU) {
        return NoBreak;
    }
    if (affix_before && is_one_of(after, LineOP, LineOPWide)) {
        return UndecidedBreak;
    }
    if (before == LineHY && after == LineNU) {
        return NoBreak;
    }
    if (inside_number(row) && is_one_of(after, LineNU, LineSY, LineIS, LineCL, LineCP)) {
        return NoBreak;
    }
    if ((inside_number(row) || (row.context == InNumber && is_one_of(before, LineCL, LineCP))) &&
        affix_after) {
        return NoBreak;
    }
    const bool syllable_before = is_one_of(before, LineJL, LineJV, LineJT, LineH2, LineH3);
    if ((before == LineJL && is_one_of(after, LineJL, LineJV, LineH2, LineH3)) ||
        (is_one_of(before, LineJV, LineH2) && is_one_of(after, LineJV, LineJT)) ||
        (is_one_of(before, LineJT, LineH3) && after == LineJT)) {
        return NoBreak;  // LB26
    }
    if ((syllable_before && after == LinePO) ||
        (before == LinePR && is_one_of(after, LineJL, LineJV, LineJT, LineH2, LineH3))) {
        return NoBreak;  // LB27
    }
    if ((letter_before && letter_after) || (before == LineIS && letter_after)) {
        return NoBreak;  // LB28, LB29
    }
    if ((is_one_of(before, LineAL, LineHL, LineNU) && after == LineOP) ||
        (before == LineCP && is_one_of(after, LineAL, LineHL, LineNU))) {
        return NoBreak;  // LB30, which leaves the wide OP out
    }
    if ((before == LineRI && row.context != PairEnded && after == LineRI) ||
        (before == LineEB && after == LineEM)) {
        return NoBreak;  // LB30a, LB30b
    }
    return Break;  // LB31
}

constexpr unsigned char spaced_row(unsigned int row)
{
    const RowMeaning meaning = meaning_of(row);
    const unsigned int direct =
        meaning.before == NO_CLASS ? unsigned{LineRowStart} : unsigned{meaning.before};
    return static_cast<unsigned char>(SPACED_ROWS + direct);
}

constexpr unsigned char joined_row(unsigned int row) { return static_cast<unsigned char>(JOINED_ROWS + row); }

// The row that stands after a character of class after, which no rule
// reads with what came before it unless it follows directly.
constexpr unsigned char row_after(unsigned int row, LineClass after)
{
    const RowMeaning meaning = meaning_of(row);
    if (meaning.spaced) {
        return after;
    }
    if (inside_number(meaning)) {
        switch (after) {
            case LineSY:
                return LineRowSymbolInNumber;
            case LineIS:
                return LineRowInfixInNumber;
            case LineCL:
                return LineRowCloseAfterNumber;
            case LineCP:
                return LineRowParenthesisAfterNumber;
            default:
                break;
        }
    }
    if (meaning.before == LineHL && after == LineHY) {
        return LineRowHyphenAfterHebrew;
    }
    if (meaning.before == LineHL && after == LineBA) {
        return LineRowBreakAfterAfterHebrew;
    }
    if (meaning.before == LineRI && meaning.context != PairEnded && after == LineRI) {
        return LineRowSecondIndicator;
    }
    return after;
}

// The step from a direct or spaced row over a character of class after.
constexpr LineStep step_of(unsigned int row, LineClass after)
{
    const RowMeaning meaning = meaning_of(row);
    const bool mark = after == LineCM || after == LineZWJ;
    if (meaning.context == AwaitingNumber && !mark) {
        // LB25: the break before the OP stands unless a number follows it;
        // spaces after the OP still hold no break after them (LB14).
        const unsigned char next =
            after == LineSP ? spaced_row(meaning.before) : row_after(meaning.before, after);
        return {after == LineNU ? NoBreak : UndecidedBreakStands, next};
    }
    if (after == LineSP) {
        // Spaces after a mandatory break stand at the start of a line.
        const LineBreakAction action = decide(meaning, LineSP);
        return {action, action == MandatoryBreak ? static_cast<unsigned char>(SPACED_ROWS + LineRowStart)
                                                 : spaced_row(row)};
    }
    if (mark) {
        // LB9: a mark on a character is part of it; LB10: any other is AL.
        const bool base = !meaning.spaced && meaning.before != NO_CLASS && !is_hard_break(meaning.before) &&
                          meaning.before != LineZW;
        const LineStep step = base ? LineStep{NoBreak, static_cast<unsigned char>(row)}
                                   : LineStep{decide(meaning, LineAL), row_after(row, LineAL)};
        return {step.action, after == LineZWJ ? joined_row(step.next_row) : step.next_row};
    }
    const LineBreakAction action = decide(meaning, after);
    if (action == UndecidedBreak) {
        return {action, after == LineOP ? LineRowUndecidedOpening : LineRowUndecidedWideOpening};
    }
    return {action, row_after(row, after)};
}

// LB8a: after a ZWJ, the step of the row before it with no break, and so
// none that waits for a number.
constexpr LineStep joined_step(unsigned int row, LineClass after, LineStep unjoined)
{
    if (unjoined.action == UndecidedBreak) {
        return {NoBreak, row_after(row, after)};
    }
    return {unjoined.action == UndecidedBreakStands ? UndecidedBreakStands : NoBreak, unjoined.next_row};
}

constexpr LineStepTable make_line_steps()
{
    LineStepTable table{};
    for (unsigned int row = 0; row < JOINED_ROWS; ++row) {
        for (unsigned int after = 0; after < LINE_CLASS_COUNT; ++after) {
            table.steps[row][after] = step_of(row, static_cast<LineClass>(after));
        }
    }
    for (unsigned int row = 0; row < LINE_DIRECT_ROWS; ++row) {
        for (unsigned int after = 0; after < LINE_CLASS_COUNT; ++after) {
            table.steps[JOINED_ROWS + row][after] =
                joined_step(row, static_cast<LineClass>(after), table.steps[row][after]);
        }
    }
    return table;
}

}  // namespace

constexpr LineStepTable LINE_STEPS = make_line_steps();

namespace {

// An undecided break is settled with no break of its own: none falls after
// an OP (LB14) but where a mark on it follows.
constexpr bool no_break_after_opening()
{
    for (unsigned int after = 0; after < LINE_CLASS_COUNT; ++after) {
        if (LINE_STEPS.steps[LineOP][after].action != NoBreak ||
            LINE_STEPS.steps[LineOPWide][after].action != NoBreak) {
            return false;
        }
    }
    return true;
}
static_assert(no_break_after_opening(),
              "a character after an OP settles an undecided break, and breaks not itself");

// The wrap steps the engines over the first and the last of a run of
// characters of a kind alone (wrap.cpp), as what those between find and
// leave is found and left again by the last: after any character, a letter
// (AL), a digit (NU) or an ideograph (ID) stands in its own row, and from
// there a letter or digit after a letter or digit makes no break and an
// ideograph after an ideograph a break; a blank after a blank makes none and
// leaves the row as it was.
constexpr bool same_step(unsigned int row, LineClass after, LineBreakAction action, unsigned int next)
{
    const LineStep step = LINE_STEPS.steps[row][after];
    return step.action == action && step.next_row == next;
}

constexpr bool runs_step_as_their_last()
{
    for (unsigned int row = 0; row < LINE_ROW_COUNT; ++row) {
        const unsigned int spaced = LINE_STEPS.steps[row][LineSP].next_row;
        if (LINE_STEPS.steps[row][LineAL].next_row != LineAL ||
            LINE_STEPS.steps[row][LineNU].next_row != LineNU ||
            LINE_STEPS.steps[row][LineID].next_row != LineID || !same_step(spaced, LineSP, NoBreak, spaced)) {
            return false;
        }
    }
    return same_step(LineAL, LineAL, NoBreak, LineAL) && same_step(LineAL, LineNU, NoBreak, LineNU) &&
           same_step(LineNU, LineAL, NoBreak, LineAL) && same_step(LineNU, LineNU, NoBreak, LineNU) &&
           same_step(LineID, LineID, Break, LineID);
}
static_assert(runs_step_as_their_last(),
              "a run of letters, ideographs or blanks steps as its last character");

// The wrap takes words of letters and digits after blanks as one run
// (wrap.cpp): after a letter or a digit, a blank makes no break, and a
// letter or a digit after blanks a break.
constexpr bool breaks_at_blanks_after(LineClass before)
{
    const LineStep blank = LINE_STEPS.steps[before][LineSP];
    return blank.action == NoBreak && LINE_STEPS.steps[blank.next_row][LineAL].action == Break &&
           LINE_STEPS.steps[blank.next_row][LineNU].action == Break;
}
static_assert(breaks_at_blanks_after(LineAL) && breaks_at_blanks_after(LineNU),
              "words of letters and digits break at the blanks between them");

}  // namespace
