// The mending of text mis-encoded with C1 controls: Debian's own quote files
// and the stretches around what it mends, whole and in two parts split
// anywhere.
#include "text_mending.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "test_helpers.h"

namespace {

struct Mended {
    std::string text;
    unsigned long long mended;
    unsigned long long dropped;

    bool operator==(const Mended& other) const = default;
};

void PrintTo(const Mended& mended, std::ostream* os)
{
    *os << testing::PrintToString(mended.text) << ", " << mended.mended << " mended, " << mended.dropped
        << " dropped";
}

// Each part is held to its size, so that a sanitizer sees a read past it.
Mended mended_in_parts(const std::vector<std::string>& parts)
{
    TextMending mending;
    std::string text;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const std::vector<char> part(parts[k].begin(), parts[k].end());
        std::size_t length = part.size();
        const char* made = mend_text(mending, part.data(), length, k + 1 == parts.size());
        text.append(made, length);
    }
    return Mended{text, mending.mended, mending.dropped};
}

struct MendingCase {
    const char* name;
    std::string text;
    Mended mended;
};

void PrintTo(const MendingCase& test_case, std::ostream* os) { *os << test_case.name; }

class TextMended : public testing::TestWithParam<MendingCase> {};

TEST_P(TextMended, AsItsWriterWroteIt) { EXPECT_EQ(mended_in_parts({GetParam().text}), GetParam().mended); }

// A stretch is held at a part's end until the next part tells where it ends.
TEST_P(TextMended, TheSameInTwoPartsSplitAnywhere)
{
    const std::string& text = GetParam().text;
    for (std::size_t split = 0; split <= text.size(); ++split) {
        EXPECT_EQ(mended_in_parts({text.substr(0, split), text.substr(split)}), GetParam().mended)
            << "split at " << split;
    }
}

// The characters U+0080..U+00FF, as the bytes of their values read as Latin-1.
const std::string A_CIRCUMFLEX = "\xC3\xA2";          // â, the lead E2
const std::string A_TILDE = "\xC3\x83";               // Ã, the lead C3
const std::string CAPITAL_A_CIRCUMFLEX = "\xC3\x82";  // Â, the lead C2
const std::string E_ACUTE = "\xC3\xA9";
const std::string CENT = "\xC2\xA2";  // ¢, the byte A2
const std::string COPYRIGHT = "\xC2\xA9";
// U+0080..U+009F: the C1 controls of each value.
std::string c1(unsigned char value) { return std::string{'\xC2', static_cast<char>(value)}; }

const std::string ASTERISK_OPERATOR = "\xE2\x88\x97";  // ∗
const std::string LEFT_QUOTE = "\xE2\x80\x9C";
const std::string RIGHT_QUOTE = "\xE2\x80\x9D";
const std::string APOSTROPHE = "\xE2\x80\x99";  // ’, U+2019
// The 8-bit CSI in UTF-8, U+009B, and Windows-1252's character of 0x9B, ›.
const std::string CSI = "\xC2\x9B";
const std::string SINGLE_RIGHT_ANGLE = "\xE2\x80\xBA";

