/*
 * Feeds lines of bytes to a LineMaker and compares the lines and warnings it hands to a sink with
 * the expected ones. Each row of the main table runs twice, once whole through make_line and once
 * a byte at a time through start_line, add_to_line and finish_line, and both runs must give the
 * same. Collect gathers what the maker reports and Made carries it to the comparison. A maker
 * keeps the colour from one line to the next until start_quote, so some later tests send several
 * lines through one maker. Others call traits_of and apply_colour_sequence directly.
 */
#include "line_making.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "test_helpers.h"

namespace {

// The colour code of digit.
std::string code(char digit) { return std::string{COLOUR_CODE_MARK, digit}; }

using namespace std::string_literals;

// What a maker reported for one or more lines, in the order it came. One input line may add
// several entries to lines when it is wrapped, so the two vectors do not run in step: a warning
// does not tell which made line it belongs to.
struct Made {
    std::vector<std::string> lines;
    std::vector<LineWarning> warnings;

    // Order counts in both vectors. A case that expects ControlSequenceDropped and then
    // ControlByteDropped fails when the same two warnings come the other way round.
    bool operator==(const Made& other) const { return lines == other.lines && warnings == other.warnings; }
};

// GoogleTest finds this by the namespace of its argument, so it must stay in the same namespace as
// Made; elsewhere a failure would fall back to another way of printing. PrintToString quotes a
// line and escapes its control bytes, so that blanks at the ends and dropped controls can be told
// apart in the output. Of the warnings it shows the number alone.
void PrintTo(const Made& made, std::ostream* os)
{
    for (const std::string& line : made.lines) {
        *os << testing::PrintToString(line) << ' ';
    }
    *os << made.warnings.size() << " warnings";
}

class Collect final : public MadeLineSink {
public:
    // The length is passed on to the string, so a zero byte left in a line would count as a byte
    // of it and show up as a difference. The string is a copy, so the text need not outlive the
    // call.
    void made_line(const char* text, std::size_t length) override { made.lines.emplace_back(text, length); }
    void line_warning(LineWarning warning) override { made.warnings.push_back(warning); }

    Made made;
};

// The whole line at once, through the quick way when it applies.
Made made_whole(const std::string& line)
{
    // The maker lives on from case to case, so each case starts with what the case before left in
    // it. start_quote must come first: it puts the colour back to that of the line, without which
    // a case that ends in red would put a colour code into the next one.
    static LineMaker maker;
    start_quote(maker);
    Collect collect;
    make_line(maker, collect, line.data(), line.size());
    return collect.made;
}

// The same line a byte at a time, as the part of a longer one.
Made made_byte_by_byte(const std::string& line)
{
    // A maker of its own, apart from the one in made_whole, so the two ways cannot disturb each
    // other within a case.
    static LineMaker maker;
    start_quote(maker);
    Collect collect;
    start_line(maker, collect);
    // Pieces of one byte put a boundary inside each UTF-8 character and each escape sequence, so
    // the maker has to remember what it has begun. The pointer is to the loop's own copy of the
    // byte and is good for that one call.
    for (const char byte : line) {
        add_to_line(maker, &byte, 1);
    }
    // Some results are known only here: whether blanks are trailing, whether "*#" stands alone,
    // and whether a sequence was cut short, as in "ab" with an unfinished "\x1B[31". The sink must
    // not be read before this call.
    finish_line(maker);
    return collect.made;
}

// A word with no place to break in it, so the wrap has to cut it by its bytes: x(100) becomes
// x(79) and x(21).
std::string x(std::size_t count) { return std::string(count, 'x'); }
std::string blanks(std::size_t count) { return std::string(count, ' '); }

// count Chinese ideographs (中) of three bytes and two columns each.
std::string zh(std::size_t count)
{
    // Room in a line is counted in bytes and tab stops in columns, and this text tells the two
    // apart. zh(27) is 81 bytes but 54 columns, and it is still broken, after zh(26) with its 78
    // bytes, because 81 is more than 79.
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += "\xE4\xB8\xAD";
    }
    return text;
}

// Three bytes, as many as an ideograph takes, so zh(26) with this after it is 81 bytes. The break
// may not come before the stop, so it moves back by one ideograph: zh(25), then zh(1) with the
// stop.
const std::string FULL_STOP = "\xE3\x80\x82";      // 。
const std::string OPENING_TITLE = "\xE3\x80\x8A";  // 《
// Two bytes and one column. It offers no break as a blank does, but a line of nothing else still
// counts as showing nothing.
const std::string NBSP = "\xC2\xA0";

// count words "café" between blanks.
std::string cafes(std::size_t count)
{
    // A word is five bytes and its blank one, so n words take 6n - 1 bytes: 13 take 77 and 14
    // would take 83. That is why cafes(16) is expected as 13 words and 3. The text starts with a
    // word, so a count of zero gives one word too.
    std::string text = "caf\xC3\xA9";
    for (std::size_t i = 1; i < count; ++i) {
        text += " caf\xC3\xA9";
    }
    return text;
}

std::string e_acutes(std::size_t count)
{
    // Two bytes each, so an odd limit cannot be filled exactly: 39 take 78 bytes, and a fortieth
    // would need 80. The cut has to stay between characters and leave byte 79 unused, which makes
    // 39 and 11 of 50.
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += "\xC3\xA9";
    }
    return text;
}

std::string nbsps(std::size_t count)
{
    // Forty of them are 80 bytes, one more than a line holds. In the case that uses forty, 39 with
    // their 78 bytes go as an indent that leaves no room, and the last one stays before the x.
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += NBSP;
    }
    return text;
}
const std::string TITLE =
    "\xE9\xA2\x98\xE7\x9B\xAE:\xE3\x80\x8A\xE5\xA1\x9E\xE4\xB8\x8A\xE3\x80\x8B";  // 题目:《塞上》

// One row of the main table. The name becomes part of the test's name, so it must be unique in the
// table and made of letters, digits and underscores.
struct LineCase {
    const char* name;
    // A hex escape in a literal takes in each hex digit after it, so "\x01" before an "a" is
    // written as two literals side by side. A literal with a zero byte needs the s suffix, since a
    // string made from a plain pointer would end at that byte.
    std::string input;
    // A line that shows nothing is expected as one empty string, not as an empty vector. A made
    // line holds at most 79 bytes; blanks at a break belong to neither side; a continuation
    // repeats the indent of its line if its first word fits behind it. With blanks(8), "a " and
    // x(75), the second line would need 8 + 75 = 83 bytes, so the indent is dropped and the word
    // stands at the margin with 75.
    std::vector<std::string> lines;
    // A kind of warning is expected once for a line however often its cause occurs: three dropped
    // control bytes give one ControlByteDropped. Different kinds are listed side by side, in the
    // order in which they are reported.
    std::vector<LineWarning> warnings;
};

