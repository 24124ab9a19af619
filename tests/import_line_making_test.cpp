#include "line_making.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

struct Made {
    std::vector<std::string> lines;
    std::vector<LineWarning> warnings;

    bool operator==(const Made& other) const { return lines == other.lines && warnings == other.warnings; }
};

void PrintTo(const Made& made, std::ostream* os)
{
    for (const std::string& line : made.lines) {
        *os << testing::PrintToString(line) << ' ';
    }
    *os << made.warnings.size() << " warnings";
}

class Collect final : public MadeLineSink {
public:
    void made_line(const char* text, std::size_t length) override { made.lines.emplace_back(text, length); }
    void line_warning(LineWarning warning) override { made.warnings.push_back(warning); }

    Made made;
};

// The whole line at once, through the quick way when it applies.
Made made_whole(const std::string& line)
{
    static LineMaker maker;
    Collect collect;
    make_line(maker, collect, line.data(), line.size());
    return collect.made;
}

// The same line a byte at a time, as the part of a longer one.
Made made_byte_by_byte(const std::string& line)
{
    static LineMaker maker;
    Collect collect;
    start_line(maker, collect);
    for (const char byte : line) {
        add_to_line(maker, &byte, 1);
    }
    finish_line(maker);
    return collect.made;
}

std::string x(std::size_t count) { return std::string(count, 'x'); }
std::string blanks(std::size_t count) { return std::string(count, ' '); }

struct LineCase {
    const char* name;
    std::string input;
    std::vector<std::string> lines;
    std::vector<LineWarning> warnings;
};

void PrintTo(const LineCase& test_case, std::ostream* os) { *os << test_case.name; }

class MadeLine : public testing::TestWithParam<LineCase> {};

TEST_P(MadeLine, ShowsAsWrittenInLinesBelow80Bytes)
{
    const Made expected{GetParam().lines, GetParam().warnings};
    EXPECT_EQ(made_whole(GetParam().input), expected);
    EXPECT_EQ(made_byte_by_byte(GetParam().input), expected);
}

const std::string DELIMITER_WORD = "*#*";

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
        LineCase{"overstrike_keeps_the_last_character", "_\bX", {"X"}, {}},
        LineCase{"overstrike_of_an_accent", "fl'\bechettes", {"flechettes"}, {}},
        LineCase{"two_backspaces_step_back_two_columns", "*__\b\bUN*", {"*UN*"}, {}},
        LineCase{"backspace_at_the_start_stays_there", "\b\bab", {"ab"}, {}},
        LineCase{"tab_after_backspaces_keeps_what_it_passes", "abcdefgh\b\b\b\tX", {"abcdefghX"}, {}},
        LineCase{"ascii_over_a_utf8_character", "\xC3\xA9\bx", {"x"}, {}},
        LineCase{"utf8_character_over_ascii", "xy\b\b\xE2\x82\xAC", {"\xE2\x82\xACy"}, {}},
        LineCase{"backspace_ends_a_utf8_character", "\xE2\x82\b\xAC", {"\xAC"}, {}},
        LineCase{"blank_written_last_is_trailing", "ab\b ", {"a"}, {}},
        LineCase{"control_bytes_dropped_with_one_warning",
                 "a\x01"
                 "b\x1B[0mc\x1F\x7F",
                 {"ab[0mc"},
                 {ControlByteDropped}},
        LineCase{"stray_cr_dropped", "a\rb", {"ab"}, {ControlByteDropped}},
        LineCase{"nul_dropped", "a\0b"s, {"ab"}, {ControlByteDropped}},
        LineCase{"mark_dropped", "a\x1A", {"a"}, {ControlByteDropped}},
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
        LineCase{"star_hash_star_later_is_fine", "x*#*", {"x*#*"}, {}}),
    [](const testing::TestParamInfo<LineCase>& param_info) { return std::string(param_info.param.name); });

struct CharacterCase {
    const char* name;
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
    const Made expected{{GetParam().bytes + blanks(TAB_STOP - GetParam().columns) + "x"}, {}};
    EXPECT_EQ(made_whole(line), expected);
    EXPECT_EQ(made_byte_by_byte(line), expected);
}

// Each lead byte is followed by four continuation bytes: it takes as many
// as it announces, and each one left over is a character of its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, Characters,
    testing::Values(CharacterCase{"ascii", "abcde", 5},
                    CharacterCase{"lone_continuations", "\x80\x80\x80\x80\x80", 5},
                    CharacterCase{"last_continuation_byte", "\xBF\x80\x80\x80\x80", 5},
                    CharacterCase{"first_lead_of_two", "\xC0\x80\x80\x80\x80", 4},
                    CharacterCase{"last_lead_of_two", "\xDF\x80\x80\x80\x80", 4},
                    CharacterCase{"first_lead_of_three", "\xE0\x80\x80\x80\x80", 3},
                    CharacterCase{"last_lead_of_three", "\xEF\x80\x80\x80\x80", 3},
                    CharacterCase{"first_lead_of_four", "\xF0\x80\x80\x80\x80", 2},
                    CharacterCase{"last_lead_of_four", "\xF7\x80\x80\x80\x80", 2},
                    CharacterCase{"first_byte_that_leads_nothing", "\xF8\x80\x80\x80\x80", 5},
                    CharacterCase{"last_byte_that_leads_nothing", "\xFF\x80\x80\x80\x80", 5},
                    CharacterCase{"lead_ends_a_character", "\xC3\xC0\x80\x80\x80", 4},
                    CharacterCase{"lead_after_a_lead_begins_a_character", "\xC3\xE2\x80\x80", 2},
                    CharacterCase{"ascii_ends_a_character", "\xE2\x3F\x80\x80", 4},
                    CharacterCase{"blank_ends_a_character", "\xE2 \x80", 3}),
    [](const testing::TestParamInfo<CharacterCase>& param_info) {
        return std::string(param_info.param.name);
    });

