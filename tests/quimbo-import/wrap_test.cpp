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
        // A tab after blanks that a run of text took stops where the columns say.
        LineCase{"tab_after_blanks_of_a_run",
                 "\xC3\xA9"
                 "ab cd\tef",
                 {"\xC3\xA9"
                  "ab cd  ef"},
                 {}},
        // A cut before a mark on a blank keeps the blank with its mark.
        LineCase{"mark_on_a_blank_at_a_cut", x(79) + " \xCC\x81y", {x(79), " \xCC\x81y"}, {}},
        // A break before a bracket after a dollar waits for a number, and stands at the blank.
        LineCase{"break_before_a_bracket_that_a_blank_settles",
                 x(70) + " $( " + x(15),
                 {x(70) + " $", "( " + x(15)},
                 {}},
        // A mark on the bracket is part of it, and the blank after them settles the break.
        LineCase{"break_before_a_bracket_with_a_mark_that_a_blank_settles",
                 x(70) + " $(\u0301 " + x(15),
                 {x(70) + " $", "(\u0301 " + x(15)},
                 {}},
        LineCase{"blanks_at_the_break_go", x(40) + "   " + x(39), {x(40), x(39)}, {}},
        // No break falls after an opening bracket, and the cut between
        // clusters before the long one leaves the blanks before it out.
        LineCase{"cut_at_a_boundary_after_blanks_leaves_them_out",
                 "(   e" + repeated("\u0301", 40),
                 {"(", "e" + repeated("\u0301", 39), "\u0301"},
                 {}},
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
        // A cluster longer than the room is cut at the room's end: a piece of
        // no-break spaces that went leaves no boundary of its own behind,
        LineCase{"cluster_after_no_break_spaces_that_went_cut_at_the_room_end",
                 nbsps(39) + repeated("\u0301", 41),
                 {repeated("\u0301", 39), repeated("\u0301", 2)},
                 {}},
        // and an indent that goes takes the boundary after it along.
        LineCase{"cluster_of_a_continuation_whose_indent_goes_cut_at_the_room_end",
                 blanks(8) + "a e" + repeated("\u0301", 45),
                 {blanks(8) + "a", "e" + repeated("\u0301", 39), blanks(8) + repeated("\u0301", 6)},
                 {}},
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
        // After a run of letters that a digit begins, a full stop is no part of
        // a number, and a digit after it may begin a piece.
        LineCase{"break_before_a_digit_after_a_full_stop_after_a_run_of_letters",
                 "a " + x(70) + " 1\u2500.55",
                 {"a " + x(70) + " 1\u2500.", "55"},
                 {}},
        // A rule of a table drawn in text is letters to the line breaking: it is cut.
        LineCase{"box_drawing_rule_cut_between_its_characters",
                 "\u251C" + repeated("\u2500", 30) + "\u2524",
                 {"\u251C" + repeated("\u2500", 25), repeated("\u2500", 5) + "\u2524"},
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

class RuledLine : public testing::TestWithParam<LineCase> {};

TEST_P(RuledLine, BreaksWhereUnicodeAllowsAndCutsBetweenClusters) { expect_made_both_ways(GetParam()); }

// Lines of the quote files of Debian's fortune packages that a wrap by fewer
// rules broke elsewhere, and, where none of them holds what a row needs (a
// zero width space, emoji, decomposed accents and Hangul), the same kind of
// line: each ends where UAX #14 allows, and no cut falls inside a cluster.
INSTANTIATE_TEST_SUITE_P(
    FortuneLines, RuledLine,
    testing::Values(
        // LB21 forbids a break before a hyphen, LB31 allows one after it.
        LineCase{"after_a_hyphen_in_russian",
                 "Времена Робингудов не прошли, грабители по-прежнему становятся героями. ",
                 {"Времена Робингудов не прошли, грабители по-", "прежнему становятся героями."},
                 {}},
        LineCase{"after_a_hyphen_in_czech",
                 "Samolibost není nic jiného, než když někdo sám sobě podkuřuje. Učiní-li",
                 {"Samolibost není nic jiného, než když někdo sám sobě podkuřuje. Učiní-", "li"},
                 {}},
        LineCase{"after_a_hyphen_in_bulgarian",
                 "Най-горчивата истина е по-приятна от най-приятното заблуждение.",
                 {"Най-горчивата истина е по-приятна от най-", "приятното заблуждение."},
                 {}},
        LineCase{"after_a_hyphen_in_polish",
                 "<kuguar> poza tym - to by bylo client-server, a ja myslalem raczej o pear-to-pear",
                 {"<kuguar> poza tym - to by bylo client-server, a ja myslalem raczej o pear-to-", "pear"},
                 {}},
        // LB13 forbids a break before / and ?, none forbids one after them.
        LineCase{
            "after_a_solidus",
            "<Bulba> hmm kod IOSa za darmo mozesz sobie sciagnac z http://lcamtuf.na.export.pl/arg.tgz",
            {"<Bulba> hmm kod IOSa za darmo mozesz sobie sciagnac z http://", "lcamtuf.na.export.pl/arg.tgz"},
            {}},
        LineCase{
            "after_a_question_mark",
            "http://7thguard.net/comments.php?sect=show_full&news_id=4309&comm_id=36&subcomm_id=5:",
            {"http://7thguard.net/comments.php?", "sect=show_full&news_id=4309&comm_id=36&subcomm_id=5:"},
            {}},
        LineCase{"after_a_question_mark_in_russian",
                 "-Этослужбатехническойподдержки?Уменяпробелзапалпомогите!",
                 {"-Этослужбатехническойподдержки?", "Уменяпробелзапалпомогите!"},
                 {}},
        // A full-width comma (CL) or colon (NS) before Latin text (LB31), in colour too.
        LineCase{"after_a_full_width_comma",
                 "    如果 \x1B[35;1m“/var/lib/dpkg/status”\x1B[;m 因为某种原因出现错误，Debian 系统会丢",
                 {"    如果 " + code('5') + "“/var/lib/dpkg/status” " + code('2') + "因为某种原因出现错误，",
                  "    Debian 系统会丢"},
                 {}},
        LineCase{"after_a_full_width_comma_before_a_coloured_word",
                 "    用户和组系统的管理命令，\x1B[34;1m参见passwd(5)\x1B[m，\x1B[34;1mgroup(5)\x1B[m，"
                 "\x1B[34;1mshadow(5)\x1B[m，",
                 {"    用户和组系统的管理命令，" + code('9') + "参见passwd(5)" + code('2') + "，" +
                      code('9') + "group(5)" + code('2') + "，",
                  "    " + code('9') + "shadow(5)" + code('2') + "，"},
                 {}},
        LineCase{"after_a_full_width_colon",
                 "    脚本”里提到的 bkup 脚本，将提供一个和 Plan9（译注：Plan9 也是一种",
                 {"    脚本”里提到的 bkup 脚本，将提供一个和 Plan9（译注：", "    Plan9 也是一种"},
                 {}},
        // LB8: a break after a zero width space.
        LineCase{"after_a_zero_width_space", x(75) + "\u200Bhints", {x(75) + "\u200B", "hints"}, {}},
        // B2 breaks on both sides (LB31), so that a word beside an em dash is no longer cut.
        LineCase{"beside_an_em_dash",
                 "    每一个字符控制台，每每每每每每每每按下左 Alt 键和F1—F6之一的键在虚拟控制台间切换。",
                 {"    每一个字符控制台，每每每每每每每每按下左 Alt 键和F1",
                  "    —F6之一的键在虚拟控制台间切换。"},
                 {}},
        LineCase{"after_an_em_dash_between_words",
                 x(70) + "—" + run_of(20, 'y'),
                 {x(70) + "—", run_of(20, 'y')},
                 {}},
        // LB22: none before an ellipsis, which goes with the character before it.
        LineCase{"not_before_an_ellipsis",
                 "  Debian ヒント #29: システムクロックを正確に保つには……。電源を入れたままに",
                 {"  Debian ヒント #29: システムクロックを正確に保つに", "  は……。電源を入れたままに"},
                 {}},
        // LB15: none between a quotation mark, blanks and an opening bracket.
        LineCase{"not_between_a_quotation_mark_and_a_bracket",
                 "\t\t\t\t\t    Terry Pratchett, \"Trzy wiedźmy\" (?)",
                 {blanks(44) + "Terry Pratchett, \"Trzy", blanks(44) + "wiedźmy\" (?)"},
                 {}},
        // LB25: PR joins an OP only when a number follows it; the break left
        // undecided before the OP is none when the OP does not fit.
        LineCase{"after_a_dollar_before_a_bracket", x(76) + "$(date", {x(76) + "$", "(date"}, {}},
        LineCase{"not_after_a_dollar_before_a_number", x(77) + "$(12)", {x(77) + "$(", "12)"}, {}},
        LineCase{"bracket_after_a_dollar_that_does_not_fit", x(78) + "$(date", {x(78) + "$", "(date"}, {}},
        // Nor does a later cut fall where that break stood on the piece before.
        LineCase{"bracket_after_a_dollar_then_a_word_that_fills_the_line",
                 x(78) + "$(x" + e_acutes(40) + ")",
                 {x(78) + "$", "(x" + e_acutes(38), e_acutes(2) + ")"},
                 {}},
        // LB4: a line separator is a break, which a piece need not take.
        LineCase{"after_a_line_separator", x(70) + "\u2028" + x(10), {x(70) + "\u2028", x(10)}, {}},
        // LB30a, LB8a, LB30b, LB26: no break inside a flag, an emoji ZWJ
        // sequence, an emoji and its skin tone, a Hangul syllable of jamo.
        LineCase{"before_a_flag", x(75) + "\U0001F1E9\U0001F1EA", {x(75), "\U0001F1E9\U0001F1EA"}, {}},
        LineCase{"before_an_emoji_zwj_sequence",
                 x(70) + "\U0001F468\u200D\U0001F469\u200D\U0001F467",
                 {x(70), "\U0001F468\u200D\U0001F469\u200D\U0001F467"},
                 {}},
        LineCase{"before_an_emoji_with_its_skin_tone",
                 x(73) + "\U0001F44D\U0001F3FD",
                 {x(73), "\U0001F44D\U0001F3FD"},
                 {}},
        LineCase{
            "before_a_syllable_of_jamo", x(73) + "\u1112\u1161\u11AB", {x(73), "\u1112\u1161\u11AB"}, {}},
        // A cut falls between clusters: an accent goes with its letter.
        LineCase{"cut_before_a_letter_and_its_combining_accent", x(77) + "e\u0301", {x(77), "e\u0301"}, {}},
        LineCase{"word_of_decomposed_accents_cut_between_clusters",
                 repeated("e\u0301", 27),
                 {repeated("e\u0301", 26), "e\u0301"},
                 {}},
        LineCase{"cluster_longer_than_a_line_cut_between_characters",
                 "x" + repeated("\u0301", 40),
                 {"x" + repeated("\u0301", 39), "\u0301"},
                 {}},
        // A continuation begins with the line's leading space characters,
        // whatever they are, and no break falls right after them.
        LineCase{"continuation_indented_with_no_break_spaces",
                 "\u00A0\u00A0\u00A0 有帮助的，但你必须自己练习。为了帮助你平滑起步，我详细说明一些基",
                 {"\u00A0\u00A0\u00A0 有帮助的，但你必须自己练习。为了帮助你平滑起步，",
                  "\u00A0\u00A0\u00A0 我详细说明一些基"},
                 {}},
        LineCase{
            "continuation_indented_with_ideographic_spaces",
            "\u3000\u3000有帮助的，但你必须自己练习。为了帮助你平滑起步，我详细说明一些基",
            {"\u3000\u3000有帮助的，但你必须自己练习。为了帮助你平滑起步，", "\u3000\u3000我详细说明一些基"},
            {}},
        LineCase{
            "no_break_right_after_the_indent", "\u3000" + x(80), {"\u3000" + x(76), "\u3000" + x(4)}, {}},
        // Leading space characters that a piece cannot hold are cut as text
        // is, and the text after them on a continuation gives it no indent.
        LineCase{"indent_longer_than_a_piece_is_none",
                 repeated("\u3000", 30) + x(100),
                 {repeated("\u3000", 26), repeated("\u3000", 4) + x(67), x(33)},
                 {}}),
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

// A collection written in an 8-bit encoding: a character takes one byte;
// and for a DOS screen: 77 of them at most, and no colour code.
constexpr WrapSettings ONE_BYTE_EACH{MADE_LINE_LIMIT, true, true};
constexpr WrapSettings DOS_SCREEN{77, true, false};

const std::string BOX_RULE = "\xE2\x94\x80";  // ─, of three bytes

class SetLine : public testing::TestWithParam<LineCase> {};

TEST_P(SetLine, TakesWhatItsSettingsSay) { expect_made_both_ways(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Cases, SetLine,
    testing::Values(
        LineCase{"accented_line_of_79_characters_stays", e_acutes(79), {e_acutes(79)}, {}, ONE_BYTE_EACH},
        LineCase{"accented_word_of_80_characters_cut_at_79",
                 e_acutes(80),
                 {e_acutes(79), e_acutes(1)},
                 {},
                 ONE_BYTE_EACH},
        LineCase{"accented_words_wrap_at_79_characters", cafes(17), {cafes(16), cafes(1)}, {}, ONE_BYTE_EACH},
        LineCase{"character_of_three_bytes_takes_one",
                 repeated(BOX_RULE, 79) + "x",
                 {repeated(BOX_RULE, 79), "x"},
                 {},
                 ONE_BYTE_EACH},
        LineCase{"indent_of_no_break_spaces_takes_a_byte_each",
                 NBSP + NBSP + " " + e_acutes(78),
                 {NBSP + NBSP + " " + e_acutes(76), NBSP + NBSP + " " + e_acutes(2)},
                 {},
                 ONE_BYTE_EACH},
        LineCase{"colour_code_takes_its_two_bytes",
                 "\x1B[31m" + e_acutes(78),
                 {code('4') + e_acutes(77), code('4') + e_acutes(1)},
                 {},
                 ONE_BYTE_EACH},
        LineCase{"bytes_alone_take_one_each",
                 std::string(100, '\xA0'),
                 {std::string(79, '\xA0'), std::string(21, '\xA0')},
                 {},
                 ONE_BYTE_EACH},
        LineCase{"dos_line_of_77_stays", x(77), {x(77)}, {}, DOS_SCREEN},
        LineCase{"dos_line_of_78_cut_at_77", x(78), {x(77), "x"}, {}, DOS_SCREEN},
        LineCase{"dos_accented_word_cut_at_77", e_acutes(78), {e_acutes(77), e_acutes(1)}, {}, DOS_SCREEN},
        LineCase{"dos_tab_that_ends_past_77_breaks", x(70) + "\tabcdef", {x(70), "abcdef"}, {}, DOS_SCREEN},
        LineCase{"dos_colours_give_no_code",
                 "\x1B[31m" + x(40) + "\x1B[m " + x(10) + "\x1B[35m " + x(30),
                 {x(40) + " " + x(10), x(30)},
                 {},
                 DOS_SCREEN}),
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
                 {}},
        LineCase{"stray_bytes_apart_from_a_blank_stay",
                 "\xE4\x01\xAD \xA0",
                 {"\xE4\xAD \xA0"},
                 {ControlByteDropped}}),
    CaseName{});

}  // namespace