// Shows a row by its name, since the input may hold bytes that do not print.
void PrintTo(const LineCase& test_case, std::ostream* os) { *os << test_case.name; }

class MadeLine : public testing::TestWithParam<LineCase> {};

TEST_P(MadeLine, ShowsAsWrittenInLinesBelow80Bytes)
{
    // Both ways are held against the same expectation and not against each other, so a failure
    // tells which of the two went wrong, and an error they share is found as well.
    const Made expected{GetParam().lines, GetParam().warnings};
    EXPECT_EQ(made_whole(GetParam().input), expected);
    EXPECT_EQ(made_byte_by_byte(GetParam().input), expected);
}

// At the start of a made line this gets a blank before it, and that blank takes a byte of the
// room. The word, a blank and x(75) are 79 bytes and would fit, but guarded they are 80, so the
// line breaks at the blank into " *#*" and x(75). The guard is needed for a continuation as well
// as for the first line, since a wrap can bring the word to a line start.
const std::string DELIMITER_WORD = "*#*";

// Tabs go by columns: "café" is five bytes but four columns, so a tab after it writes four blanks
// to reach column 8. A backspace moves back without erasing, so what is not written over stays:
// "xy", two backspaces and "€" give "€y". A colour waits for the next text, so one that changes
// among blanks gives a single code in front of the text. A code takes two bytes of the room and is
// given again after a break: red x(78) would be 80 bytes, and becomes a code with x(77), then a
// code with "x".
INSTANTIATE_TEST_SUITE_P(
    Cases, MadeLine,
    testing::Values(
        LineCase{"plain_line_as_it_is", "Hello, world.", {"Hello, world."}, {}},
        LineCase{"high_bytes_as_they_are", "caf\xC3\xA9 \xE9\xFF", {"caf\xC3\xA9 \xE9\xFF"}, {}},
        LineCase{"trailing_blanks_go", "end.   ", {"end."}, {}},
        LineCase{"empty_line_stays_one_line", "", {""}, {}},
        LineCase{"blanks_alone_show_nothing", "  \t  ", {""}, {}},
        LineCase{"leading_blanks_stay", "   indented", {"   indented"}, {}},
        LineCase{"tab_to_the_next_multiple_of_8", "a\tb\tc", {"a       b       c"}, {}},
        LineCase{"tab_at_a_stop_moves_a_whole_stop", "12345678\tx", {"12345678        x"}, {}},
        LineCase{"tab_counts_a_utf8_character_as_one_column", "caf\xC3\xA9\tx", {"caf\xC3\xA9    x"}, {}},
        LineCase{"tab_counts_a_lone_high_byte_as_one_column", "caf\xE9\tx", {"caf\xE9    x"}, {}},
        LineCase{"trailing_tab_goes", "a\t", {"a"}, {}},
        LineCase{"tab_after_blanks_of_a_line_with_a_control",
                 "\x01"
                 "a b\tx",
                 {"a b     x"},
                 {ControlByteDropped}},
        LineCase{"tabs_that_fill_79_columns", x(71) + "\tabcdefg", {x(71) + blanks(1) + "abcdefg"}, {}},
        LineCase{"tabs_that_reach_column_80_wrap", x(71) + "\tabcdefgh", {x(71), "abcdefgh"}, {}},
        LineCase{"tab_after_a_delimiter_is_guarded", "*#*\tx", {" *#*     x"}, {BlankPutBeforeDelimiter}},
        LineCase{"tab_after_star_hash_goes", "*#\t", {"*#"}, {StarHashAlone}},
        LineCase{"overstrike_keeps_the_last_character", "_\bX", {"X"}, {}},
        LineCase{"overstrike_of_an_accent", "fl'\bechettes", {"flechettes"}, {}},
        LineCase{"two_backspaces_step_back_two_columns", "*__\b\bUN*", {"*UN*"}, {}},
        LineCase{"backspace_at_the_start_stays_there", "\b\bab", {"ab"}, {}},
        LineCase{"tab_after_backspaces_keeps_what_it_passes", "abcdefgh\b\b\b\tX", {"abcdefghX"}, {}},
        LineCase{"ascii_over_a_utf8_character", "\xC3\xA9\bx", {"x"}, {}},
        LineCase{"utf8_character_over_ascii", "xy\b\b\xE2\x82\xAC", {"\xE2\x82\xACy"}, {}},
        // The 0x82 of a character cut short is a C1 control.
        LineCase{"line_end_ends_a_utf8_character", "a\xE2\x82", {"a\xE2"}, {ControlByteDropped}},
        LineCase{"backspace_ends_a_utf8_character", "\xE2\x82\b\xAC", {"\xAC"}, {ControlByteDropped}},
        LineCase{"blank_written_last_is_trailing", "ab\b ", {"a"}, {}},
        LineCase{"control_bytes_dropped_with_one_warning",
                 "a\x01"
                 "b\x1F"
                 "c\x7F",
                 {"abc"},
                 {ControlByteDropped}},
        LineCase{"stray_cr_dropped", "a\rb", {"ab"}, {ControlByteDropped}},
        LineCase{"nul_dropped", "a\0b"s, {"ab"}, {ControlByteDropped}},
        LineCase{"mark_dropped", "a\x1A", {"a"}, {ControlByteDropped}},
        // Printable ASCII is found eight bytes at a time: a control among them.
        LineCase{"delete_among_eight_printable_bytes_dropped",
                 "abcdefg\x7Fhijklmnop",
                 {"abcdefghijklmnop"},
                 {ControlByteDropped}},
        LineCase{"control_in_the_second_eight_dropped",
                 "abcdefghi\x1Fjklmnop",
                 {"abcdefghijklmnop"},
                 {ControlByteDropped}},
        LineCase{"line_of_79_stays", x(79), {x(79)}, {}},
        LineCase{"line_of_80_broken_at_its_last_blank",
                 x(30) + " " + x(9) + " " + x(39),
                 {x(30) + " " + x(9), x(39)},
                 {}},
        LineCase{"break_after_a_one_byte_word", "a " + x(100), {"a", x(79), x(21)}, {}},
        LineCase{"blanks_at_the_break_go", x(40) + "   " + x(39), {x(40), x(39)}, {}},
        LineCase{"blank_after_byte_79_breaks_there", x(79) + " y", {x(79), "y"}, {}},
        LineCase{"trailing_blanks_make_no_wrap", x(79) + "     ", {x(79)}, {}},
        LineCase{"word_longer_than_the_room_cut_at_79", x(100), {x(79), x(21)}, {}},
        LineCase{"cut_before_a_utf8_character_that_does_not_fit",
                 x(78) + "\xC3\xA9" + "abc",
                 {x(78), "\xC3\xA9" + "abc"s},
                 {}},
        LineCase{"cut_before_a_four_byte_character",
                 x(76) + "\xF0\x9F\x98\x80" + "y",
                 {x(76), "\xF0\x9F\x98\x80" + "y"s},
                 {}},
        LineCase{"continuation_indented_like_its_line",
                 blanks(4) + x(50) + " " + x(30),
                 {blanks(4) + x(50), blanks(4) + x(30)},
                 {}},
        LineCase{"every_continuation_indented",
                 blanks(2) + x(70) + " " + x(70) + " " + x(70),
                 {blanks(2) + x(70), blanks(2) + x(70), blanks(2) + x(70)},
                 {}},
        LineCase{"continuation_at_the_margin_when_its_word_does_not_fit",
                 blanks(8) + "a " + x(75),
                 {blanks(8) + "a", x(75)},
                 {}},
        LineCase{"indent_goes_when_the_word_grows_too_long",
                 blanks(8) + x(75) + " " + x(72) + "yyy",
                 {blanks(8) + x(71), blanks(8) + "xxxx", x(72) + "yyy"},
                 {}},
        LineCase{"continuation_word_longer_than_the_room_cut_once_its_indent_goes",
                 blanks(8) + "a " + x(100),
                 {blanks(8) + "a", x(79), blanks(8) + x(21)},
                 {}},
        LineCase{"continuation_after_a_dropped_indent_begins_at_the_margin",
                 blanks(70) + "a " + x(10) + " " + std::string(75, 'y'),
                 {blanks(70) + "a", x(10), std::string(75, 'y')},
                 {}},
        LineCase{"continuation_that_begins_with_a_high_byte",
                 x(70) + " \xC3\xA9" + x(10),
                 {x(70), "\xC3\xA9" + x(10)},
                 {}},
        LineCase{"indented_word_longer_than_the_room_cut",
                 blanks(3) + x(90),
                 {blanks(3) + x(76), blanks(3) + x(14)},
                 {}},
        LineCase{"leading_blanks_that_leave_no_room_go", blanks(100) + "x", {"x"}, {}},
        LineCase{"tabs_beyond_the_line_leave_text_at_the_margin", std::string(10, '\t') + "x", {"x"}, {}},
        LineCase{"delimiter_gets_a_blank_before_it", "*#* hello", {" *#* hello"}, {BlankPutBeforeDelimiter}},
        LineCase{"delimiter_alone_gets_a_blank", "*#*", {" *#*"}, {BlankPutBeforeDelimiter}},
        LineCase{
            "delimiter_made_by_an_overstrike_gets_a_blank", "*#x\b*", {" *#*"}, {BlankPutBeforeDelimiter}},
        LineCase{"guarded_line_of_79_is_wrapped",
                 DELIMITER_WORD + " " + x(75),
                 {" *#*", x(75)},
                 {BlankPutBeforeDelimiter}},
        LineCase{"guarded_word_of_79_is_cut",
                 DELIMITER_WORD + x(76),
                 {" *#*" + x(75), "x"},
                 {BlankPutBeforeDelimiter}},
        LineCase{"continuation_that_begins_a_delimiter_is_guarded",
                 x(70) + " " + DELIMITER_WORD + x(10),
                 {x(70), " *#*" + x(10)},
                 {BlankPutBeforeDelimiter}},
        LineCase{"cut_that_leaves_a_delimiter_is_guarded",
                 x(79) + DELIMITER_WORD + "z",
                 {x(79), " *#*z"},
                 {BlankPutBeforeDelimiter}},
        LineCase{"dropped_indent_that_leaves_a_delimiter_is_guarded",
                 blanks(8) + "a " + DELIMITER_WORD + x(75),
                 {blanks(8) + "a", " *#*" + x(75)},
                 {BlankPutBeforeDelimiter}},
        LineCase{"dropped_indent_before_a_wide_character_is_guarded",
                 " a " + DELIMITER_WORD + x(75) + "\xC3\xA9",
                 {" a", " *#*" + x(75), " \xC3\xA9"},
                 {BlankPutBeforeDelimiter}},
        LineCase{"blanks_before_a_delimiter_warned", "  *#* x", {"  *#* x"}, {BlanksBeforeDelimiter}},
        LineCase{"indented_continuation_with_a_delimiter_warned",
                 blanks(4) + x(74) + " " + DELIMITER_WORD + "q",
                 {blanks(4) + x(74), blanks(4) + "*#*q"},
                 {BlanksBeforeDelimiter}},
        LineCase{"star_hash_alone_warned", "*#", {"*#"}, {StarHashAlone}},
        LineCase{"star_hash_with_trailing_blanks_warned", "*#\t ", {"*#"}, {StarHashAlone}},
        LineCase{"star_hash_with_more_is_fine", "*#x", {"*#x"}, {}},
        LineCase{"star_with_more_is_fine", "*x", {"*x"}, {}},
        LineCase{"high_byte_before_a_delimiter_is_no_blank", "\xC3\xA9*#*", {"\xC3\xA9*#*"}, {}},
        LineCase{"star_hash_star_later_is_fine", "x*#*", {"x*#*"}, {}},
        // Terminal controls: a colour becomes a colour code, the rest goes.
        LineCase{"colour_sequence_becomes_a_code",
                 "a\x1B[31mred\x1B[0m b",
                 {"a" + code('4') + "red " + code('2') + "b"},
                 {}},
        LineCase{"green_is_the_colour_of_the_line", "\x1B[32mx\x1B[m", {"x"}, {}},
        LineCase{"eight_bit_colour_sequence",
                 "a\x9B"
                 "35mb",
                 {"a" + code('5') + "b"},
                 {}},
        LineCase{"colour_of_blanks_waits_for_text", "\x1B[36m  \x1B[31mx", {"  " + code('4') + "x"}, {}},
        LineCase{"other_sequences_dropped_whole_with_one_warning",
                 "a\x1B[2Jb\x1B[Hc\x1B]0;title\x07"
                 "d\x1B(Be\x1B[?25m",
                 {"abcde"},
                 {ControlSequenceDropped}},
        LineCase{"sequence_and_control_byte_warn_each",
                 "\x1B[Ka\x01",
                 {"a"},
                 {ControlSequenceDropped, ControlByteDropped}},
        LineCase{"sequence_cut_short_by_the_line_end", "ab\x1B[31", {"ab"}, {ControlSequenceDropped}},
        LineCase{"colour_at_the_line_end_changes_no_byte", "ab\x1B[31m", {"ab"}, {}},
        LineCase{
            "long_string_dropped_whole", "a\x1B]8;;" + x(200) + "\x1B\\b", {"ab"}, {ControlSequenceDropped}},
        LineCase{"long_colour_sequence_dropped",
                 "a\x1B[" + run_of(100, ';') + "31mb",
                 {"ab"},
                 {ControlSequenceDropped}},
        // A sequence that ends where what is held of it ends, and one far
        // longer: each ends at the parameter after its intermediates.
        LineCase{"sequence_that_ends_at_the_last_byte_held",
                 "\x1B[" + run_of(60, '1') + "#1ab",
                 {"ab"},
                 {ControlSequenceDropped}},
        LineCase{"long_sequence_that_ends_after_its_intermediates",
                 "\x1B[" + run_of(70, '1') + run_of(50, '#') + "1ab",
                 {"ab"},
                 {ControlSequenceDropped}},
        LineCase{"long_string_of_characters_ends_at_its_st",
                 "\x1B]0;" + zh(40) + "\x1B\\ab",
                 {"ab"},
                 {ControlSequenceDropped}},
        LineCase{
            "mark_of_a_colour_code_is_a_control_byte", "a" + code('4') + "b", {"a4b"}, {ControlByteDropped}},
        LineCase{"lone_c1_byte_dropped",
                 "a\x85"
                 "b\x99",
                 {"ab"},
                 {ControlByteDropped}},
        LineCase{"c1_byte_after_an_invalid_lead_dropped", "\xC0\x80", {"\xC0"}, {ControlByteDropped}},
        // U+0080..U+009F in UTF-8 go as the C1 bytes of their value go.
        LineCase{"c1_controls_in_utf8_dropped",
                 "a\xC2\x85"
                 "b\xC2\x80\xC2\x9C"
                 "c",
                 {"abc"},
                 {ControlByteDropped}},
        LineCase{"csi_in_utf8_dropped_with_its_sequence",
                 "a\xC2\x9B"
                 "2Jb",
                 {"ab"},
                 {ControlSequenceDropped}},
        LineCase{"colour_sequence_in_utf8",
                 "a\xC2\x9B"
                 "35mb",
                 {"a" + code('5') + "b"},
                 {}},
        LineCase{"highest_c1_in_utf8_begins_a_string",
                 "a\xC2\x9F"
                 "x\x07"
                 "b",
                 {"ab"},
                 {ControlSequenceDropped}},
        LineCase{"string_in_utf8_dropped_whole",
                 "a\xC2\x9D"
                 "0;title\xC2\x9C"
                 "b",
                 {"ab"},
                 {ControlSequenceDropped}},
        LineCase{"long_string_in_utf8_dropped_whole",
                 "a\xC2\x9D"
                 "8;;" +
                     x(200) + "\xC2\x9C" + "b",
                 {"ab"},
                 {ControlSequenceDropped}},
        LineCase{"long_colour_sequence_in_utf8_dropped",
                 "a\xC2\x9B" + run_of(100, ';') + "31mb",
                 {"ab"},
                 {ControlSequenceDropped}},
        LineCase{"c1_lead_before_text_is_text", "\xC2\xBFs\xC2", {"\xC2\xBFs\xC2"}, {}},
        LineCase{"blanks_before_a_no_break_space_show_nothing", "  " + NBSP, {""}, {}},
        LineCase{"sequence_broken_by_a_character_takes_it_whole",
                 "a\x1B[\xE4\xB8\xAD"
                 "b",
                 {"ab"},
                 {ControlSequenceDropped}},
        LineCase{"accented_words_wrap_at_blanks", cafes(16), {cafes(13), cafes(3)}, {}},
        LineCase{"accented_word_longer_than_the_room_cut_between_characters",
                 e_acutes(50),
                 {e_acutes(39), e_acutes(11)},
                 {}},
        LineCase{"a_grave_is_no_no_break_space", "\xC3\xA0", {"\xC3\xA0"}, {}},
        LineCase{"colour_code_fits_in_the_last_bytes", x(76) + "\x1B[31my", {x(76) + code('4') + "y"}, {}},
        LineCase{"no_break_after_a_no_break_space_before_an_ideograph",
                 "a " + x(73) + NBSP + zh(1),
                 {"a", x(73) + NBSP + zh(1)},
                 {}},
        // The sequence ends at the lead of a character cut short; its other
        // bytes are read again: two C1 controls, then text.
        LineCase{"bytes_after_a_sequence_read_again_in_order",
                 "\x1B[\xF1\x85\x85"
                 "AB",
                 {"AB"},
                 {ControlSequenceDropped, ControlByteDropped}},
        LineCase{"lone_byte_a0_is_no_no_break_space", "\xA0", {"\xA0"}, {}},
        // Stray bytes that a dropped control or an overstrike brings together
        // must not read as a character; those that only begin one stay.
        LineCase{"stray_bytes_kept_apart_by_a_control",
                 "\xC2\x01\xA0",
                 {"\xC2"},
                 {ControlByteDropped, StrayByteDropped}},
        LineCase{"stray_bytes_of_a_character_of_three",
                 "\xE4\x01\xB8\x01\xAD!",
                 {"\xE4\xB8!"},
                 {ControlByteDropped, StrayByteDropped}},
        LineCase{"stray_byte_written_next_to_another", "\xC2x\b\xA0", {"\xC2"}, {StrayByteDropped}},
        LineCase{"stray_bytes_that_begin_a_character_stay",
                 "\xF0\x01\xA0\x01\xBFx",
                 {"\xF0\xA0\xBFx"},
                 {ControlByteDropped}},
        LineCase{"continuation_bytes_of_utf8_kept_c1_in_utf8_dropped",
                 "\xE2\x80\x85\xC2\x85",
                 {"\xE2\x80\x85"},
                 {ControlByteDropped}},
        LineCase{"code_counts_two_bytes", "\x1B[31m" + x(78), {code('4') + x(77), code('4') + "x"}, {}},
        LineCase{"colour_given_again_after_a_break",
                 "\x1B[31m" + x(40) + " " + x(50),
                 {code('4') + x(40), code('4') + x(50)},
                 {}},
        LineCase{"colour_changed_at_the_break_given_once",
                 x(40) + " \x1B[35m" + x(50),
                 {x(40), code('5') + x(50)},
                 {}},
        LineCase{"colour_back_to_green_at_the_break_needs_no_code",
                 "\x1B[31m" + x(40) + "\x1B[m " + x(50),
                 {code('4') + x(40), x(50)},
                 {}},
        // The wrap of every script.
        LineCase{"break_between_ideographs", zh(27), {zh(26), zh(1)}, {}},
        LineCase{"ideographs_fill_the_line_after_a_blank", "ab " + zh(30), {"ab " + zh(25), zh(5)}, {}},
        LineCase{"no_break_before_closing_punctuation", zh(26) + FULL_STOP, {zh(25), zh(1) + FULL_STOP}, {}},
        LineCase{"no_break_after_opening_punctuation",
                 zh(25) + OPENING_TITLE + zh(2),
                 {zh(25), OPENING_TITLE + zh(2)},
                 {}},
        LineCase{"no_break_at_blanks_before_closing_punctuation",
                 "ab " + x(74) + " " + FULL_STOP,
                 {"ab", x(74) + " " + FULL_STOP},
                 {}},
        LineCase{
            "no_break_at_blanks_before_an_exclamation_mark", "ab " + x(75) + " !", {"ab", x(75) + " !"}, {}},
        LineCase{"no_break_at_blanks_after_opening_punctuation", "ab ( " + x(76), {"ab", "( " + x(76)}, {}},
        LineCase{
            "no_break_before_a_non_starter", zh(26) + "\xE3\x83\xBC", {zh(25), zh(1) + "\xE3\x83\xBC"}, {}},
        LineCase{"no_break_between_letters_and_digits",
                 "a " + x(70) + "123456789",
                 {"a", x(70) + "123456789"},
                 {}},
        LineCase{"break_after_an_ideograph_before_letters", zh(25) + "abcdef", {zh(25), "abcdef"}, {}},
        LineCase{"break_after_an_ideograph_before_a_word_that_fits",
                 zh(22) + "abcdefghijk" + FULL_STOP,
                 {zh(22), "abcdefghijk" + FULL_STOP},
                 {}},
        LineCase{"no_break_at_a_no_break_space",
                 x(70) + "\xC2\xA0" + x(10),
                 {x(70) + "\xC2\xA0" + x(7), x(3)},
                 {}},
        LineCase{"no_break_after_an_indent_of_no_break_spaces",
                 NBSP + NBSP + " " + x(78),
                 {NBSP + NBSP + " " + x(74), x(4)},
                 {}},
        LineCase{
            "no_break_spaces_and_blanks_alone_show_nothing", NBSP + " \xE2\x80\xAF\xE2\x80\x87", {""}, {}},
        LineCase{"indent_of_no_break_spaces_before_ideographs",
                 NBSP + " " + zh(27),
                 {NBSP + " " + zh(25), zh(2)},
                 {}},
        LineCase{"no_break_spaces_that_leave_no_room_go", nbsps(40) + "x", {NBSP + "x"}, {}},
        LineCase{"no_break_space_alone_after_a_break_goes", x(78) + " " + NBSP, {x(78)}, {}},
        // E0 9F would begin an overlong form: E0 is a byte alone, and 9F the
        // 8-bit APC, a string up to its BEL.
        LineCase{"overlong_of_three_bytes_is_no_character",
                 "\xE0\x9F\xBF\x07x",
                 {"\xE0x"},
                 {ControlSequenceDropped}},
        LineCase{
            "tab_after_wide_characters_counts_their_columns", zh(2) + "\tx", {zh(2) + blanks(4) + "x"}, {}},
        LineCase{"tab_after_a_combining_mark", "e\xCC\x81\tx", {"e\xCC\x81" + blanks(7) + "x"}, {}},
        LineCase{"colour_code_of_a_title", "\x1B[32m" + TITLE + "\x1B[m", {TITLE}, {}},
        LineCase{"colour_of_an_author",
                 "\x1B[31m" + zh(2) + "\x1B[m" + FULL_STOP,
                 {code('4') + zh(2) + code('2') + FULL_STOP},
                 {}}),
    [](const testing::TestParamInfo<LineCase>& param_info) { return std::string(param_info.param.name); });

