// The byte reader of the line making: what makes a character, and the
// controls that go or set the colour.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "line_making.h"
#include "line_making_cases.h"
#include "test_helpers.h"

namespace {

using namespace std::string_literals;

class ReadLine : public testing::TestWithParam<LineCase> {};

TEST_P(ReadLine, KeepsItsTextAndDropsItsControls) { expect_made_both_ways(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadLine,
    testing::Values(
        // The 0x82 of a character cut short is a C1 control.
        LineCase{"line_end_ends_a_utf8_character", "a\xE2\x82", {"a\xE2"}, {ControlByteDropped}},
        LineCase{"backspace_ends_a_utf8_character", "\xE2\x82\b\xAC", {"\xAC"}, {ControlByteDropped}},
        LineCase{"control_bytes_dropped_with_one_warning",
                 "a\x01"
                 "b\x1F"
                 "c\x7F",
                 {"abc"},
                 {ControlByteDropped}},
        LineCase{"stray_cr_dropped", "a\rb", {"ab"}, {ControlByteDropped}},
        LineCase{"nul_dropped", "a\0b"s, {"ab"}, {ControlByteDropped}},
        LineCase{"mark_dropped", "a\x1A", {"a"}, {ControlByteDropped}},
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
        // A writer's stray ESC before a blank: the word after it stays whole.
        LineCase{"escape_before_a_blank_goes_alone", "a \x1B por", {"a  por"}, {ControlByteDropped}},
        LineCase{"escape_before_a_blank_at_the_line_end", "ab\x1B ", {"ab"}, {ControlByteDropped}},
        LineCase{"escape_before_blanks_and_a_final", "\x1B  Fa", {"  Fa"}, {ControlByteDropped}},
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
        // A C1 control goes alone: only a colour sequence that CSI begins is
        // taken whole, and the bytes after any other are text.
        LineCase{"csi_in_utf8_that_begins_no_colour_goes_alone",
                 "a\xC2\x9B"
                 "2Jb",
                 {"a2Jb"},
                 {ControlByteDropped}},
        LineCase{"eight_bit_csi_that_begins_no_colour_goes_alone",
                 "a\x9B"
                 "2Jb",
                 {"a2Jb"},
                 {ControlByteDropped}},
        LineCase{"colour_sequence_in_utf8",
                 "a\xC2\x9B"
                 "35mb",
                 {"a" + code('5') + "b"},
                 {}},
        LineCase{"colour_sequence_in_utf8_cut_short_by_the_line_end",
                 "ab\xC2\x9B"
                 "31",
                 {"ab31"},
                 {ControlByteDropped}},
        LineCase{"highest_c1_in_utf8_begins_no_string",
                 "a\xC2\x9F"
                 "x\x07"
                 "b",
                 {"axb"},
                 {ControlByteDropped}},
        LineCase{"osc_in_utf8_goes_alone",
                 "a\xC2\x9D"
                 "0;title\xC2\x9C"
                 "b",
                 {"a0;titleb"},
                 {ControlByteDropped}},
        LineCase{"c1_string_of_any_length_eats_nothing",
                 "a\xC2\x9D" + x(70) + "\xC2\x9C" + "b",
                 {"a" + x(70) + "b"},
                 {ControlByteDropped}},
        LineCase{"colour_sequence_in_utf8_longer_than_held_is_none",
                 "a\xC2\x9B" + run_of(70, ';') + "31mb",
                 {"a" + run_of(70, ';') + "31mb"},
                 {ControlByteDropped}},
        LineCase{"c1_lead_before_text_is_text", "\xC2\xBFs\xC2", {"\xC2\xBFs\xC2"}, {}},
        LineCase{"sequence_broken_by_a_character_takes_it_whole",
                 "a\x1B[\xE4\xB8\xAD"
                 "b",
                 {"ab"},
                 {ControlSequenceDropped}},
        // The sequence ends at the lead of a character cut short; its other
        // bytes are read again: two C1 controls, then text.
        LineCase{"bytes_after_a_sequence_read_again_in_order",
                 "\x1B[\xF1\x85\x85"
                 "AB",
                 {"AB"},
                 {ControlSequenceDropped, ControlByteDropped}},
        LineCase{"continuation_bytes_of_utf8_kept_c1_in_utf8_dropped",
                 "\xE2\x80\x85\xC2\x85",
                 {"\xE2\x80\x85"},
                 {ControlByteDropped}},
        // E0 9F would begin an overlong form: E0 is a byte alone, and 9F the
        // 8-bit APC, which goes alone, as the BEL after BF does.
        LineCase{"overlong_of_three_bytes_is_no_character",
                 "\xE0\x9F\xBF\x07x",
                 {"\xE0\xBFx"},
                 {ControlByteDropped}},
        LineCase{"colour_code_of_a_title", "\x1B[32m" + TITLE + "\x1B[m", {TITLE}, {}},
        LineCase{"colour_of_an_author",
                 "\x1B[31m" + zh(2) + "\x1B[m" + FULL_STOP,
                 {code('4') + zh(2) + code('2') + FULL_STOP},
                 {}}),
    CaseName{});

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

// A character is a valid UTF-8 character, or a byte alone; it takes the
// columns a terminal gives it.
INSTANTIATE_TEST_SUITE_P(
    Cases, Characters,
    testing::Values(CharacterCase{"ascii", "abcde", 5}, CharacterCase{"two_bytes", "\xC3\xA9", 1},
                    CharacterCase{"wide", "\xE4\xB8\xAD", 2}, CharacterCase{"fullwidth", "\xEF\xBC\xA1", 2},
                    CharacterCase{"hangul_syllable", "\xEA\xB0\x80", 2},
                    CharacterCase{"wide_of_four_bytes", "\xF0\x9F\x98\x80", 2},
                    CharacterCase{"combining_mark", "e\xCC\x81", 1},
                    CharacterCase{"combining_mark_of_three_bytes", "a\xE2\x83\x97", 1},
                    CharacterCase{"bytes_that_lead_nothing", "\xA0\xBF\xC0\xC1\xF5\xFF", 6},
                    CharacterCase{"lead_cut_by_ascii",
                                  "\xE4\xB8"
                                  "a",
                                  3},
                    CharacterCase{"lead_of_four_cut_by_ascii",
                                  "\xF0\xA0\xA0"
                                  "a",
                                  4},
                    CharacterCase{"overlong", "\xC0\xAF", 2}, CharacterCase{"surrogate", "\xED\xBF\xBF", 3},
                    CharacterCase{"past_the_last_code_point", "\xF4\xA0\xA0\xA0", 4},
                    CharacterCase{"last_code_point", "\xF4\x8F\xBF\xBF", 1},
                    CharacterCase{"lead_after_a_lead_begins_a_character", "\xC3\xE2\x82\xAC", 2},
                    CharacterCase{"blank_ends_a_character", "\xE2 \xA0", 3}),
    CaseName{});

TEST(MadeLongLine, ControlBytesOfOneLineWarnOnce)
{
    const std::string line = "\x01" + x(HELD_CHARACTERS * 2) + "\x01";
    EXPECT_EQ(made_byte_by_byte(line).warnings, std::vector<LineWarning>{ControlByteDropped});
}

}  // namespace
