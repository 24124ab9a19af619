// The traits of characters that the line making looks up in the tables made
// from the Unicode Character Database: a row of each kind of character the
// wrap tells apart, in each plane that quotes use, and past the last code
// point. (make_break_tables.py looks every code point up in the table it
// makes before it writes it.)
#include <gtest/gtest.h>

#include <cstdint>

#include "break_classes.h"
#include "line_character.h"
#include "test_helpers.h"
#include "utf8.h"

namespace {

// Each row pairs one code point with the four traits expected of it, and the one parameterised
// test below looks the code point up with break_traits_of and compares trait by trait. The lookup
// keeps no state between calls, so the rows stand in any order and a new kind of character needs
// only a new row.
struct TraitsCase {
    const char* name;
    std::uint32_t code_point;
    // The class as LB1 leaves it: 0x10FFFF, which has no class of its own, expects LineAL and not
    // XX.
    LineClass line;
    ClusterClass cluster;
    // Columns on a terminal: 0 for the combining acute, 2 for an ideograph, but 1 for the zero
    // width space.
    unsigned char width;
    // Not to be derived from the line class: the no-break space is LineGL and the en space LineBA,
    // yet both are spaces, while the zero width space is not.
    bool space;
};

// GoogleTest finds this by the argument's type, so it must stay in the namespace of TraitsCase;
// without it a failure would print the row as raw bytes.
void PrintTo(const TraitsCase& test_case, std::ostream* os) { *os << test_case.name; }

class LookedUpTraits : public testing::TestWithParam<TraitsCase> {};

TEST_P(LookedUpTraits, AreThoseOfTheUnicodeData)
{
    const BreakTraits traits = break_traits_of(GetParam().code_point);
    // EXPECT rather than ASSERT, so that one run shows every trait that differs for the character.
    EXPECT_EQ(traits.line, GetParam().line);
    EXPECT_EQ(traits.cluster, GetParam().cluster);
    EXPECT_EQ(traits.width, GetParam().width);
    EXPECT_EQ(traits.space, GetParam().space);
}

// The rows at 0xFFFF and 0x10000 meet at the edge of the first plane, those at 0x10FFFF and
// 0x110000 at the end of Unicode, where a lookup by index is likeliest to slip.
INSTANTIATE_TEST_SUITE_P(
    Cases, LookedUpTraits,
    testing::Values(TraitsCase{"letter", 0x41, LineAL, ClusterOther, 1, false},
                    TraitsCase{"blank", 0x20, LineSP, ClusterOther, 1, true},
                    TraitsCase{"opening_parenthesis", 0x28, LineOP, ClusterOther, 1, false},
                    TraitsCase{"exclamation_mark", 0x21, LineEX, ClusterOther, 1, false},
                    TraitsCase{"hyphen", 0x2D, LineHY, ClusterOther, 1, false},
                    TraitsCase{"no_break_space", 0xA0, LineGL, ClusterOther, 1, true},
                    TraitsCase{"combining_acute", 0x301, LineCM, ClusterExtend, 0, false},
                    TraitsCase{"en_space", 0x2002, LineBA, ClusterOther, 1, true},
                    TraitsCase{"zero_width_space", 0x200B, LineZW, ClusterControl, 1, false},
                    TraitsCase{"narrow_no_break_space", 0x202F, LineGL, ClusterOther, 1, true},
                    TraitsCase{"ideographic_space", 0x3000, LineBA, ClusterOther, 2, true},
                    TraitsCase{"ideograph", 0x4E2D, LineID, ClusterOther, 2, false},
                    TraitsCase{"ideographic_full_stop", 0x3002, LineCL, ClusterOther, 2, false},
                    TraitsCase{"left_corner_bracket", 0x300C, LineOPWide, ClusterOther, 2, false},
                    TraitsCase{"fullwidth_exclamation_mark", 0xFF01, LineEX, ClusterOther, 2, false},
                    TraitsCase{"hangul_syllable", 0xAC00, LineH2, ClusterLV, 2, false},
                    TraitsCase{"replacement_character", 0xFFFD, LineAL, ClusterOther, 1, false},
                    TraitsCase{"last_of_the_plane", 0xFFFF, LineAL, ClusterOther, 1, false},
                    TraitsCase{"first_past_the_plane", 0x10000, LineAL, ClusterOther, 1, false},
                    TraitsCase{"regional_indicator", 0x1F1E9, LineRI, ClusterRegionalIndicator, 1, false},
                    TraitsCase{"emoji_past_the_plane", 0x1F600, LineID, ClusterPictographic, 2, false},
                    TraitsCase{"emoji_modifier_base", 0x1F44D, LineEB, ClusterPictographic, 2, false},
                    TraitsCase{"ideograph_past_the_plane", 0x20000, LineID, ClusterOther, 2, false},
                    TraitsCase{"last_code_point", 0x10FFFF, LineAL, ClusterOther, 1, false},
                    TraitsCase{"past_the_last_code_point", 0x110000, LineAL, ClusterOther, 1, false}),
    CaseName{});

// The kinds of character that a byte test finds, whose runs the wrap's break
// engines take as their first and last: each code point is of the kind its
// range names, and has the kind's traits.
TEST(CharacterKinds, AreFoundByTheirBytesAndShareTheirTraits)
{
    const auto in = [](std::uint32_t code_point, std::uint32_t first, std::uint32_t last) {
        return code_point >= first && code_point <= last;
    };
    for (std::uint32_t code_point = 0; code_point <= LAST_CODE_POINT; ++code_point) {
        if (in(code_point, 0xD800, 0xDFFF)) {
            continue;
        }
        unsigned char bytes[UTF8_MOST_BYTES];
        const std::size_t length = put_utf8(code_point, reinterpret_cast<char*>(bytes));
        const bool digit = in(code_point, '0', '9');
        const bool letter = digit || in(code_point, 'A', 'Z') || in(code_point, 'a', 'z') ||
                            in(code_point, 0xC0, 0x27F) || in(code_point, 0x380, 0x47F) ||
                            in(code_point, 0x2500, 0x257F);
        const bool ideograph = in(code_point, 0x4E00, 0x9FFF);
        ASSERT_EQ(letter_length(bytes, length), letter ? length : 0) << std::hex << code_point;
        ASSERT_EQ(is_ideograph(bytes, length), ideograph) << std::hex << code_point;
        const BreakTraits traits = break_traits_of(code_point);
        if (letter || ideograph) {
            const LineClass line = ideograph ? LineID : digit ? LineNU : LineAL;
            ASSERT_EQ(traits.line, line) << std::hex << code_point;
            ASSERT_EQ(traits.cluster, ClusterOther) << std::hex << code_point;
            ASSERT_EQ(traits.width, ideograph ? IDEOGRAPH_COLUMNS : 1) << std::hex << code_point;
            ASSERT_FALSE(traits.space) << std::hex << code_point;
        }
    }
}

}  // namespace