struct CharacterCase {
    const char* name;
    // The expected line repeats these bytes with no warning, so none of them may be a control.
    // Outside a valid character, a byte from 0x80 to 0x9F would be dropped as one; the rows for
    // stray, overlong and surrogate bytes therefore use bytes from 0xA0 up. "\xED\xBF\xBF" would
    // be U+DFFF, which UTF-8 does not allow, so it counts as three bytes alone.
    std::string bytes;
    std::size_t columns;  // the characters they make
};

void PrintTo(const CharacterCase& test_case, std::ostream* os) { *os << test_case.name; }

class Characters : public testing::TestWithParam<CharacterCase> {};

// A tab after the bytes moves to column 8: the blanks it writes tell the
// columns that the bytes take.
TEST_P(Characters, TakeAColumnEach)
{
    const std::string line = GetParam().bytes + "\tx";
    // An ideograph takes two columns, so six blanks are left to column 8. The columns of a row
    // must stay below TAB_STOP: at exactly 8 the tab would move a whole stop while this formula
    // gives no blank, and above 8 the unsigned difference would wrap round to a huge count. No
    // warning is expected.
    const Made expected{{GetParam().bytes + blanks(TAB_STOP - GetParam().columns) + "x"}, {}};
    EXPECT_EQ(made_whole(line), expected);
    EXPECT_EQ(made_byte_by_byte(line), expected);
}

