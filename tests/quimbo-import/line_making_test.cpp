// The public line making: a line whole or in parts, its quick ways, and
// lines one after another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "line_making.h"
#include "line_making_cases.h"
#include "test_helpers.h"

namespace {

using namespace std::string_literals;

class MadeLine : public testing::TestWithParam<LineCase> {};

TEST_P(MadeLine, ShowsAsWrittenInLinesBelow80Bytes) { expect_made_both_ways(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Cases, MadeLine,
    testing::Values(LineCase{"plain_line_as_it_is", "Hello, world.", {"Hello, world."}, {}},
                    LineCase{"high_bytes_as_they_are", "caf\xC3\xA9 \xE9\xFF", {"caf\xC3\xA9 \xE9\xFF"}, {}},
                    LineCase{"trailing_blanks_go", "end.   ", {"end."}, {}},
                    LineCase{"empty_line_stays_one_line", "", {""}, {}},
                    LineCase{"blanks_alone_show_nothing", "  \t  ", {""}, {}},
                    LineCase{"leading_blanks_stay", "   indented", {"   indented"}, {}},
                    // Printable ASCII is found eight bytes at a time: a control among them.
                    LineCase{"delete_among_eight_printable_bytes_dropped",
                             "abcdefg\x7Fhijklmnop",
                             {"abcdefghijklmnop"},
                             {ControlByteDropped}},
                    LineCase{"control_in_the_second_eight_dropped",
                             "abcdefghi\x1Fjklmnop",
                             {"abcdefghijklmnop"},
                             {ControlByteDropped}}),
    CaseName{});

TEST(MadeLines, EachLineStartsAfresh)
{
    LineMaker maker{};
    Collect collect;
    const std::string first = "\x01" + x(90) + "\tab\b";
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
    // A colour sequence that ends a line colours the next.
    for (const std::string& line : {"\x1B[35mab"s, "  cd"s, ""s, "a\x1B[1m\tb\x1B[33m"s, "yz"s}) {
        make_line(maker, collect, line.data(), line.size());
    }
    start_quote(maker);
    make_line(maker, collect, "ef", 2);
    // The bold of the first quote is over too: blue is dark blue again.
    start_quote(maker);
    const std::string blue = "\x1B[34mgh";
    make_line(maker, collect, blue.data(), blue.size());
    EXPECT_EQ(collect.made, (Made{{code('5') + "ab", "  " + code('5') + "cd", "", code('5') + "a       b",
                                   code('6') + "yz", "ef", code('1') + "gh"},
                                  {}}));
}

// A line ends where its length says: a lead byte at its end takes no byte of
// what lies after it, its trailing blanks end at its end, and so does its
// last word.
TEST(MadeLines, TakeNothingFromPastTheirEnd)
{
    LineMaker maker{};
    Collect collect;
    const std::string tab_then_lead = "\t\xC3\xA9";
    make_line(maker, collect, tab_then_lead.data(), 2);
    const std::string long_word_then_lead = x(85) + "\xC3\xA9";
    make_line(maker, collect, long_word_then_lead.data(), 86);
    const std::string trailing_blank_then_text = "ab cd";
    make_line(maker, collect, trailing_blank_then_text.data(), 3);
    const std::string long_word_then_letters = x(85) + "yz";
    make_line(maker, collect, long_word_then_letters.data(), 85);
    EXPECT_EQ(collect.made.lines,
              (std::vector<std::string>{blanks(8) + "\xC3", x(79), x(6) + "\xC3", "ab", x(79), x(6)}));
}

// A line begins where its bytes say: what lies before it, printable or not,
// makes no part of it.
TEST(MadeLines, TakeNothingFromBeforeTheirStart)
{
    LineMaker maker{};
    Collect collect;
    const std::string printable_then_line = "12345678abcdefghi\x1Fjklmnop";
    make_line(maker, collect, printable_then_line.data() + 8, printable_then_line.size() - 8);
    EXPECT_EQ(collect.made, (Made{{"abcdefghijklmnop"}, {ControlByteDropped}}));
}

// A line begun and never finished (its input failed midway) leaves nothing
// behind that the next line takes up: no character, control or colour code
// begun, no character held.
TEST(MadeLines, StartAfreshAfterALineLeftUnfinished)
{
    for (const std::string& unfinished : {"ab\xC3"s, "ab\x1B[3"s, "ab\x03"s, "\t\b\bab"s}) {
        LineMaker maker{};
        maker.reads_colour_codes = true;
        Collect left;
        start_line(maker, left);
        add_to_line(maker, unfinished.data(), unfinished.size());
        Collect collect;
        const std::string next =
            "\xA9"
            "4x";
        start_line(maker, collect);
        add_to_line(maker, next.data(), next.size());
        finish_line(maker);
        EXPECT_EQ(collect.made, (Made{{next}, {}})) << testing::PrintToString(unfinished);
    }
}

// Lines made one after another by one maker: what an earlier line left in
// it counts for nothing.
TEST(MadeLines, AreJudgedEachOnItsOwn)
{
    LineMaker maker{};
    Collect collect;
    const std::vector<std::string> lines{
        blanks(4) + x(50) + " " + x(30),  // ends in an indented continuation
        x(100),                           // no indent to drop
        nbsps(50),                        // shows nothing, though the line before showed words
        "\x01 *#*",                       // a look-alike
        "\x01",                           // shows nothing
        "abc*\x01",                       // leaves a '*' after the next line's "*#"...
        " *#\x01",                        // ...which is no look-alike
        "x#\x01",                         // leaves a '#' after the next line's "*"
        "*\x01",
        "\x01\xE2",  // ends in a lead byte...
        "\x80\x01",  // ...that takes nothing of the next line: its 0x80 is a C1 control
        "\x01*#*",   // guarded...
        "\x01x",     // ...and the next line is not
    };
    for (const std::string& line : lines) {
        make_line(maker, collect, line.data(), line.size());
    }
    EXPECT_EQ(collect.made.lines,
              (std::vector<std::string>{blanks(4) + x(50), blanks(4) + x(30), x(79), x(21), "", " *#*", "",
                                        "abc*", " *#", "x#", "*", "\xE2", "", " *#*", "x"}));
    EXPECT_EQ(collect.made.warnings,
              (std::vector<LineWarning>{ControlByteDropped, BlanksBeforeDelimiter, ControlByteDropped,
                                        ControlByteDropped, ControlByteDropped, ControlByteDropped,
                                        ControlByteDropped, ControlByteDropped, ControlByteDropped,
                                        ControlByteDropped, BlankPutBeforeDelimiter, ControlByteDropped}));
}

// Whether a line held valid UTF-8 alone, as make_line tells it: a byte
// above ASCII read alone, a C1 control among them, says it may not have.
TEST(MadeLines, TellWhenEveryByteAboveAsciiWasPartOfAValidCharacter)
{
    const struct {
        std::string line;
        bool valid;
    } cases[] = {
        {"caf\xC3\xA9", true},                                  // as it stands
        {"\x1B[31m\xE4\xB8\xAD\t" + x(90) + "\xC3\xA9", true},  // controls, tabs and a wrap
        {"caf\xE9", false},                                     // a byte alone
        {"\x1B[31mcaf\xE9", false},
        {"\xC2\x9B", false},  // valid, but a C1 control: read alone
    };
    for (const auto& [line, valid] : cases) {
        LineMaker maker{};
        Collect collect;
        EXPECT_EQ(make_line(maker, collect, line.data(), line.size()), valid) << testing::PrintToString(line);
    }
}

}  // namespace
