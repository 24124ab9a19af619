// The UTF-8 of the tools: the characters it takes as valid, their code
// points, the start of one that a read cuts, and the form of a code point.
#include "utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "test_helpers.h"

namespace {

using namespace std::string_literals;

// The pointer leads into text's own buffer, so it holds only while text lives. Pass a string that
// outlives the use, as a test's parameter does, and take the size from the same string.
const unsigned char* bytes_of(const std::string& text)
{
    return reinterpret_cast<const unsigned char*>(text.data());
}

// What begins the bytes: the length of the valid character of more than a
// byte (0: none), that of the plain character, printable ASCII or a valid
// character but a C1 control (0: none), and the code point of either.
struct DecodeCase {
    const char* name;
    // May run on past the character: "\xC3\xA9x" holds three bytes, and the length wanted is still
    // 2.
    std::string bytes;
    std::size_t character;
    // It parts from character in two ways: "A" has 0 there and 1 here, while the C1 control C2 80
    // has 2 there and 0 here.
    std::size_t plain;
    // Left at 0 in the rows where both lengths are 0, since no check then reads it.
    std::uint32_t code_point;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failure would print the row as raw object bytes.
void PrintTo(const DecodeCase& test_case, std::ostream* os) { *os << test_case.name; }

class DecodeUtf8 : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeUtf8, TakesTheValidCharacterAndItsCodePoint)
{
    const DecodeCase& row = GetParam();
    const unsigned char* bytes = bytes_of(row.bytes);
    EXPECT_EQ(utf8_character_length(bytes, row.bytes.size()), row.character);
    std::uint32_t code_point = 0;
    const std::size_t decoded = decode_utf8(bytes, row.bytes.size(), code_point);
    // Decoding takes text of two bytes or more alone. The euro's plain length 3 is wanted as it
    // is, but "A" with 1 and a C1 control with 0 both give 0.
    EXPECT_EQ(decoded, row.plain > 1 ? row.plain : 0);
    if (decoded > 0) {
        EXPECT_EQ(code_point, row.code_point);
    }
    // A variable of its own, so that a code point left by decode_utf8 cannot pass for one set by
    // plain_character.
    std::uint32_t plain_point = 0;
    EXPECT_EQ(plain_character(bytes, row.bytes.size(), plain_point), row.plain);
    if (row.plain > 0) {
        EXPECT_EQ(plain_point, row.code_point);
    }
    // The character's length comes first, so that a C1 control, whose plain length is 0, is still
    // read: C2 80 gives 0x80. "A" falls back to 1, and invalid bytes leave 0 and skip the call.
    // For the euro, E2 82 AC, the sum is 0x2000 + 0x80 + 0x2C = 0x20AC.
    const std::size_t length = row.character > 0 ? row.character : row.plain;
    if (length > 0) {
        EXPECT_EQ(utf8_code_point(bytes, length), row.code_point);
    }
}

// The rows stand on both sides of each limit. ED 9F BF is U+D7FF, and ED A0 80 would be U+D800,
// the first surrogate; F4 90 80 80 would be 0x110000. E0 9F BF would be 0x7FF, which two bytes can
// hold, so it is overlong.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeUtf8,
    testing::Values(DecodeCase{"lowest_text_of_two", "\xC2\xA0", 2, 2, 0xA0},
                    DecodeCase{"e_acute", "\xC3\xA9x", 2, 2, 0xE9},
                    DecodeCase{"highest_of_two", "\xDF\xBF", 2, 2, 0x7FF},
                    DecodeCase{"lowest_of_three", "\xE0\xA0\x80", 3, 3, 0x800},
                    DecodeCase{"euro", "\xE2\x82\xAC", 3, 3, 0x20AC},
                    DecodeCase{"last_before_the_surrogates", "\xED\x9F\xBF", 3, 3, 0xD7FF},
                    DecodeCase{"highest_of_three", "\xEF\xBF\xBF", 3, 3, 0xFFFF},
                    DecodeCase{"lowest_of_four", "\xF0\x90\x80\x80", 4, 4, 0x10000},
                    DecodeCase{"grinning_face", "\xF0\x9F\x98\x80", 4, 4, 0x1F600},
                    DecodeCase{"of_the_middle_leads", "\xF3\xBF\xBF\xBF", 4, 4, 0xFFFFF},
                    DecodeCase{"highest_code_point", "\xF4\x8F\xBF\xBF", 4, 4, 0x10FFFF},
                    DecodeCase{"lowest_c1", "\xC2\x80", 2, 0, 0x80},
                    DecodeCase{"highest_c1", "\xC2\x9F", 2, 0, 0x9F},
                    DecodeCase{"ascii_letter", "A", 0, 1, 0x41}, DecodeCase{"ascii_control", "\x1b", 0, 0, 0},
                    DecodeCase{"overlong_of_two", "\xC1\xBF", 0, 0, 0},
                    DecodeCase{"overlong_of_three", "\xE0\x9F\xBF", 0, 0, 0},
                    DecodeCase{"surrogate", "\xED\xA0\x80", 0, 0, 0},
                    DecodeCase{"overlong_of_four", "\xF0\x8F\xBF\xBF", 0, 0, 0},
                    DecodeCase{"past_the_last_code_point", "\xF4\x90\x80\x80", 0, 0, 0},
                    DecodeCase{"lead_past_the_last", "\xF5\x80\x80\x80", 0, 0, 0},
                    DecodeCase{"continuation_alone", "\x80", 0, 0, 0},
                    DecodeCase{"third_byte_no_continuation", "\xE2\x82x", 0, 0, 0},
                    DecodeCase{"fourth_byte_no_continuation", "\xF0\x9F\x98x", 0, 0, 0},
                    DecodeCase{"cut_short", "\xE2\x82", 0, 0, 0}),
    CaseName{});