// A character is a valid UTF-8 character, or a byte alone; it takes the
// columns a terminal gives it.
INSTANTIATE_TEST_SUITE_P(
    Cases, Characters,
    testing::Values(CharacterCase{"ascii", "abcde", 5}, CharacterCase{"two_bytes", "\xC3\xA9", 1},
                    CharacterCase{"wide", "\xE4\xB8\xAD", 2}, CharacterCase{"fullwidth", "\xEF\xBC\xA1", 2},
                    CharacterCase{"wide_of_four_bytes", "\xF0\x9F\x98\x80", 2},
                    CharacterCase{"combining_mark", "e\xCC\x81", 1},
                    CharacterCase{"combining_mark_of_three_bytes", "a\xE2\x83\x97", 1},
                    CharacterCase{"bytes_that_lead_nothing", "\xA0\xBF\xC0\xC1\xF5\xFF", 6},
                    CharacterCase{"lead_cut_by_ascii",
                                  "\xE4\xB8"
                                  "a",
                                  3},
                    CharacterCase{"overlong", "\xC0\xAF", 2}, CharacterCase{"surrogate", "\xED\xBF\xBF", 3},
                    CharacterCase{"past_the_last_code_point", "\xF4\xA0\xA0\xA0", 4},
                    CharacterCase{"last_code_point", "\xF4\x8F\xBF\xBF", 1},
                    CharacterCase{"lead_after_a_lead_begins_a_character", "\xC3\xE2\x82\xAC", 2},
                    CharacterCase{"blank_ends_a_character", "\xE2 \xA0", 3}),
    CaseName{});

