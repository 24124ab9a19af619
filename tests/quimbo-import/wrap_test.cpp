// The wrap of the line making: where a line breaks, the indent of its
// continuations, the colour codes of its pieces, the guard of a delimiter
// and the stray bytes that must not make a character.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "line_making.h"
#include "line_making_cases.h"
#include "test_helpers.h"

namespace {

using namespace std::string_literals;

class WrappedLine : public testing::TestWithParam<LineCase> {};

TEST_P(WrappedLine, BreaksBelow80Bytes) { expect_made_both_ways(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Cases, WrappedLine,
    testing::Values(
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
        LineCase{"colour_of_blanks_waits_for_text", "\x1B[36m  \x1B[31mx", {"  " + code('4') + "x"}, {}},
        LineCase{"blanks_before_a_no_break_space_show_nothing", "  " + NBSP, {""}, {}},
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
        LineCase{"lone_byte_a0_is_no_no_break_space", "\xA0", {"\xA0"}, {}},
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
        // No break at the blanks before a word that begins with closing
        // punctuation (LB13), but one after an exclamation mark before a
        // letter (LB31).
        LineCase{"no_break_at_blanks_before_a_word_that_begins_with_closing_punctuation",
                 "a " + x(60) + " !b !" + run_of(20, 'y'),
                 {"a " + x(60) + " !b !", run_of(20, 'y')},
                 {}},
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
        LineCase{"break_before_an_ideograph_in_another_colour",
                 zh(24) + "\x1B[31m" + zh(1) + FULL_STOP,
                 {zh(24), code('4') + zh(1) + FULL_STOP},
                 {}},
        LineCase{"break_after_an_ideograph_before_cyrillic",
                 zh(25) + "\xD0\x96\xD0\xB0\xD0\xB1\xD0\xBA\xD0\xB0",  // Жабка
                 {zh(25), "\xD0\x96\xD0\xB0\xD0\xB1\xD0\xBA\xD0\xB0"},
                 {}},
        LineCase{"no_break_before_a_no_break_space_after_an_ideograph",
                 zh(26) + NBSP + "x",
                 {zh(25), zh(1) + NBSP + "x"},
                 {}},
        LineCase{"no_break_before_a_combining_mark_after_an_ideograph",
                 zh(26) + "\xCC\x81",
                 {zh(25), zh(1) + "\xCC\x81"},
                 {}},
        LineCase{"no_break_at_a_no_break_space",
                 x(70) + "\xC2\xA0" + x(10),
                 {x(70) + "\xC2\xA0" + x(7), x(3)},
                 {}},
        LineCase{"no_break_after_an_indent_of_no_break_spaces",
                 NBSP + NBSP + " " + x(78),
                 {NBSP + NBSP + " " + x(74), NBSP + NBSP + " " + x(4)},
                 {}},
        LineCase{
            "no_break_spaces_and_blanks_alone_show_nothing", NBSP + " \xE2\x80\xAF\xE2\x80\x87", {""}, {}},
        LineCase{"indent_of_no_break_spaces_before_ideographs",
                 NBSP + " " + zh(27),
                 {NBSP + " " + zh(25), NBSP + " " + zh(2)},
                 {}},
        LineCase{"no_break_spaces_that_leave_no_room_go", nbsps(40) + "x", {NBSP + "x"}, {}},
        LineCase{"no_break_space_alone_after_a_break_goes", x(78) + " " + NBSP, {x(78)}, {}}),
    CaseName{});

class GuardedLine : public testing::TestWithParam<LineCase> {};

TEST_P(GuardedLine, ReadsAsNoDelimiterLine) { expect_made_both_ways(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Cases, GuardedLine,
    testing::Values(
        LineCase{"delimiter_gets_a_blank_before_it", "*#* hello", {" *#* hello"}, {BlankPutBeforeDelimiter}},
        LineCase{"delimiter_alone_gets_a_blank", "*#*", {" *#*"}, {BlankPutBeforeDelimiter}},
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
    CaseName{});

class StrayBytes : public testing::TestWithParam<LineCase> {};

TEST_P(StrayBytes, MakeNoCharacterTogether) { expect_made_both_ways(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Cases, StrayBytes,
    testing::Values(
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
        LineCase{"stray_byte_that_ends_a_character_with_the_last_before_it",
                 "\xE4\xC2\x01\xA0",
                 {"\xE4\xC2"},
                 {ControlByteDropped, StrayByteDropped}},
        LineCase{"stray_bytes_apart_from_text_stay",
                 "\xC2"
                 "a\xA0",
                 {"\xC2"
                  "a\xA0"},
                 {}}),
    CaseName{});

}  // namespace
