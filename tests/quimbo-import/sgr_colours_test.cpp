// The import's colour sequences (SGR) and the colour codes they give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colour_codes.h"
#include "sgr_colours.h"
#include "test_helpers.h"

namespace {

using namespace std::string_literals;

// One row of the table below: the sequences are applied one after another to a single colour, so a
// later one meets what the earlier ones left. An empty list checks the starting colour itself,
// which gives '2'.
struct ColourCase {
    const char* name;
    std::vector<std::string> sequences;  // given in order, from the default colour
    char digit;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ColourCase. A failure then shows the case's name instead of a dump of the struct's bytes.
void PrintTo(const ColourCase& test_case, std::ostream* os) { *os << test_case.name; }

class ColourSequences : public testing::TestWithParam<ColourCase> {};

TEST_P(ColourSequences, GiveTheNearestColourCode)
{
    TerminalColour colour{0, false};
    // Both colours start alike and take the same sequences, colour through the call that checks
    // the bytes itself, found through the pair that measures first and applies afterwards. The two
    // must end at the same digit.
    TerminalColour found{0, false};  // each sequence applied as one found whole among the bytes read
    for (const std::string& sequence : GetParam().sequences) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(sequence.data());
        EXPECT_TRUE(apply_colour_sequence(colour, bytes, sequence.size()))
            << testing::PrintToString(sequence);
        // An ASSERT, not an EXPECT: the next call is meant for a sequence already found whole, so
        // the test stops here if the measured length is not that of all the bytes.
        ASSERT_EQ(colour_sequence_length(bytes, sequence.size()), sequence.size());
        apply_found_colour_sequence(found, bytes, sequence.size());
    }
    EXPECT_EQ(colour_digit(colour), GetParam().digit);
    EXPECT_EQ(colour_digit(found), GetParam().digit);
}

// The skipping cases turn on which numbers belong to a colour. In 38;5;34;35 the 34 is the index
// of the 38, so only 35 counts and gives '5'; 48;2 takes the three numbers after it, which leaves
// '2'. Colons keep their numbers within one parameter, so in 38:5:196;31 the 31 still gives '4'.
// Backgrounds such as 42 and 49 take nothing, so the 36 is read and wins over the 35. 4294967327
// is 2^32 + 31, which would turn into red if it wrapped in 32 bits. "\x9B" stands apart from "33m"
// because a hex escape takes in every hex digit that follows.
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
                    ColourCase{"parameter_after_sub_parameters", {"\x1B[38:5:196;31m"}, '4'},
                    ColourCase{"bold_after_direct_sub_parameters", {"\x1B[38:2::1:2:3;1;34m"}, '9'},
                    ColourCase{"sub_parameters_of_an_attribute", {"\x1B[3:1m"}, '2'},
                    ColourCase{"attributes_change_nothing", {"\x1B[31m", "\x1B[9;21;29m"}, '4'},
                    ColourCase{"eight_bit_introducer",
                               {"\x9B"
                                "33m"},
                               '6'},
                    ColourCase{"huge_parameter_means_nothing", {"\x1B[4294967327m"}, '2'},
                    ColourCase{"backgrounds_take_no_parameters", {"\x1B[42;5;35;49;5;36m"}, '3'}),
    CaseName{});

// A collection's colour code gives its colour, which gives the code back;
// made bold, blue shows bright, as light blue, and the others close enough
// to their own. Code 0 is the terminal's own colour, which bold leaves so.
TEST(ColourCodes, GiveTheirColourAndTheCodeBack)
{
    const std::string digits = "0123456789";
    // The expected digits after bold, by position: only '1' differs, turning into '9'. A '9' made
    // bold again stays '9'.
    const std::string made_bold = "0923456789";
    for (std::size_t code = 0; code < digits.size(); ++code) {
        // Code '0' must not come back as the starting colour {0, false} of the cases above, since
        // that one gives '2' and this one has to give '0', with bold and without.
        TerminalColour colour = colour_of_code(digits[code]);
        EXPECT_EQ(colour_digit(colour), digits[code]) << code;
        // The 4 is the length of the sequence: the escape byte, the bracket, the 1 and the m.
        EXPECT_TRUE(apply_colour_sequence(colour, reinterpret_cast<const unsigned char*>("\x1B[1m"), 4));
        EXPECT_EQ(colour_digit(colour), made_bold[code]) << code;
    }
}

TEST(ColourSequences, OnlyOfParametersAndAnMAreColours)
{
    // Each entry spoils one part of the form: a private '?', a final n in place of the m, a blank
    // among the digits, the wrong bracket, no escape byte, and no final byte.
    for (const std::string& sequence :
         {"\x1B[?25m"s, "\x1B[31n"s, "\x1B[3 1m"s, "\x1B]31m"s, "[31m"s, "\x1B["s}) {
        // The start is red and bold, not the default, so that a refused sequence which had reset
        // the colour or ended the bold on its way would show in the checks below.
        TerminalColour colour{31, true};
        const auto* bytes = reinterpret_cast<const unsigned char*>(sequence.data());
        EXPECT_FALSE(apply_colour_sequence(colour, bytes, sequence.size()))
            << testing::PrintToString(sequence);
        EXPECT_EQ(colour.foreground, 31);
        EXPECT_TRUE(colour.bold);
    }
}

struct LengthCase {
    std::string bytes;
    // 0 means that no whole colour sequence begins the bytes; one cut short, such as "\x1B[31",
    // gives the same 0 as plain text.
    std::size_t length;
};

// A colour sequence is told by what begins the bytes, the ones after it
// aside, and holds at most LONGEST_COLOUR_SEQUENCE bytes.
TEST(ColourSequenceLength, IsThatOfTheColourSequenceThatBeginsTheBytes)
{
    // The two long rows stand on either side of the limit: 2 bytes of introducer, 61 digits and
    // the m make 64, which is accepted, and one digit more makes 65 and gives 0. The introducer
    // may also be the single byte 9B or its UTF-8 form C2 9B, whose two bytes both count: 2 + 3
    // gives 5. In "\x1B[31nm" the n already ends the sequence, so the later m does not count.
    const std::vector<LengthCase> cases{
        {"\x1B[31mred", 5},
        {"\x1B[m", 3},
        {"\x9B"
         "0;1:2mx",
         7},
        {"\xC2\x9B"
         "31m",
         5},
        {"\x1B[" + run_of(61, '1') + "m", 64},
        {"\x1B[" + run_of(62, '1') + "m", 0},
        {"\x1B[31", 0},
        {"\x1B[?25m", 0},
        {"\x1B[31nm", 0},
        {"\x1B]31m", 0},
        {"\xC2\x9C"
         "31m",
         0},
        {"x\x1B[31m", 0},
        {"31m", 0},
        {"m", 0},
        {"\x1B", 0},
    };
    for (const LengthCase& test_case : cases) {
        // The whole size goes in, text after the sequence included, so the function has to find
        // the end by itself.
        EXPECT_EQ(colour_sequence_length(reinterpret_cast<const unsigned char*>(test_case.bytes.data()),
                                         test_case.bytes.size()),
                  test_case.length)
            << testing::PrintToString(test_case.bytes);
    }
}

}  // namespace