// One code point with the traits it must have. These decide the wrap and the tab stops: the class
// tells where a break may come, the width how many columns are taken.
struct TraitsCase {
    const char* name;
    std::uint32_t code_point;
    // The classes show in the cases of the wrap: a closing character stays with what is before it,
    // an opening one with what follows, glue allows no break on either side, and ideographs may be
    // parted from each other.
    BreakClass break_class;
    unsigned char width;
};

void PrintTo(const TraitsCase& test_case, std::ostream* os) { *os << test_case.name; }

// The suite made from this fixture runs under the prefix Cases/, so the plain TEST further down
// with the same suite name is a separate suite and does not use the fixture.
class TraitsOfCharacters : public testing::TestWithParam<TraitsCase> {};

TEST_P(TraitsOfCharacters, AreThoseOfTheUnicodeData)
{
    const CharacterTraits traits = traits_of(GetParam().code_point);
    EXPECT_EQ(traits.break_class, GetParam().break_class);
    EXPECT_EQ(traits.width, GetParam().width);
}

// The rows lie on both sides of the end of the plane: 0xFFFF is its last code point and 0x10000
// the first past it. 0x110000 is one more than the highest code point there is, and must still get
// an answer, that of a plain letter with a width of 1.
INSTANTIATE_TEST_SUITE_P(Cases, TraitsOfCharacters,
                         testing::Values(TraitsCase{"letter", 0x41, BreakAlphabetic, 1},
                                         TraitsCase{"opening_parenthesis", 0x28, BreakOpening, 1},
                                         TraitsCase{"exclamation_mark", 0x21, BreakClosing, 1},
                                         TraitsCase{"hyphen", 0x2D, BreakNonStarter, 1},
                                         TraitsCase{"no_break_space", 0xA0, BreakGlue, 1},
                                         TraitsCase{"combining_acute", 0x301, BreakCombining, 0},
                                         TraitsCase{"ideograph", 0x4E2D, BreakIdeographic, 2},
                                         TraitsCase{"ideographic_full_stop", 0x3002, BreakClosing, 2},
                                         TraitsCase{"left_corner_bracket", 0x300C, BreakOpening, 2},
                                         TraitsCase{"fullwidth_exclamation_mark", 0xFF01, BreakClosing, 2},
                                         TraitsCase{"hangul_syllable", 0xAC00, BreakIdeographic, 2},
                                         TraitsCase{"last_of_the_plane", 0xFFFF, BreakAlphabetic, 1},
                                         TraitsCase{"first_past_the_plane", 0x10000, BreakAlphabetic, 1},
                                         TraitsCase{"emoji_past_the_plane", 0x1F600, BreakIdeographic, 2},
                                         TraitsCase{"ideograph_past_the_plane", 0x20000, BreakIdeographic, 2},
                                         TraitsCase{"past_the_last_code_point", 0x110000, BreakAlphabetic,
                                                    1}),
                         CaseName{});

