/*
 * Builds index headers in memory and checks the verdict that judge_fortune_index gives on each,
 * then checks decode_rot13 on whole strings. In the index table, word and header make the bytes of
 * a row, and the row says how much longer the index is told to be, so an index of any size is
 * described without a file. A rot13 row holds the input and the text it must become.
 */
#include "fortune_index.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "test_helpers.h"

namespace {

using namespace std::string_literals;

// A big-endian 32-bit word.
std::string word(unsigned int value)
{
    // Each cast keeps the low eight bits of its shift: 2 gives 00 00 00 02, and 0x02000000 gives
    // 02 00 00 00, a 2 in the other byte order.
    return std::string{static_cast<char>(value >> 24U), static_cast<char>(value >> 16U),
                       static_cast<char>(value >> 8U), static_cast<char>(value)};
}

// The header of an index: version, quotes, longest, shortest, flags, then
// the delimiter and its three pad bytes.
std::string header(unsigned int version, unsigned int quotes, unsigned int longest, unsigned int shortest,
                   unsigned int flags)
{
    // Five words and four bytes make 24. The s suffix keeps the NULs; a plain literal would end at
    // the first and leave 21.
    return word(version) + word(quotes) + word(longest) + word(shortest) + word(flags) + "%\0\0\0"s;
}

struct IndexCase {
    const char* name;
    std::string bytes;               // the index's first bytes
    // Only added to the size told to the judge; the buffer holds no such bytes.
    unsigned long long extra_bytes;  // of the index past them
    IndexVerdict verdict;
};

void PrintTo(const IndexCase& test_case, std::ostream* os) { *os << test_case.name; }

class FortuneIndex : public testing::TestWithParam<IndexCase> {};

TEST_P(FortuneIndex, IsJudgedByItsHeader)
{
    const std::string& bytes = GetParam().bytes;
    EXPECT_EQ(judge_fortune_index(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                  bytes.size() + GetParam().extra_bytes),
              GetParam().verdict);
}

// Offsets take four bytes a quote: 3 quotes fit in 12 bytes past the header, not in 11. Of the
// flags, the bit 4 alone decides: 7 has it and is rotated, 0xFFFFFFFB has every bit but it and is
// plain.
INSTANTIATE_TEST_SUITE_P(
    Cases, FortuneIndex,
    testing::Values(
        IndexCase{"plain", header(2, 3, 90, 10, 0), 16, IndexPlain},
        IndexCase{"rotated", header(2, 3, 90, 10, 4), 16, IndexRotated},
        IndexCase{"other_flags_are_not_rotated", header(2, 3, 90, 10, 0xFFFFFFFB), 16, IndexPlain},
        IndexCase{"rotated_among_other_flags", header(1, 3, 90, 10, 7), 16, IndexRotated},
        IndexCase{"of_no_quote", header(2, 0, 0, 0xFFFFFFFF, 4), 0, IndexRotated},
        IndexCase{"offsets_just_fit", header(2, 3, 90, 10, 4), 12, IndexRotated},
        IndexCase{"offsets_do_not_fit", header(2, 3, 90, 10, 4), 11, IndexTooShort},
        IndexCase{"absurd_number_of_quotes", header(2, 0xFFFFFFFF, 90, 10, 4), 16, IndexTooShort},
        IndexCase{"empty", "", 0, IndexTooShort},
        IndexCase{"one_byte_short_of_the_header", header(2, 0, 0, 0, 4).substr(0, 23), 0, IndexTooShort},
        IndexCase{"version_0", header(0, 3, 90, 10, 4), 16, IndexUnknownVersion},
        IndexCase{"version_3", header(3, 3, 90, 10, 4), 16, IndexUnknownVersion},
        IndexCase{"version_of_a_little_endian_writer", header(0x02000000, 3, 90, 10, 4), 16,
                  IndexUnknownVersion},
        IndexCase{"longest_shorter_than_the_shortest", header(2, 3, 10, 90, 4), 16, IndexAbsurdCounts},
        IndexCase{"longest_as_long_as_the_shortest", header(2, 3, 10, 10, 4), 16, IndexRotated}),
    CaseName{});

TEST(FortuneIndex, ShorterThanItsHeaderEvenWhenItsBytesAreAll)
{
    const std::string bytes = header(2, 0, 0, 0, 4);
    // All 24 header bytes are given, but the told size of 20 cannot hold them. The table only adds
    // to the size, so this case stands apart.
    EXPECT_EQ(judge_fortune_index(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 20),
              IndexTooShort);
}

struct Rot13Case {
    const char* name;
    std::string bytes;
    std::string decoded;
};

void PrintTo(const Rot13Case& test_case, std::ostream* os) { *os << test_case.name; }

class Rot13 : public testing::TestWithParam<Rot13Case> {};

TEST_P(Rot13, TurnsTheAsciiLettersAlone)
{
    // The decoding writes over its input, and the parameter is const, so it works on a copy.
    std::string bytes = GetParam().bytes;
    decode_rot13(bytes.data(), bytes.size());
    EXPECT_EQ(bytes, GetParam().decoded);
}

// The bytes @, [, ` and { stand just outside A to Z and a to z, where a range wrong by one would
// show. The s suffix carries the nul case past its NUL to the b.
INSTANTIATE_TEST_SUITE_P(Cases, Rot13,
                         testing::Values(Rot13Case{"letters", "NOMZnomz", "ABZMabzm"},
                                         Rot13Case{"every_letter",
                                                   "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ",
                                                   "nopqrstuvwxyzabcdefghijklmNOPQRSTUVWXYZABCDEFGHIJKLM"},
                                         Rot13Case{"bytes_beside_the_letters", "@[`{ 09%\n", "@[`{ 09%\n"},
                                         Rot13Case{"high_bytes", "qrfchéf \xC3\xA9\xE4\xB8\xAD\xFF",
                                                   "después \xC3\xA9\xE4\xB8\xAD\xFF"},
                                         Rot13Case{"nul", "a\0b"s, "n\0o"s}),
                         CaseName{});

}  // namespace
