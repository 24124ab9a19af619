// The traits of characters that the line making looks up: the tables made
// from the Unicode Character Database.
#include <gtest/gtest.h>

#include <cstdint>
#include <ios>
#include <vector>

#include "test_helpers.h"
#include "unicode_tables.h"

namespace {

// One character and the two traits wanted of it. They are looked up together but checked apart, so
// a wrong class does not hide a wrong width.
struct TraitsCase {
    const char* name;
    std::uint32_t code_point;
    BreakClass break_class;
    unsigned char width;
};

void PrintTo(const TraitsCase& test_case, std::ostream* os) { *os << test_case.name; }

class TraitsOfCharacters : public testing::TestWithParam<TraitsCase> {};

TEST_P(TraitsOfCharacters, AreThoseOfTheUnicodeData)
{
    const CharacterTraits traits = traits_of(GetParam().code_point);
    EXPECT_EQ(traits.break_class, GetParam().break_class);
    EXPECT_EQ(traits.width, GetParam().width);
}

// 0xFFFF and 0x10000 stand on both sides of the plane's end, where the test below stops. 0x110000
// is one more than the last code point, 0x10FFFF: the lookup must still answer, with the
// alphabetic class and width 1 that characters without a range get.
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
    // A character that no range names keeps these values.
    std::vector<CharacterTraits> expected(PLANE_SIZE, CharacterTraits{BreakAlphabetic, 1});
    // Stops at the first range that begins past the plane, which relies on the ranges being sorted
    // by first: one of the plane placed after it would be left out of expected. The count is
    // tested before the entry is read.
    for (std::size_t i = 0; i < BREAK_CLASS_RANGES_COUNT && BREAK_CLASS_RANGES[i].first < PLANE_SIZE; ++i) {
        // last belongs to the range, hence the <=. A range may begin in the plane and end past it;
        // the second bound keeps c inside expected.
        for (std::uint32_t c = BREAK_CLASS_RANGES[i].first; c <= BREAK_CLASS_RANGES[i].last && c < PLANE_SIZE;
             ++c) {
            expected[c].break_class = static_cast<BreakClass>(BREAK_CLASS_RANGES[i].value);
        }
    }
    // The widths have ranges of their own, laid over the same entries, so a character can take its
    // class from one table and its width from the other or from the default.
    for (std::size_t i = 0; i < WIDTH_RANGES_COUNT && WIDTH_RANGES[i].first < PLANE_SIZE; ++i) {
        for (std::uint32_t c = WIDTH_RANGES[i].first; c <= WIDTH_RANGES[i].last && c < PLANE_SIZE; ++c) {
            expected[c].width = WIDTH_RANGES[i].value;
        }
    }
    for (std::uint32_t c = 0; c < PLANE_SIZE; ++c) {
        // ASSERT ends the test at the first difference, as one wrong range could otherwise report
        // thousands of characters.
        ASSERT_EQ(traits_of(c).break_class, expected[c].break_class) << std::hex << c;
        ASSERT_EQ(traits_of(c).width, expected[c].width) << std::hex << c;
    }
}

}  // namespace