// The plane's table and the ranges are two forms of one data: every
// character of the plane has the traits its ranges give.
TEST(TraitsOfCharacters, OfThePlaneAreThoseOfTheRanges)
{
    // What no range covers is alphabetic and one column wide, so the ranges need to list only what
    // differs from that.
    std::vector<CharacterTraits> expected(PLANE_SIZE, CharacterTraits{BreakAlphabetic, 1});
    // The loop ends at the first range that begins past the plane, so the ranges must be in
    // ascending order; one out of place after that point would not be looked at. The count is
    // tested before the range is read.
    for (std::size_t i = 0; i < BREAK_CLASS_RANGES_COUNT && BREAK_CLASS_RANGES[i].first < PLANE_SIZE; ++i) {
        // A range may begin in the plane and end past it. The second condition cuts it at the
        // plane's end, which keeps the index inside the vector.
        for (std::uint32_t c = BREAK_CLASS_RANGES[i].first; c <= BREAK_CLASS_RANGES[i].last && c < PLANE_SIZE;
             ++c) {
            expected[c].break_class = static_cast<BreakClass>(BREAK_CLASS_RANGES[i].value);
        }
    }
    // Widths are a list of their own with other bounds than the break classes. A character that is
    // in one list and not in the other keeps the default for the trait that is missing.
    for (std::size_t i = 0; i < WIDTH_RANGES_COUNT && WIDTH_RANGES[i].first < PLANE_SIZE; ++i) {
        for (std::uint32_t c = WIDTH_RANGES[i].first; c <= WIDTH_RANGES[i].last && c < PLANE_SIZE; ++c) {
            expected[c].width = WIDTH_RANGES[i].value;
        }
    }
    // ASSERT leaves the test at the first character that differs. One wrong range could otherwise
    // report a failure for each of its characters. The code point is printed in hex, as the ranges
    // are best looked up.
    for (std::uint32_t c = 0; c < PLANE_SIZE; ++c) {
        ASSERT_EQ(traits_of(c).break_class, expected[c].break_class) << std::hex << c;
        ASSERT_EQ(traits_of(c).width, expected[c].width) << std::hex << c;
    }
}

// The pieces of 79 bytes and the rest of a line without blanks, as the wrap
// must cut it.
std::vector<std::string> cut_in_79s(const std::string& line)
{
    // Steps through the line by MADE_LINE_LIMIT; substr shortens the last piece to what is left.
    // It stands for the wrap only where the text is single-byte characters with no place to break
    // before the limit. An empty line gives no piece here, while the maker gives one empty line
    // for it.
    std::vector<std::string> pieces;
    for (std::size_t at = 0; at < line.size(); at += MADE_LINE_LIMIT) {
        pieces.push_back(line.substr(at, MADE_LINE_LIMIT));
    }
    return pieces;
}

TEST(MadeLongLine, WrapsWordsPastTheHeldCharacters)
{
    // Ten thousand bytes in one line, with a place to break after each word.
    std::string line;
    for (int word = 0; word < 2000; ++word) {
        line += "abcd ";
    }
    // Sixteen words of four letters and their blanks fill 79 bytes.
    std::string sixteen_words = "abcd";
    for (int word = 1; word < 16; ++word) {
        sixteen_words += " abcd";
    }
    // Sixteen words with 15 blanks are 16 * 4 + 15 = 79 bytes, and the blank after them goes at
    // the break. 2000 words make 2000 / 16 = 125 such lines with none left over, and the blank at
    // the very end goes as a trailing one.
    EXPECT_EQ(made_byte_by_byte(line), (Made{std::vector<std::string>(125, sixteen_words), {}}));
}

TEST(MadeLongLine, OverstrikesWithinReachPastTheHeldCharacters)
{
    // A hundred backspaces from column 5000 lead to column 4900, and the y's replace the last
    // hundred x's. The length stays 5000 bytes, which is 63 full lines and one of 23. The hundred
    // must not exceed OVERSTRIKE_REACH, the part that is kept back for writing over when the rest
    // is passed on.
    const std::string line = x(5000) + std::string(100, '\b') + std::string(100, 'y');
    EXPECT_EQ(made_byte_by_byte(line), (Made{cut_in_79s(x(4900) + std::string(100, 'y')), {}}));
}