INSTANTIATE_TEST_SUITE_P(
    Cases, TextMended,
    testing::Values(
        // computers, line 5453, of Debian's fortunes: the OSC U+009D in it took
        // the rest of the line as a control string.
        MendingCase{"computers_5453",
                    "[" + A_CIRCUMFLEX + c1(0x88) + c1(0x97) + A_CIRCUMFLEX + c1(0x88) + c1(0x97) +
                        "] This is marketing-speak for " + A_CIRCUMFLEX + c1(0x80) + c1(0x9C) + "wrong" +
                        A_CIRCUMFLEX + c1(0x80) + c1(0x9D) + "; you can say the same thing",
                    {"[" + ASTERISK_OPERATOR + ASTERISK_OPERATOR + "] This is marketing-speak for " +
                         LEFT_QUOTE + "wrong" + RIGHT_QUOTE + "; you can say the same thing",
                     4, 0}},
        // de/zitate, lines 44990 and 44991, of fortunes-de: a C1 control alone.
        MendingCase{"zitate_44990",
                    "Schafft er" + c1(0x92) + "s wohl auch noch bis neunzig?",
                    {"Schafft er" + APOSTROPHE + "s wohl auch noch bis neunzig?", 1, 0}},
        MendingCase{"zitate_44991",
                    "G\xC3\xBCnstig w\xC3\xA4r" + c1(0x92) + "s, denn" + c1(0x92) + "s reimt",
                    {"G\xC3\xBCnstig w\xC3\xA4r" + APOSTROPHE + "s, denn" + APOSTROPHE + "s reimt", 2, 0}},
        // law, line 1288, of fortunes: mis-encoded twice, and mended twice.
        MendingCase{"law_1288",
                    "Here" + A_TILDE + CENT + CAPITAL_A_CIRCUMFLEX + c1(0x80) + CAPITAL_A_CIRCUMFLEX +
                        c1(0x99) + "s the thing",
                    {"Here" + APOSTROPHE + "s the thing", 1, 0}},
        // Each pass reads the text whole: a character the first left, whose
        // value goes on with what the first made, is mended by the second.
        MendingCase{"second_pass_joins_what_the_first_left",
                    A_CIRCUMFLEX + CAPITAL_A_CIRCUMFLEX + c1(0x80) + CAPITAL_A_CIRCUMFLEX + c1(0x99),
                    {APOSTROPHE, 1, 0}},
        MendingCase{"text_without_c1_stays",
                    "caf" + E_ACUTE + " " + A_TILDE + COPYRIGHT + " \xE2\x82\xAC",
                    {"caf" + E_ACUTE + " " + A_TILDE + COPYRIGHT + " \xE2\x82\xAC", 0, 0}},
        // Of a run of such characters, only the stretch that is valid UTF-8
        // and holds a C1 control is read as UTF-8.
        MendingCase{"character_before_a_stretch_stays",
                    "caf" + E_ACUTE + A_CIRCUMFLEX + c1(0x80) + c1(0x9C) + "x",
                    {"caf" + E_ACUTE + LEFT_QUOTE + "x", 1, 0}},
        MendingCase{"stretch_without_c1_beside_one_stays",
                    A_TILDE + COPYRIGHT + "x" + c1(0x92),
                    {A_TILDE + COPYRIGHT + "x" + APOSTROPHE, 1, 0}},
        MendingCase{"stretch_with_c1_mends_its_other_characters_too",
                    A_TILDE + COPYRIGHT + A_CIRCUMFLEX + c1(0x80) + c1(0x9C),
                    {E_ACUTE + LEFT_QUOTE, 2, 0}},
        MendingCase{"ascii_before_a_byte_alone_is_no_character",
                    A_CIRCUMFLEX + "a\x80" + c1(0x9C),
                    {A_CIRCUMFLEX + "a\x80\xC5\x93", 1, 0}},
        MendingCase{"character_past_u00ff_parts_a_stretch",
                    A_CIRCUMFLEX + "\xC4\x80" + c1(0x9C),
                    {A_CIRCUMFLEX + "\xC4\x80\xC5\x93", 1, 0}},
        // The first and the last C1 control each make a stretch one to mend.
        MendingCase{"only_c1_the_first_of_them", A_TILDE + c1(0x80), {"\xC3\x80", 1, 0}},
        MendingCase{"only_c1_the_last_of_them", A_TILDE + c1(0x9F), {"\xC3\x9F", 1, 0}},
        MendingCase{"cut_character_is_no_stretch",
                    A_CIRCUMFLEX + c1(0x80) + "x",
                    {A_CIRCUMFLEX + "\xE2\x82\xAC"
                                    "x",
                     1, 0}},
        MendingCase{"four_bytes", "\xC3\xB0" + c1(0x9F) + c1(0x98) + c1(0x80), {"\xF0\x9F\x98\x80", 1, 0}},
        MendingCase{"overlong_form_is_no_utf8",
                    "\xC3\xA0" + c1(0x80) + c1(0x80),
                    {"\xC3\xA0\xE2\x82\xAC\xE2\x82\xAC", 2, 0}},
        // Left over, a C1 control is its Windows-1252 character, or goes.
        MendingCase{
            "first_and_last_c1_of_windows_1252", c1(0x80) + "-" + c1(0x9F), {"\xE2\x82\xAC-\xC5\xB8", 2, 0}},
        MendingCase{"five_undefined_dropped_alone",
                    "a" + c1(0x81) + "b" + c1(0x8D) + "c" + c1(0x8F) + c1(0x90) + c1(0x9D) + "d",
                    {"abcd", 0, 5}},
        MendingCase{"highest_two_byte_character_stays", "\xC3\xBF\xC2\xBF", {"\xC3\xBF\xC2\xBF", 0, 0}},
        // U+009B that begins a colour sequence stays, and parts the characters
        // around it; any other is Windows-1252's.
        MendingCase{"colour_sequence_stays", "a" + CSI + "31mred", {"a" + CSI + "31mred", 0, 0}},
        MendingCase{"colour_sequence_of_every_parameter", CSI + "0;1:2m", {CSI + "0;1:2m", 0, 0}},
        MendingCase{"csi_of_no_colour", "a" + CSI + "2Jb", {"a" + SINGLE_RIGHT_ANGLE + "2Jb", 1, 0}},
        MendingCase{"csi_at_the_end", "a" + CSI, {"a" + SINGLE_RIGHT_ANGLE, 1, 0}},
        // What follows a stretch mended moves up behind it.
        MendingCase{"characters_after_a_stretch_mended_stay",
                    A_CIRCUMFLEX + c1(0x80) + c1(0x9C) + A_TILDE + A_TILDE + COPYRIGHT,
                    {LEFT_QUOTE + A_TILDE + A_TILDE + COPYRIGHT, 1, 0}},
        MendingCase{"colour_after_a_mended_stretch",
                    A_CIRCUMFLEX + c1(0x80) + c1(0x9C) + CSI + "31mx",
                    {LEFT_QUOTE + CSI + "31mx", 1, 0}},
        MendingCase{"colour_parts_a_stretch",
                    A_CIRCUMFLEX + CSI + "m" + c1(0x80) + c1(0x99),
                    {A_CIRCUMFLEX + CSI + "m\xE2\x82\xAC\xE2\x84\xA2", 2, 0}},
        MendingCase{"colour_sequence_too_long",
                    CSI + run_of(63, '1') + "m",
                    {SINGLE_RIGHT_ANGLE + run_of(63, '1') + "m", 1, 0}},
        MendingCase{
            "longest_colour_sequence", CSI + run_of(61, ';') + "m", {CSI + run_of(61, ';') + "m", 0, 0}},
        // A byte alone is no character: the line making drops it.
        MendingCase{"byte_alone_stays", "a\x92" + c1(0x92) + "\xC2", {"a\x92" + APOSTROPHE + "\xC2", 1, 0}}),
    CaseName{});

