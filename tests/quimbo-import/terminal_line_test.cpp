// The terminal's line of the line making: tabs, overstrikes, and lines
// longer than the characters it holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "line_making.h"
#include "line_making_cases.h"
#include "test_helpers.h"

namespace {

using namespace std::string_literals;

class WrittenLine : public testing::TestWithParam<LineCase> {};

TEST_P(WrittenLine, KeepsWhatATerminalShows) { expect_made_both_ways(GetParam()); }

// Tab stops count columns, while the wrap counts bytes. After zh(24) the column is 48, so the tab
// adds 8 blanks; with the 72 bytes of the ideographs that makes 80, and x wraps. After x(71) the
// tab adds one blank, so seven letters end at 79 and an eighth wraps. The blank put before a
// delimiter comes after the tabs are worked out: "*#*" is 3 columns wide and gets 5 blanks.
// Backspaces only move the position: in "abcdefgh" three of them lead to column 5, and the tab
// passes over "fgh" to 8 without erasing it.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrittenLine,
    testing::Values(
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
        LineCase{"tab_whose_blanks_reach_byte_80_wraps", zh(24) + "\tx", {zh(24), "x"}, {}},
        LineCase{"tab_after_a_delimiter_is_guarded", "*#*\tx", {" *#*     x"}, {BlankPutBeforeDelimiter}},
        LineCase{"tab_after_star_hash_goes", "*#\t", {"*#"}, {StarHashAlone}},
        LineCase{"overstrike_keeps_the_last_character", "_\bX", {"X"}, {}},
        LineCase{"overstrike_of_an_accent", "fl'\bechettes", {"flechettes"}, {}},
        LineCase{"two_backspaces_step_back_two_columns", "*__\b\bUN*", {"*UN*"}, {}},
        LineCase{"backspace_at_the_start_stays_there", "\b\bab", {"ab"}, {}},
        LineCase{"tab_after_backspaces_keeps_what_it_passes", "abcdefgh\b\b\b\tX", {"abcdefghX"}, {}},
        LineCase{"ascii_over_a_utf8_character", "\xC3\xA9\bx", {"x"}, {}},
        LineCase{"utf8_character_over_ascii", "xy\b\b\xE2\x82\xAC", {"\xE2\x82\xACy"}, {}},
        LineCase{"blank_written_last_is_trailing", "ab\b ", {"a"}, {}},
        LineCase{"tabs_beyond_the_line_leave_text_at_the_margin", std::string(10, '\t') + "x", {"x"}, {}},
        LineCase{
            "delimiter_made_by_an_overstrike_gets_a_blank", "*#x\b*", {" *#*"}, {BlankPutBeforeDelimiter}},
        LineCase{
            "tab_after_wide_characters_counts_their_columns", zh(2) + "\tx", {zh(2) + blanks(4) + "x"}, {}},
        LineCase{"tab_after_a_combining_mark", "e\xCC\x81\tx", {"e\xCC\x81" + blanks(7) + "x"}, {}}),
    CaseName{});

TEST(MadeLongLine, WrapsWordsPastTheHeldCharacters)
{
    std::string line;
    for (int word = 0; word < 2000; ++word) {
        line += "abcd ";
    }
    // Sixteen words of four letters and their blanks fill 79 bytes.
    std::string sixteen_words = "abcd";
    // Starts at 1 because the first word is already there without a blank before it: 16 * 4
    // letters and 15 blanks make 79.
    for (int word = 1; word < 16; ++word) {
        sixteen_words += " abcd";
    }
    // 2000 words in sixteens give exactly 125 full lines, with no short one at the end; the blank
    // after the last word is trailing and goes.
    EXPECT_EQ(made_byte_by_byte(line), (Made{std::vector<std::string>(125, sixteen_words), {}}));
}

TEST(MadeLongLine, OverstrikesWithinReachPastTheHeldCharacters)
{
    // The backspaces lead from column 5000 to 4900, and the 100 y's replace exactly the last 100
    // x's, so the length stays 5000.
    const std::string line = x(5000) + std::string(100, '\b') + std::string(100, 'y');
    EXPECT_EQ(made_byte_by_byte(line), (Made{cut_in_79s(x(4900) + std::string(100, 'y')), {}}));
}

TEST(MadeLongLine, BackspaceStopsWhereTheHeldCharactersBegin)
{
    // The line fills the held characters and one more: the first half is
    // passed on, and a backspace reaches back no further.
    const std::string line = x(HELD_CHARACTERS + 1) + std::string(HELD_CHARACTERS, '\b') + "Y";
    // The count of characters already passed on, and so the column where the backspaces stop,
    // although there are enough of them to reach column 1. Y replaces the x there, which leaves
    // HELD_CHARACTERS + 1 - passed - 1 x's after it.
    const std::size_t passed = HELD_CHARACTERS - OVERSTRIKE_REACH;
    EXPECT_EQ(made_byte_by_byte(line), (Made{cut_in_79s(x(passed) + "Y" + x(HELD_CHARACTERS - passed)), {}}));
}

TEST(MadeLongLine, TabStopsCountFromTheLineStartPastTheHeldCharacters)
{
    // The 5 blanks expected below hold only while HELD_CHARACTERS is a multiple of 8: the tab then
    // starts 3 columns past a stop. Counting only from the characters still held could give
    // another number.
    const std::string line = x(HELD_CHARACTERS + 3) + "\ty";
    EXPECT_EQ(made_byte_by_byte(line), (Made{cut_in_79s(x(HELD_CHARACTERS + 3) + blanks(5) + "y"), {}}));
}

// The characters passed on count their columns: a wide one two. (The line
// breaks after the ideograph.)
TEST(MadeLongLine, TabStopsCountTheColumnsOfTheCharactersPassedOn)
{
    // The ideograph's 2 columns and the x's put the tab 4 past a stop, hence 4 blanks; counted as
    // one column, it would give 5.
    const std::string line = zh(1) + x(HELD_CHARACTERS + 2) + "\ty";
    std::vector<std::string> pieces = cut_in_79s(x(HELD_CHARACTERS + 2) + blanks(4) + "y");
    // The ideograph is a line of its own, so it is left out of the cutting in 79s and put in front
    // afterwards; cut together with the x's, it would shift each break.
    pieces.insert(pieces.begin(), zh(1));
    EXPECT_EQ(made_byte_by_byte(line), (Made{pieces, {}}));
}

}  // namespace