TEST(MadeLongLine, BackspaceStopsWhereTheHeldCharactersBegin)
{
    // The line fills the held characters and one more: the first half is
    // passed on, and a backspace reaches back no further.
    const std::string line = x(HELD_CHARACTERS + 1) + std::string(HELD_CHARACTERS, '\b') + "Y";
    // Of the HELD_CHARACTERS + 1 characters this many are out of reach, so the Y replaces the one
    // right after them. With no such stop the backspaces would lead to column 1 and the Y would be
    // the second character of the line. The length does not change: passed, the Y, and
    // HELD_CHARACTERS - passed more.
    const std::size_t passed = HELD_CHARACTERS - OVERSTRIKE_REACH;
    EXPECT_EQ(made_byte_by_byte(line), (Made{cut_in_79s(x(passed) + "Y" + x(HELD_CHARACTERS - passed)), {}}));
}

TEST(MadeLongLine, TabStopsCountFromTheLineStartPastTheHeldCharacters)
{
    // The five blanks rest on HELD_CHARACTERS being a multiple of 8: three columns past a stop,
    // the next one is five away. The expectation also needs the blanks and the y to fall into one
    // piece, because blanks at a break would be dropped. Another value of HELD_CHARACTERS has to
    // meet both conditions.
    const std::string line = x(HELD_CHARACTERS + 3) + "\ty";
    EXPECT_EQ(made_byte_by_byte(line), (Made{cut_in_79s(x(HELD_CHARACTERS + 3) + blanks(5) + "y"), {}}));
}

TEST(MadeLongLine, ControlBytesOfOneLineWarnOnce)
{
    // The two control bytes lie twice HELD_CHARACTERS apart, so the first part of the line has
    // been passed on before the second one comes. That a warning was given must be remembered for
    // the line as a whole, not for what is held. The lines themselves are not compared here.
    const std::string line = "\x01" + x(HELD_CHARACTERS * 2) + "\x01";
    EXPECT_EQ(made_byte_by_byte(line).warnings, std::vector<LineWarning>{ControlByteDropped});
}

TEST(MadeLines, EachLineStartsAfresh)
{
    LineMaker maker{};
    Collect collect;
    // The tab comes at column 90 and leads to 96, so it writes six blanks, although the wrap has
    // put the text into a second line by then. The backspace at the end writes nothing, so the "b"
    // stays, but it leaves the maker in the middle of its text.
    const std::string first = "\x01" + x(90) + "\tab\b";
    // Tells whether the column starts from zero again: it must give eight blanks. The line has no
    // control byte, so a second warning would be one carried over from the first line.
    const std::string second = "\t*";
    make_line(maker, collect, first.data(), first.size());
    make_line(maker, collect, second.data(), second.size());
    EXPECT_EQ(collect.made, (Made{{x(79), x(11) + blanks(6) + "ab", blanks(8) + "*"}, {ControlByteDropped}}));
}

// The colour in force at a line's end is given again on the next line of the
// quote, and a quote begins in the line colour.
TEST(MadeLines, KeepTheColourToTheEndOfTheQuote)
{
    LineMaker maker{};
    start_quote(maker);
    Collect collect;
    // The empty line gets no code, since a code is given in front of text, and the colour still
    // reaches the line after it. In "  cd" the code comes behind the indent. The bold in the last
    // line changes nothing for magenta, so no code stands in its middle; the tab makes seven
    // blanks after the "a", as the colour code takes no column.
    for (const std::string& line : {"\x1B[35mab"s, "  cd"s, ""s, "a\x1B[1m\tb"s}) {
        make_line(maker, collect, line.data(), line.size());
    }
    // "ef" must come out without a code: the magenta ended with the quote, and the text is in the
    // line colour.
    start_quote(maker);
    make_line(maker, collect, "ef", 2);
    // The bold of the first quote is over too: blue is dark blue again.
    start_quote(maker);
    // Bold turns blue from digit 1 into digit 9, so the expected 1 shows that start_quote clears
    // the bold as well as the colour.
    const std::string blue = "\x1B[34mgh";
    make_line(maker, collect, blue.data(), blue.size());
    EXPECT_EQ(collect.made, (Made{{code('5') + "ab", "  " + code('5') + "cd", "", code('5') + "a       b",
                                   "ef", code('1') + "gh"},
                                  {}}));
}

// A row of sequences and the digit of the colour code they lead to together.
struct ColourCase {
    const char* name;
    std::vector<std::string> sequences;  // given in order, from the default colour
    char digit;
};

void PrintTo(const ColourCase& test_case, std::ostream* os) { *os << test_case.name; }

class ColourSequences : public testing::TestWithParam<ColourCase> {};

TEST_P(ColourSequences, GiveTheNearestColourCode)
{
    // The default: no foreground chosen and no bold, which gives the digit 2. It is made once
    // before the loop, because the sequences of a row build on each other.
    TerminalColour colour{0, false};
    for (const std::string& sequence : GetParam().sequences) {
        // The parser reads unsigned bytes; the 8-bit introducer 0x9B would be negative where char
        // is signed.
        const auto* bytes = reinterpret_cast<const unsigned char*>(sequence.data());
        // True means that the sequence has the form of a colour sequence, not that it changed the
        // colour: a background or an underline is accepted too and leaves the digit as it was.
        EXPECT_TRUE(apply_colour_sequence(colour, bytes, sequence.size()))
            << testing::PrintToString(sequence);
    }
    EXPECT_EQ(colour_digit(colour), GetParam().digit);
}