// The pieces of 79 bytes and the rest of a line without blanks, as the wrap
// must cut it.
std::vector<std::string> cut_in_79s(const std::string& line)
{
    std::vector<std::string> pieces;
    for (std::size_t at = 0; at < line.size(); at += MADE_LINE_LIMIT) {
        pieces.push_back(line.substr(at, MADE_LINE_LIMIT));
    }
    return pieces;
}

TEST(MadeLongLine, WrapsWordsPastTheHeldCharacters)
{
    std::string line;
    for (int word = 0; word < 2000; ++word) {
        line += "abcd ";
    }
    // Sixteen words of four letters and their blanks fill 79 bytes.
    std::string sixteen_words = "abcd";
    for (int word = 1; word < 16; ++word) {
        sixteen_words += " abcd";
    }
    EXPECT_EQ(made_byte_by_byte(line), (Made{std::vector<std::string>(125, sixteen_words), {}}));
}

TEST(MadeLongLine, OverstrikesWithinReachPastTheHeldCharacters)
{
    const std::string line = x(5000) + std::string(100, '\b') + std::string(100, 'y');
    EXPECT_EQ(made_byte_by_byte(line), (Made{cut_in_79s(x(4900) + std::string(100, 'y')), {}}));
}

TEST(MadeLongLine, BackspaceStopsWhereTheHeldCharactersBegin)
{
    // The line fills the held characters and one more: the first half is
    // passed on, and a backspace reaches back no further.
    const std::string line = x(HELD_CHARACTERS + 1) + std::string(HELD_CHARACTERS, '\b') + "Y";
    const std::size_t passed = HELD_CHARACTERS - OVERSTRIKE_REACH;
    EXPECT_EQ(made_byte_by_byte(line), (Made{cut_in_79s(x(passed) + "Y" + x(HELD_CHARACTERS - passed)), {}}));
}

TEST(MadeLongLine, TabStopsCountFromTheLineStartPastTheHeldCharacters)
{
    const std::string line = x(HELD_CHARACTERS + 3) + "\ty";
    EXPECT_EQ(made_byte_by_byte(line), (Made{cut_in_79s(x(HELD_CHARACTERS + 3) + blanks(5) + "y"), {}}));
}

TEST(MadeLongLine, ControlBytesOfOneLineWarnOnce)
{
    const std::string line = "\x01" + x(HELD_CHARACTERS * 2) + "\x01";
    EXPECT_EQ(made_byte_by_byte(line).warnings, std::vector<LineWarning>{ControlByteDropped});
}

TEST(MadeLines, EachLineStartsAfresh)
{
    LineMaker maker;
    Collect collect;
    const std::string first = "\x01" + x(90) + "\tab\b";
    const std::string second = "\t*";
    make_line(maker, collect, first.data(), first.size());
    make_line(maker, collect, second.data(), second.size());
    EXPECT_EQ(collect.made, (Made{{x(79), x(11) + blanks(6) + "ab", blanks(8) + "*"}, {ControlByteDropped}}));
}

// A line ends where its length says: a lead byte at its end takes no byte of
// what lies after it, and its trailing blanks end at its end.
TEST(MadeLines, TakeNothingFromPastTheirEnd)
{
    LineMaker maker;
    Collect collect;
    const std::string tab_then_lead = "\t\xC3\xA9";
    make_line(maker, collect, tab_then_lead.data(), 2);
    const std::string long_word_then_lead = x(85) + "\xC3\xA9";
    make_line(maker, collect, long_word_then_lead.data(), 86);
    const std::string trailing_blank_then_text = "ab cd";
    make_line(maker, collect, trailing_blank_then_text.data(), 3);
    EXPECT_EQ(collect.made.lines, (std::vector<std::string>{blanks(8) + "\xC3", x(79), x(6) + "\xC3", "ab"}));
}

// Lines made one after another by one maker: what an earlier line left in
// it counts for nothing.
TEST(MadeLines, AreJudgedEachOnItsOwn)
{
    LineMaker maker;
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
        "\x80\x01",  // ...that takes nothing of the next line
    };
    for (const std::string& line : lines) {
        make_line(maker, collect, line.data(), line.size());
    }
    EXPECT_EQ(collect.made.lines,
              (std::vector<std::string>{blanks(4) + x(50), blanks(4) + x(30), x(79), x(21), " *#*", "",
                                        "abc*", " *#", "x#", "*", "\xE2", "\x80"}));
    EXPECT_EQ(collect.made.warnings,
              (std::vector<LineWarning>{ControlByteDropped, BlanksBeforeDelimiter, ControlByteDropped,
                                        ControlByteDropped, ControlByteDropped, ControlByteDropped,
                                        ControlByteDropped, ControlByteDropped, ControlByteDropped}));
}

}  // namespace
