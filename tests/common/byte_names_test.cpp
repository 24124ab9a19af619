// What printable ASCII is, a byte and eight at a time: the count of the
// printable bytes that begin a text is the same whichever way it is found.
#include "byte_names.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>

#include "test_helpers.h"

namespace {

using namespace std::string_literals;

std::size_t prefix_of(const std::string& text)
{
    return printable_ascii_prefix(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

struct PrefixCase {
    const char* name;
    std::string text;
    std::size_t printable;
};

void PrintTo(const PrefixCase& test_case, std::ostream* os) { *os << test_case.name; }

class PrintablePrefix : public testing::TestWithParam<PrefixCase> {};

TEST_P(PrintablePrefix, EndsAtTheFirstOtherByte)
{
    EXPECT_EQ(prefix_of(GetParam().text), GetParam().printable);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintablePrefix,
    testing::Values(PrefixCase{"empty", "", 0}, PrefixCase{"shorter_than_a_word", "ab~", 3},
                    PrefixCase{"a_word", "abcdefgh", 8}, PrefixCase{"a_word_and_a_half", "abcdefgh ~abc", 13},
                    PrefixCase{"blank_and_tilde_are_printable", "        ~~~~~~~~", 16},
                    PrefixCase{"tab_is_not", "abc\tdefgh", 3},
                    PrefixCase{"line_feed_is_not", "abcdefgh\nab", 8},
                    PrefixCase{"nul", "abcdefghij\0klmnop"s, 10},
                    PrefixCase{"a_borrow_below_a_blank", "abcdef \x01ijklmnop", 7},
                    PrefixCase{"a_carry_past_a_tilde", "abcdef~\x7Fijklmnop", 7},
                    PrefixCase{"controls_one_after_another", "\x01\x1F\x7F\x80 abcdefgh", 0},
                    PrefixCase{"after_the_last_word", "abcdefghijklmnop\x1B", 16},
                    PrefixCase{"high_byte", "abcdefghijk\xC3\xA9", 11}),
    CaseName{});

// Every other byte, at every place of two words and of the bytes after them,
// after printable bytes that a borrow or a carry from it would mark.
TEST(PrintablePrefix, StopsAtAnyOtherByteAnywhere)
{
    const std::string printable = "The quick brown fox";
    for (unsigned other = 0; other < 256; ++other) {
        if (is_printable_ascii(static_cast<unsigned char>(other))) {
            continue;
        }
        for (std::size_t at = 0; at < printable.size(); ++at) {
            std::string text = printable;
            text[at] = static_cast<char>(other);
            EXPECT_EQ(prefix_of(text), at) << other << " at " << at;
        }
    }
}

TEST(PrintableByte, IsBlankToTilde)
{
    for (unsigned byte = 0; byte < 256; ++byte) {
        EXPECT_EQ(is_printable_ascii(static_cast<unsigned char>(byte)), byte >= 0x20 && byte <= 0x7E) << byte;
    }
}

}  // namespace
