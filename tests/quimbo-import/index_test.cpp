/*
 * Builds strfile index headers byte by byte and checks how they are judged, along with the naming
 * of a shared index and the ROT13 decoding of quotes. Two functions read the same header with
 * different strictness: one gives a verdict on an index from its first bytes and its full length,
 * the other says whether a whole input file is an index at all. The header helpers serve both sets
 * of cases, so a change to the layout they write reaches both.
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
    // Each cast keeps the low 8 bits of its shifted value, so 90 becomes 00 00 00 5A. The braces
    // build the string from four chars, which keeps the zero bytes.
    return std::string{static_cast<char>(value >> 24U), static_cast<char>(value >> 16U),
                       static_cast<char>(value >> 8U), static_cast<char>(value)};
}

// The header of an index: version, quotes, longest, shortest, flags, then
// the delimiter and its three pad bytes.
std::string header(unsigned int version, unsigned int quotes, unsigned int longest, unsigned int shortest,
                   unsigned int flags)
{
    // The s suffix keeps the three NULs; a plain literal would end after the percent sign. The
    // result is 5 * 4 + 4 = 24 bytes, with the flags at offset 16 and the delimiter at 20.
    return word(version) + word(quotes) + word(longest) + word(shortest) + word(flags) + "%\0\0\0"s;
}

struct IndexCase {
    const char* name;
    std::string bytes;               // the index's first bytes
    // Added to the size of bytes to give the length the index claims, so a case can state a length
    // without building the offsets.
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

// Three quotes pass with 12 bytes after the header, one offset of 4 each, and fail with 11. In
// 32-bit arithmetic 24 + 4 * 0xFFFFFFFF would wrap to 20 and seem to fit into 40 bytes. Rotation
// is the bit of value 4 alone: 7 has it, 0xFFFFFFFB has all the others. With no quotes a shortest
// of 0xFFFFFFFF above a longest of 0 is accepted, though with quotes such an order is absurd.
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

// All 24 header bytes are passed, but the stated length is 20: the length decides, not the bytes
// at hand.
TEST(FortuneIndex, ShorterThanItsHeaderEvenWhenItsBytesAreAll)
{
    const std::string bytes = header(2, 0, 0, 0, 4);
    EXPECT_EQ(judge_fortune_index(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 20),
              IndexTooShort);
}

// The offsets after a header: one for each quote and one more.
std::string offsets(unsigned int quotes)
{
    // Widened before the 1 is added, so the largest count could not wrap to 0. The offsets are all
    // zero, which the cases below still expect to be taken for an index.
    return std::string(4 * (static_cast<std::size_t>(quotes) + 1), '\0');
}

struct InputIndexCase {
    const char* name;
    std::string bytes;  // the whole file
    bool is_index;
};

void PrintTo(const InputIndexCase& test_case, std::ostream* os) { *os << test_case.name; }

class IndexGivenAsInput : public testing::TestWithParam<InputIndexCase> {};

TEST_P(IndexGivenAsInput, IsKnownByItsHeaderAndLength)
{
    const std::string& bytes = GetParam().bytes;
    // The size goes in twice because the bytes at hand are the whole file.
    EXPECT_EQ(
        is_fortune_index(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), bytes.size()),
        GetParam().is_index);
}

// Here the length must match exactly: 3 quotes need 24 + 4 * 4 = 40 bytes, and one byte more or
// one offset less is refused. Even no quotes need one offset, so a bare header fails. Flags up to
// 0xF pass and 0x10 does not. The replace calls hit the delimiter at 20 and the last pad byte at
// 23; "\0"s needs its suffix, or the delimiter would be removed instead of replaced.
INSTANTIATE_TEST_SUITE_P(
    Cases, IndexGivenAsInput,
    testing::Values(
        // As strfile wrote them: "strfile q" of "A\n%\nB\n", "-x" of one
        // quote, "-o" ordered, and of an empty file.
        InputIndexCase{"made_by_strfile", header(2, 2, 2, 2, 0) + word(0) + word(4) + word(6), true},
        InputIndexCase{"rotated", header(2, 1, 6, 6, 4) + word(0) + word(8), true},
        InputIndexCase{"ordered", header(2, 2, 2, 2, 2) + offsets(2), true},
        InputIndexCase{"of_an_empty_file", header(2, 0, 0, 0xFFFFFFFF, 0) + offsets(0), true},
        InputIndexCase{"version_1", header(1, 3, 90, 10, 0) + offsets(3), true},
        InputIndexCase{"every_flag_of_strfile", header(2, 3, 90, 10, 0xF) + offsets(3), true},
        InputIndexCase{"another_delimiter", header(2, 3, 90, 10, 0).replace(20, 1, "#") + offsets(3), true},
        InputIndexCase{"a_flag_strfile_never_sets", header(2, 3, 90, 10, 0x10) + offsets(3), false},
        InputIndexCase{"nul_delimiter", header(2, 3, 90, 10, 0).replace(20, 1, "\0"s) + offsets(3), false},
        InputIndexCase{"pad_byte_not_nul", header(2, 3, 90, 10, 0).replace(23, 1, "x") + offsets(3), false},
        InputIndexCase{"one_offset_short", header(2, 3, 90, 10, 0) + offsets(2), false},
        InputIndexCase{"one_byte_too_many", header(2, 3, 90, 10, 0) + offsets(3) + "x", false},
        InputIndexCase{"version_3", header(3, 3, 90, 10, 0) + offsets(3), false},
        InputIndexCase{"longest_shorter_than_the_shortest", header(2, 3, 10, 90, 0) + offsets(3), false},
        InputIndexCase{"header_alone", header(2, 0, 0, 0, 0), false},
        InputIndexCase{"quote_file", "A quote of its own\n%\nAnd another one, to be read\n", false}),
    CaseName{});

struct SharedIndexCase {
    const char* name;
    const char* quote_file;
    const char* index;  // null: none is shared
};

void PrintTo(const SharedIndexCase& test_case, std::ostream* os) { *os << test_case.name; }

class SharedIndex : public testing::TestWithParam<SharedIndexCase> {};

TEST_P(SharedIndex, IsThatOfTheNameWithoutU8)
{
    // These 16 bytes set the limit that two of the cases probe: "0123456789a.dat" is 15 characters
    // and a NUL, while one more character no longer fits.
    char name[16] = "untouched";
    const bool shared = shared_index_name(name, sizeof name, GetParam().quote_file);
    EXPECT_EQ(shared, GetParam().index != nullptr);
    // A null index means that no name is expected, so the text is compared only after a success.
    if (shared) {
        EXPECT_STREQ(name, GetParam().index);
    }
}

// The new ending is one character longer than the old. Only the last ".u8" goes, so "x.u8.u8"
// gives "x.u8.dat"; the match is case-sensitive and needs something before the ending.
INSTANTIATE_TEST_SUITE_P(Cases, SharedIndex,
                         testing::Values(SharedIndexCase{"u8_name", "art.u8", "art.dat"},
                                         SharedIndexCase{"in_a_directory", "off/x.u8", "off/x.dat"},
                                         SharedIndexCase{"u8_twice", "x.u8.u8", "x.u8.dat"},
                                         SharedIndexCase{"fits_its_room", "0123456789a.u8",
                                                         "0123456789a.dat"},
                                         SharedIndexCase{"too_long_for_its_room", "0123456789ab.u8", nullptr},
                                         SharedIndexCase{"other_name", "art", nullptr},
                                         SharedIndexCase{"u8_within", "x.u8.txt", nullptr},
                                         SharedIndexCase{"capital_u8", "x.U8", nullptr},
                                         SharedIndexCase{"u8_alone", ".u8", nullptr}),
                         CaseName{});

struct Rot13Case {
    const char* name;
    std::string bytes;
    std::string decoded;
};

void PrintTo(const Rot13Case& test_case, std::ostream* os) { *os << test_case.name; }

class Rot13 : public testing::TestWithParam<Rot13Case> {};

TEST_P(Rot13, TurnsTheAsciiLettersAlone)
{
    // A copy, because the decoding works in place and the parameter is const.
    std::string bytes = GetParam().bytes;
    decode_rot13(bytes.data(), bytes.size());
    EXPECT_EQ(bytes, GetParam().decoded);
}

// N, the 14th letter, moves 13 places and wraps round to A. The characters @, [, ` and { stand
// directly beside the two letter ranges and catch a bound that is off by one. In the nul case the
// b after the NUL must still turn, so the length governs, not a terminator.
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
