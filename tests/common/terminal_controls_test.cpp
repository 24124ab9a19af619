/*
 * Checks recognise_control against a table of byte strings, each listed with the kind and the
 * length expected for whatever stands at its start, be it text or a terminal control. Two
 * parameterised tests go through the same table. The first hands over the bytes as they are; the
 * second puts more bytes behind them in memory but passes the same size, and expects the same
 * answer. A new row is therefore checked both ways, and its expected length can never exceed the
 * size of its bytes.
 */
#include "terminal_controls.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "test_helpers.h"

namespace {

using namespace std::string_literals;

// The pointer leads into the string's own buffer, so text must outlive its use and stay unchanged.
// The cast gives values from 0 to 255, where plain char may be signed and would turn a byte such
// as 0x9B into a negative number.
const unsigned char* bytes_of(const std::string& text)
{
    return reinterpret_cast<const unsigned char*>(text.data());
}

// One row of the table. The initialisers in the table give the members by position, so a change of
// their order here must be made in every row.
struct ControlCase {
    const char* name;
    // A std::string, so that a zero byte can be part of the input. Such a row needs the s suffix
    // on its literal: "\0a"s has two bytes, while the plain literal would be read as a C string
    // and end before its first byte.
    std::string bytes;
    // A control that the end of the bytes cuts short keeps the kind it began as: ESC [ 1 2 ; with
    // no final byte is still a ControlSequence. The lone byte 0x9B is one too, not a C1Control,
    // because it introduces a sequence.
    ControlKind kind;
    std::size_t length;  // of what begins the bytes
};

// GoogleTest finds this function through the namespace of its argument, so it must stay in the
// same namespace as ControlCase. Without it, a failure message would show the row as a dump of the
// object's raw memory.
void PrintTo(const ControlCase& test_case, std::ostream* os) { *os << test_case.name; }

// Adds nothing to its base; it ties the two tests to the one table, so each test runs once for
// every row.
class Recognise : public testing::TestWithParam<ControlCase> {};

TEST_P(Recognise, TakesWhatBeginsTheBytes)
{
    const ControlCase& c = GetParam();
    // The size goes along because a zero byte is data here and cannot mark the end.
    const TerminalControl control = recognise_control(bytes_of(c.bytes), c.bytes.size());
    EXPECT_EQ(control.kind, c.kind);
    // The length tells where the next item begins. For ESC [ 2 J x it is 4: the sequence ends with
    // its final byte J, and the x is left for the next call.
    EXPECT_EQ(control.length, c.length);
}

// What lies past the length is never looked at, whatever it would make of
// the bytes before it.
TEST_P(Recognise, TakesNothingPastTheLength)
{
    const ControlCase& c = GetParam();
    // The tail offers something to complete each kind of unfinished control: an intermediate byte,
    // a final byte, two string terminators and two UTF-8 continuation bytes. ESC ] 0;HACKED has
    // length 10; a reader that ran on would take the blank, 0 and ~ as more text, stop at 0x9C and
    // answer 14.
    const std::string longer = c.bytes + " 0~\x9C\x07\x80\xBF";
    // The pointer comes from longer but the size from the row; with the size of longer, the tail
    // would become part of the input.
    const TerminalControl control = recognise_control(bytes_of(longer), c.bytes.size());
    EXPECT_EQ(control.kind, c.kind);
    EXPECT_EQ(control.length, c.length);
}

// CaseName turns each name into part of the test's name, so names must be unique and hold only
// letters, digits and underscores. Some literals are split because a hex escape takes every hex
// digit after it: "\x9B" followed by "31m" in one literal would read as a single escape that is
// too large. What breaks a sequence or ends a string is counted in the length, except a line feed
// or an escape that starts something new: ESC [ 1 BEL has length 4, but ESC [ 1 LF has 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, Recognise,
    testing::Values(
        // Text: a printable byte, a whole UTF-8 character, an 8-bit byte
        // that begins none and is no C1 byte.
        ControlCase{"printable_byte", "ab", NoControl, 1}, ControlCase{"blank", " ", NoControl, 1},
        ControlCase{"tilde", "~", NoControl, 1}, ControlCase{"two_byte_character", "\xC3\xA9x", NoControl, 2},
        ControlCase{"three_byte_character", "\xE2\x82\xAC", NoControl, 3},
        ControlCase{"four_byte_character", "\xF0\x9F\x98\x80", NoControl, 4},
        ControlCase{"highest_code_point", "\xF4\x8F\xBF\xBF", NoControl, 4},
        // The edges of each shape of character.
        ControlCase{"lowest_two_byte_text", "\xC2\xA0", NoControl, 2},
        ControlCase{"lowest_three_byte_character", "\xE0\xA0\x80", NoControl, 3},
        ControlCase{"last_before_the_surrogates", "\xED\x9F\xBF", NoControl, 3},
        ControlCase{"lowest_four_byte_character", "\xF0\x90\x80\x80", NoControl, 4},
        ControlCase{"overlong_two_bytes", "\xC1\xBF", NoControl, 1},
        ControlCase{"lead_before_delete", "\xC3\x7F", NoControl, 1},
        ControlCase{"character_ending_in_c1_bytes", "\xE2\x80\x9B", NoControl, 3},
        ControlCase{"character_holding_0x9c", "\xC5\x9C", NoControl, 2},
        ControlCase{"latin_1_byte", "\xE9t\xE9", NoControl, 1},
        ControlCase{"byte_0xff", "\xFF", NoControl, 1},
        ControlCase{"overlong_lead", "\xC0\x9B", NoControl, 1},
        ControlCase{"overlong_three_bytes", "\xE0\x80\x9B", NoControl, 1},
        ControlCase{"surrogate", "\xED\xA0\x80", NoControl, 1},
        ControlCase{"past_the_last_code_point", "\xF4\x90\x80\x80", NoControl, 1},
        ControlCase{"lead_without_continuation", "\xC3("s, NoControl, 1},
        ControlCase{"character_cut_by_the_end", "\xE2\x82", NoControl, 1},
        // Bytes of their own.
        ControlCase{"nul", "\0a"s, C0Control, 1}, ControlCase{"bell", "\x07", C0Control, 1},
        ControlCase{"tab", "\t", C0Control, 1}, ControlCase{"line_feed", "\n", C0Control, 1},
        ControlCase{"unit_separator", "\x1F", C0Control, 1}, ControlCase{"delete", "\x7F", C0Control, 1},
        ControlCase{"lone_c1_byte", "\x80", C1Control, 1}, ControlCase{"c1_next_line", "\x85x", C1Control, 1},
        ControlCase{"c1_string_terminator_alone", "\x9C", C1Control, 1},
        ControlCase{"eight_bit_csi_cut_by_the_end", "\x9B", ControlSequence, 1},
        // U+0080..U+009F, in UTF-8: each the C1 control of its value.
        ControlCase{"lowest_c1_in_utf8", "\xC2\x80", C1Control, 2},
        ControlCase{"next_line_in_utf8", "\xC2\x85x", C1Control, 2},
        ControlCase{"string_terminator_in_utf8_alone", "\xC2\x9C", C1Control, 2},
        ControlCase{"csi_in_utf8",
                    "\xC2\x9B"
                    "2Jx",
                    ControlSequence, 4},
        ControlCase{"csi_in_utf8_cut_by_the_end", "\xC2\x9B", ControlSequence, 2},
        ControlCase{"osc_in_utf8_ended_by_st_in_utf8",
                    "\xC2\x9D"
                    "0;t\xC2\x9Cx",
                    ControlString, 7},
        ControlCase{"eight_bit_osc_ended_by_st_in_utf8",
                    "\x9D"
                    "0;t\xC2\x9Cx",
                    ControlString, 6},
        ControlCase{"dcs_in_utf8", "\xC2\x90q\x07", ControlString, 4},
        ControlCase{"apc_in_utf8", "\xC2\x9Fq\x07", ControlString, 4},
        ControlCase{"c1_lead_before_text", "\xC2z", NoControl, 1},
        // Control sequences.
        ControlCase{"screen_clear", "\x1b[2Jx", ControlSequence, 4},
        ControlCase{"sgr_with_parameters", "\x1b[1;31mx", ControlSequence, 7},
        ControlCase{"private_parameters", "\x1b[?1049h", ControlSequence, 8},
        ControlCase{"intermediate_byte", "\x1b[1 qx", ControlSequence, 5},
        ControlCase{"final_at_the_top", "\x1b[~", ControlSequence, 3},
        ControlCase{"eight_bit_csi",
                    "\x9B"
                    "31mx",
                    ControlSequence, 4},
        ControlCase{"csi_cut_by_the_end", "\x1b[12;", ControlSequence, 5},
        ControlCase{"csi_introducer_alone", "\x1b[", ControlSequence, 2},
        ControlCase{"parameter_after_intermediate_breaks_it", "\x1b[ 1mx", ControlSequence, 4},
        ControlCase{"slash_is_the_last_intermediate", "\x1b[/1mx", ControlSequence, 4},
        ControlCase{"control_byte_breaks_it_and_is_taken", "\x1b[1\x07x", ControlSequence, 4},
        ControlCase{"character_breaks_it_and_is_taken", "\x1b[1\xC3\xA9x", ControlSequence, 5},
        ControlCase{"c1_in_utf8_breaks_it_and_is_taken",
                    "\x1b[1\xC2\x9B"
                    "2J",
                    ControlSequence, 5},
        ControlCase{"line_feed_breaks_it_and_is_left", "\x1b[1\nx", ControlSequence, 3},
        ControlCase{"escape_breaks_it_and_is_left", "\x1b[1\x1b[2J", ControlSequence, 3},
        // Control strings.
        ControlCase{"title_ended_by_bell", "\x1b]0;HACKED\x07x", ControlString, 11},
        ControlCase{"title_ended_by_st", "\x1b]2;HACKED\x1b\\x", ControlString, 12},
        ControlCase{"clipboard_write", "\x1b]52;c;aGk=\x07", ControlString, 12},
        ControlCase{"device_control_string", "\x1bPq#0\x1b\\", ControlString, 7},
        ControlCase{"start_of_string", "\x1bXa\x07", ControlString, 4},
        ControlCase{"privacy_message", "\x1b^a\x07", ControlString, 4},
        ControlCase{"application_command", "\x1b_a\x07", ControlString, 4},
        ControlCase{"eight_bit_osc_ended_by_eight_bit_st",
                    "\x9D"
                    "0;t\x9Cx",
                    ControlString, 5},
        ControlCase{"eight_bit_dcs", "\x90q\x07", ControlString, 3},
        ControlCase{"eight_bit_sos", "\x98q\x07", ControlString, 3},
        ControlCase{"eight_bit_pm", "\x9Eq\x07", ControlString, 3},
        ControlCase{"eight_bit_apc", "\x9Fq\x07", ControlString, 3},
        ControlCase{"characters_in_a_title_are_its_text", "\x1b]0;\xC5\x9C\xC3\xA9\x07x", ControlString, 9},
        ControlCase{"c1_in_utf8_other_than_st_is_its_text", "\x1b]0;\xC2\x85\xC2\x9B\x07x", ControlString, 9},
        ControlCase{"cancel_ends_a_string", "\x1b]0;t\x18x", ControlString, 6},
        ControlCase{"substitute_ends_a_string", "\x1b]0;t\x1Ax", ControlString, 6},
        ControlCase{"other_control_bytes_are_its_text",
                    "\x1b]0;a\x01\x85"
                    "b\x07",
                    ControlString, 9},
        ControlCase{"line_feed_ends_a_string_and_is_left", "\x1b]0;t\nx", ControlString, 5},
        ControlCase{"escape_ends_a_string_and_is_left", "\x1b]0;t\x1b[2J", ControlString, 5},
        ControlCase{"string_cut_by_the_end", "\x1b]0;HACKED", ControlString, 10},
        ControlCase{"string_cut_after_its_escape", "\x1b]0;t\x1b", ControlString, 6},
        // Escape sequences.
        ControlCase{"escape_alone", "\x1b", EscapeSequence, 1},
        ControlCase{"reset",
                    "\x1b"
                    "cx",
                    EscapeSequence, 2},
        ControlCase{"final_at_the_bottom",
                    "\x1b"
                    "0",
                    EscapeSequence, 2},
        ControlCase{"final_at_the_top_of_an_escape", "\x1b~", EscapeSequence, 2},
        ControlCase{"character_set", "\x1b(Bx", EscapeSequence, 3},
        ControlCase{"two_intermediates", "\x1b ( 0", EscapeSequence, 5},
        ControlCase{"escape_cut_after_intermediates", "\x1b(", EscapeSequence, 2},
        ControlCase{"escape_before_a_line_feed", "\x1b\nx", EscapeSequence, 1},
        ControlCase{"escape_before_an_escape", "\x1b\x1b[m", EscapeSequence, 1},
        ControlCase{"escape_before_a_control_byte", "\x1b\x07x", EscapeSequence, 2},
        ControlCase{"escape_before_delete", "\x1b\x7Fx", EscapeSequence, 2},
        ControlCase{"escape_before_a_character", "\x1b\xC3\xA9x", EscapeSequence, 3},
        ControlCase{"escape_before_a_c1_byte",
                    "\x1b\x9B"
                    "1m",
                    EscapeSequence, 2},
        ControlCase{"escape_before_a_c1_in_utf8",
                    "\x1b\xC2\x9B"
                    "1m",
                    EscapeSequence, 3},
        ControlCase{"intermediate_before_a_line_feed", "\x1b(\n", EscapeSequence, 2}),
    CaseName{});

}  // namespace