// Bold is kept apart from the foreground and counts only when the digit is worked out, so it may
// come before or after the blue, and red stays 4 with it. The parameters of an extended colour
// must be skipped as a group: in "48;2;31;32;33" a 33 read by itself would give yellow. 4294967327
// is 2^32 + 31, which would turn into red if it wrapped round in 32 bits, so a huge parameter must
// not be taken for a small one.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColourSequences,
    testing::Values(ColourCase{"none", {}, '2'}, ColourCase{"blue", {"\x1B[34m"}, '1'},
                    ColourCase{"green", {"\x1B[32m"}, '2'}, ColourCase{"bright_green", {"\x1B[92m"}, '2'},
                    ColourCase{"cyan", {"\x1B[36m"}, '3'}, ColourCase{"bright_cyan", {"\x1B[96m"}, '3'},
                    ColourCase{"red", {"\x1B[31m"}, '4'}, ColourCase{"bright_red", {"\x1B[91m"}, '4'},
                    ColourCase{"magenta", {"\x1B[35m"}, '5'}, ColourCase{"bright_magenta", {"\x1B[95m"}, '5'},
                    ColourCase{"yellow", {"\x1B[33m"}, '6'}, ColourCase{"bright_yellow", {"\x1B[93m"}, '6'},
                    ColourCase{"white", {"\x1B[37m"}, '7'}, ColourCase{"bright_white", {"\x1B[97m"}, '7'},
                    ColourCase{"black", {"\x1B[30m"}, '8'}, ColourCase{"grey", {"\x1B[90m"}, '8'},
                    ColourCase{"bright_blue", {"\x1B[94m"}, '9'},
                    ColourCase{"bold_blue", {"\x1B[1;34m"}, '9'},
                    ColourCase{"bold_then_blue", {"\x1B[1m", "\x1B[34m"}, '9'},
                    ColourCase{"bold_ended", {"\x1B[1;34m", "\x1B[22m"}, '1'},
                    ColourCase{"bold_red_is_red", {"\x1B[1;31m"}, '4'},
                    ColourCase{"reset", {"\x1B[31m", "\x1B[0m"}, '2'},
                    ColourCase{"reset_ends_the_bold", {"\x1B[1m", "\x1B[0m", "\x1B[34m"}, '1'},
                    ColourCase{"empty_reset", {"\x1B[31m", "\x1B[m"}, '2'},
                    ColourCase{"reset_among_others", {"\x1B[31;0m"}, '2'},
                    ColourCase{"default_foreground", {"\x1B[1;31m", "\x1B[39m"}, '2'},
                    ColourCase{"background_changes_nothing", {"\x1B[31m", "\x1B[42;4m"}, '4'},
                    ColourCase{"last_foreground_wins", {"\x1B[31;36m"}, '3'},
                    ColourCase{"indexed_colour_skipped", {"\x1B[38;5;34;35m"}, '5'},
                    ColourCase{"direct_colour_skipped", {"\x1B[48;2;31;32;33m"}, '2'},
                    ColourCase{"sub_parameters_skipped", {"\x1B[38:5:31m"}, '2'},
                    ColourCase{"sub_parameters_of_an_attribute", {"\x1B[3:1m"}, '2'},
                    ColourCase{"attributes_change_nothing", {"\x1B[31m", "\x1B[9;21;29m"}, '4'},
                    ColourCase{"eight_bit_introducer",
                               {"\x9B"
                                "33m"},
                               '6'},
                    ColourCase{"huge_parameter_means_nothing", {"\x1B[4294967327m"}, '2'}),
    CaseName{});

// The refused forms are a private parameter, another final byte, a blank among the parameters, a
// string introducer, no introducer, and a sequence that ends too early.
TEST(ColourSequences, OnlyOfParametersAndAnMAreColours)
{
    for (const std::string& sequence :
         {"\x1B[?25m"s, "\x1B[31n"s, "\x1B[3 1m"s, "\x1B]31m"s, "[31m"s, "\x1B["s}) {
        // Made anew for each sequence and unlike the default in both fields, so that a reset done
        // before the sequence is refused would show.
        TerminalColour colour{31, true};
        const auto* bytes = reinterpret_cast<const unsigned char*>(sequence.data());
        EXPECT_FALSE(apply_colour_sequence(colour, bytes, sequence.size()))
            << testing::PrintToString(sequence);
        // A refusal must leave the colour untouched. A parser that applied the 31 or the bold as
        // it read, and found the wrong final byte afterwards, would have to undo it.
        EXPECT_EQ(colour.foreground, 31);
        EXPECT_TRUE(colour.bold);
    }
}

// A line ends where its length says: a lead byte at its end takes no byte of
// what lies after it, and its trailing blanks end at its end.
TEST(MadeLines, TakeNothingFromPastTheirEnd)
{
    LineMaker maker{};
    Collect collect;
    const std::string tab_then_lead = "\t\xC3\xA9";
    // The length is 2 of 3 bytes: the tab and the lead 0xC3, without the 0xA9 that would make it a
    // character. The lead stands alone after eight blanks.
    make_line(maker, collect, tab_then_lead.data(), 2);
    const std::string long_word_then_lead = x(85) + "\xC3\xA9";
    // The length 86 takes the 85 letters and the lead. After the cut at 79, six letters and the
    // lead are left for the second line.
    make_line(maker, collect, long_word_then_lead.data(), 86);
    const std::string trailing_blank_then_text = "ab cd";
    // Three bytes are "ab" and a blank. The blank is trailing because the line ends there, though
    // text follows it in memory.
    make_line(maker, collect, trailing_blank_then_text.data(), 3);
    EXPECT_EQ(collect.made.lines, (std::vector<std::string>{blanks(8) + "\xC3", x(79), x(6) + "\xC3", "ab"}));
}

// Lines made one after another by one maker: what an earlier line left in
// it counts for nothing.
TEST(MadeLines, AreJudgedEachOnItsOwn)
{
    // One maker for the whole list and no start_quote between the lines, so nothing but the start
    // of each line clears what the one before has left.
    LineMaker maker{};
    Collect collect;
    const std::vector<std::string> lines{
        blanks(4) + x(50) + " " + x(30),  // ends in an indented continuation
        x(100),                           // no indent to drop
        "\x01 *#*",                       // a look-alike
        "\x01",                           // shows nothing
        "abc*\x01",                       // leaves a '*' after the next line's "*#"...
        " *#\x01",                        // ...which is no look-alike
        "x#\x01",                         // leaves a '#' after the next line's "*"
        "*\x01",
        "\x01\xE2",  // ends in a lead byte...
        "\x80\x01",  // ...that takes nothing of the next line: its 0x80 is a C1 control
    };
    // The order of the list matters: a line that leaves something is followed by one where it
    // would show. The indent of the first would put four blanks before the x(21) of the second,
    // and the '*' left at the end of "abc*" would complete the " *#" after it into a delimiter.
    for (const std::string& line : lines) {
        make_line(maker, collect, line.data(), line.size());
    }
    // Ten lines go in and twelve come out, as the first two are each broken in two. The empty
    // strings are lines that held nothing but control bytes.
    EXPECT_EQ(collect.made.lines,
              (std::vector<std::string>{blanks(4) + x(50), blanks(4) + x(30), x(79), x(21), " *#*", "",
                                        "abc*", " *#", "x#", "*", "\xE2", ""}));
    // The first two lines warn of nothing, and each of the other eight gives one
    // ControlByteDropped, the last one too although it drops both 0x80 and 0x01. The one
    // BlanksBeforeDelimiter belongs to " *#*"; a second would mean that leftovers were read as
    // part of a later line.
    EXPECT_EQ(collect.made.warnings,
              (std::vector<LineWarning>{ControlByteDropped, BlanksBeforeDelimiter, ControlByteDropped,
                                        ControlByteDropped, ControlByteDropped, ControlByteDropped,
                                        ControlByteDropped, ControlByteDropped, ControlByteDropped}));
}

}  // namespace