// The most a part holds, after the most that is held before it, of C1
// controls that become characters of three bytes each.
TEST(TextMending, MendsTheLongestPartAfterTheLongestHeld)
{
    const std::string held = repeated(E_ACUTE, static_cast<int>(MENDING_HELD / 2) - 1) + A_CIRCUMFLEX;
    const int controls = static_cast<int>(MENDING_PART / 2) - 1;
    const Mended mended = mended_in_parts({"x" + held, "x" + repeated(c1(0x92), controls)});
    // Compared whole, but not shown whole.
    EXPECT_TRUE(mended.text == "x" + held + "x" + repeated(APOSTROPHE, controls)) << mended.text.size();
    EXPECT_EQ(mended.mended, static_cast<unsigned long long>(controls));
    // Text mended and text as it stands, all along the part: each character
    // mended is counted, and no other.
    const int units = static_cast<int>(MENDING_PART / 9) - 1;
    const Mended mixed = mended_in_parts(
        {repeated("a" + c1(0x92) + A_CIRCUMFLEX + c1(0x80) + c1(0x9C), units) + "a" + A_TILDE + COPYRIGHT});
    EXPECT_TRUE(mixed.text == repeated("a" + APOSTROPHE + LEFT_QUOTE, units) + "a" + A_TILDE + COPYRIGHT)
        << mixed.text.size();
    EXPECT_EQ(mixed.mended, 2ULL * static_cast<unsigned long long>(units));
}