struct CutCase {
    const char* name;
    std::string bytes;
    // True where more bytes could still complete a valid character; a whole one is not cut.
    bool cut;
};

void PrintTo(const CutCase& test_case, std::ostream* os) { *os << test_case.name; }

class CutCharacter : public testing::TestWithParam<CutCase> {};

TEST_P(CutCharacter, IsTheStartOfAValidOne)
{
    EXPECT_EQ(is_cut_utf8(bytes_of(GetParam().bytes), GetParam().bytes.size()), GetParam().cut);
}

// C2 counts as cut even though a C1 control may follow. E0 80 does not, as E0 needs a second byte
// of at least A0. The literal "\xE2" "a" is in two parts because a is a hex digit and would join
// the escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, CutCharacter,
    testing::Values(CutCase{"lead_of_two", "\xC3", true}, CutCase{"lead_of_a_c1_in_utf8", "\xC2", true},
                    CutCase{"lead_of_three", "\xE2", true}, CutCase{"two_of_three", "\xE2\x82", true},
                    CutCase{"three_of_four", "\xF0\x9F\x98", true},
                    CutCase{"whole_character", "\xC3\xA9", false}, CutCase{"ascii", "a", false},
                    CutCase{"continuation", "\x9B", false}, CutCase{"invalid_lead", "\xC0", false},
                    CutCase{"wrong_second_byte", "\xE0\x80", false},
                    CutCase{"lead_then_text",
                            "\xE2"
                            "a",
                            false},
                    CutCase{"past_the_last_code_point", "\xF4\x90", false}),
    CaseName{});

// The UTF-8 of a code point, as the Unicode Standard's table of forms gives it.
struct EncodeCase {
    const char* name;
    std::uint32_t code_point;
    std::string utf8;
};

void PrintTo(const EncodeCase& test_case, std::ostream* os) { *os << test_case.name; }

class EncodeUtf8 : public testing::TestWithParam<EncodeCase> {};

TEST_P(EncodeUtf8, WritesTheFormOfTheCodePoint)
{
    // Four bytes hold the longest form, with no room for a terminator, so the returned length
    // alone marks the end.
    char output[4] = {};
    const std::size_t length = put_utf8(GetParam().code_point, output);
    EXPECT_EQ(std::string(output, length), GetParam().utf8);
}

// The "nul" row needs the s suffix: "\0"s is a string of one byte, where a plain "\0" would
// convert to an empty one. U+0080 is encoded like any other code point, though decode_utf8 gives 0
// for its bytes.
INSTANTIATE_TEST_SUITE_P(Cases, EncodeUtf8,
                         testing::Values(EncodeCase{"nul", 0x0, "\0"s}, EncodeCase{"letter", 0x41, "A"},
                                         EncodeCase{"delete", 0x7F, "\x7F"},
                                         EncodeCase{"lowest_of_two", 0x80, "\xC2\x80"},
                                         EncodeCase{"e_acute", 0xE9, "\xC3\xA9"},
                                         EncodeCase{"highest_of_two", 0x7FF, "\xDF\xBF"},
                                         EncodeCase{"lowest_of_three", 0x800, "\xE0\xA0\x80"},
                                         EncodeCase{"euro", 0x20AC, "\xE2\x82\xAC"},
                                         EncodeCase{"replacement_character", 0xFFFD, "\xEF\xBF\xBD"},
                                         EncodeCase{"highest_of_three", 0xFFFF, "\xEF\xBF\xBF"},
                                         EncodeCase{"lowest_of_four", 0x10000, "\xF0\x90\x80\x80"},
                                         EncodeCase{"grinning_face", 0x1F600, "\xF0\x9F\x98\x80"},
                                         EncodeCase{"highest_code_point", 0x10FFFF, "\xF4\x8F\xBF\xBF"}),
                         CaseName{});

}  // namespace