// The text is looked at to its end alone, whatever lies past it: here, the
// bytes of the text mended before, a C1 control after a lone lead and the
// final byte of a colour.
TEST(TextMending, LooksAtTheTextAlone)
{
    EXPECT_EQ(mended_in_parts({c1(0x92) + c1(0x92)}), (Mended{APOSTROPHE + APOSTROPHE, 2, 0}));
    EXPECT_EQ(mended_in_parts({"\xC2", "\x92\xC2"}), (Mended{APOSTROPHE + "\xC2", 1, 0}));
    EXPECT_EQ(mended_in_parts({"ab" + CSI + "31m" + c1(0x92)}),
              (Mended{"ab" + CSI + "31m" + APOSTROPHE, 1, 0}));
    EXPECT_EQ(mended_in_parts({E_ACUTE + "\xC2",
                               "\x9B"
                               "31"}),
              (Mended{E_ACUTE + SINGLE_RIGHT_ANGLE + "31", 1, 0}));
}

// A part held back reaches no further than MENDING_HELD bytes: the end of a
// longer stretch is mended as it stands.
TEST(TextMending, HoldsNoLongerStretchAtAPartsEnd)
{
    const std::string before = repeated(E_ACUTE, static_cast<int>(MENDING_HELD / 2));
    const std::string mended_whole = before + LEFT_QUOTE;
    EXPECT_EQ(mended_in_parts({before.substr(2) + A_CIRCUMFLEX, c1(0x80) + c1(0x9C)}),
              (Mended{before.substr(2) + LEFT_QUOTE, 1, 0}));
    EXPECT_EQ(mended_in_parts({before + A_CIRCUMFLEX, c1(0x80) + c1(0x9C)}),
              (Mended{before + A_CIRCUMFLEX + "\xE2\x82\xAC\xC5\x93", 2, 0}));
    EXPECT_EQ(mended_in_parts({before + A_CIRCUMFLEX + c1(0x80) + c1(0x9C)}), (Mended{mended_whole, 1, 0}));
}

// Text without a C1 control in UTF-8, the most of any file, is not copied.
TEST(TextMending, GivesTheTextItselfWhenThereIsNothingToMend)
{
    const std::string inverted_question_mark = "\xC2\xBF";
    for (const std::string& text : std::vector<std::string>{"", "caf" + E_ACUTE, inverted_question_mark + "a",
                                                            "a\xC2", "\xC2\xC2\xA0", "a\x92"}) {
        TextMending mending;
        std::size_t length = text.size();
        EXPECT_FALSE(holds_utf8_c1(text.data(), text.size())) << testing::PrintToString(text);
        EXPECT_EQ(mend_text(mending, text.data(), length, true), text.data()) << testing::PrintToString(text);
        EXPECT_EQ(length, text.size());
    }
    EXPECT_TRUE(holds_utf8_c1("a\xC2\xC2\x80", 4));
    EXPECT_TRUE(holds_utf8_c1("\xC2\x9F", 2));
}

}  // namespace
