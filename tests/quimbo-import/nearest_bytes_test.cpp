#include "nearest_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "test_helpers.h"
#include "text_encoding.h"
#include "utf8.h"

namespace {

using namespace std::string_literals;

struct Nearest {
    std::string bytes;
    std::size_t changed;
    std::size_t unknown;

    bool operator==(const Nearest& other) const
    {
        return bytes == other.bytes && changed == other.changed && unknown == other.unknown;
    }
};

void PrintTo(const Nearest& nearest, std::ostream* os)
{
    *os << testing::PrintToString(nearest.bytes) << ", " << nearest.changed << " changed, " << nearest.unknown
        << " unknown";
}

const TextEncoding& encoding_named(const char* name)
{
    const TextEncoding* encoding = find_encoding(name);
    if (encoding == nullptr) {
        ADD_FAILURE() << "no encoding is named " << name;
        return TEXT_ENCODINGS[1];
    }
    return *encoding;
}

// The text and the room for its bytes are held to their size, so that a
// sanitizer sees a read or a write past either.
Nearest nearest(const NearestEncoding& encoding, const std::string& utf8)
{
    const std::vector<char> text(utf8.begin(), utf8.end());
    std::vector<char> room(nearest_room(text.size()));
    const NearestWritten written = write_nearest(encoding, text.data(), text.size(), room.data());
    EXPECT_LE(written.length, room.size());
    return {std::string(room.data(), written.length), written.count.changed, written.count.unknown};
}

Nearest nearest(const char* encoding, const std::string& utf8)
{
    return nearest(nearest_encoding(encoding_named(encoding)), utf8);
}

struct NearestCase {
    const char* name;
    const char* encoding;
    std::string utf8;
    Nearest written;
};

void PrintTo(const NearestCase& test_case, std::ostream* os) { *os << test_case.name; }

class NearestCharacter : public testing::TestWithParam<NearestCase> {};

TEST_P(NearestCharacter, IsWhatTheEncodingHas)
{
    const NearestCase& c = GetParam();
    EXPECT_EQ(nearest(c.encoding, c.utf8), c.written);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NearestCharacter,
    testing::Values(
        // What the encoding has is its byte: CP437 keeps é « » and the
        // no-break space.
        NearestCase{
            "cp437_keeps_what_it_has", "cp437", "\u00E9\u00AB\u00BB\u00A0", {"\x82\xAE\xAF\xFF", 0, 0}},
        NearestCase{"german",
                    "cp437",
                    "Gr\u00F6\u00DFe \u00C4pfel \u00DCbel",
                    {"Gr\x94\xE1"
                     "e \x8Epfel \x9A"
                     "bel",
                     0, 0}},
        NearestCase{"spanish",
                    "cp437",
                    "\u00BFQu\u00E9 a\u00F1o? \u00A1S\u00ED! \u00C1ngel",
                    {"\xA8Qu\x82 a\xA4o? \xADS\xA1! Angel", 1, 0}},
        NearestCase{"czech_in_cp437",
                    "cp437",
                    "P\u0159\u00EDli\u0161 \u017Elu\u0165ou\u010Dk\u00FD k\u016F\u0148",
                    {"Pr\xA1lis zlutouck"
                     "y kun",
                     8, 0}},
        NearestCase{"czech_in_latin2",
                    "iso-8859-2",
                    "P\u0159\u00EDli\u0161 \u017Elu\u0165ou\u010Dk\u00FD k\u016F\u0148",
                    {"P\xF8\xEDli\xB9 \xBElu\xBBou\xE8k\xFD k\xF9\xF2", 0, 0}},
        NearestCase{"russian_in_cp866",
                    "cp866",
                    "\u041F\u0440\u0438\u0432\u0435\u0442, \u0451\u0436!",
                    {"\x8F\xE0\xA8\xA2\xA5\xE2, \xF1\xA6!", 0, 0}},
        NearestCase{"russian_in_cp437",
                    "cp437",
                    "\u041C\u0438\u0440!",
                    {"??"
                     "?!",
                     0, 3}},
        NearestCase{"chinese_in_cp437", "cp437", "\u4E2D\u6587\u3002", {"???", 0, 3}},
        // Composed first: a letter and its accent are the letter the
        // encoding has, and no change; the marks in canonical order.
        NearestCase{"decomposed_letters_compose", "cp437", "e\u0301o\u0308N\u0303", {"\x82\x94\xA5", 0, 0}},
        NearestCase{"marks_in_any_order",
                    "iso-8859-1",
                    "a\u0323\u0302 A\u0302\u0323",
                    {"a A", 2, 0}},  // ậ, Ậ: no Latin-1 letter, but their first
        NearestCase{"hangul_jamo_compose", "cp437", "\u1100\u1161\u11A8 \uAC00", {"? ?", 0, 2}},
        NearestCase{
            "singletons_compose", "cp437", "\u212B\u2126", {"\x8F\xEA", 0, 0}},  // Å Ω, not their signs
        NearestCase{"a_singleton_alone", "cp437", "\u212B.", {"\x8F.", 0, 0}},
        // A piece after letters that stand as they are, and what follows it.
        NearestCase{"a_piece_after_letters", "cp437", "\u00FC\u00E9\u0301x", {"\x81\x82x", 1, 0}},
        NearestCase{"a_piece_after_letters_at_the_end", "cp437", "\u00FC\u00E9\u0301", {"\x81\x82", 1, 0}},
        NearestCase{"a_character_cut_by_the_end", "cp437", "a\xC3", {"a?", 0, 1}},
        NearestCase{"a_character_cut_by_the_end_of_later_ascii", "cp437", "\u00E9 a\xC3", {"\x82 a?", 0, 1}},
        NearestCase{"a_character_cut_by_the_end_after_a_letter", "cp437", "\u00E9\xE2\x82", {"\x82??", 0, 2}},
        // The compatibility decomposition whole, else its letter.
        NearestCase{"ligatures_whole", "cp437", "\u0133 \uFB01 \u2122 \u2026", {"ij fi TM ...", 4, 0}},
        NearestCase{"fullwidth_and_superscript", "iso-8859-2", "\uFF21\u00B2", {"A2", 2, 0}},
        NearestCase{"letter_of_the_decomposition", "cp437", "\u0151\u0170\u01D6", {"oUu", 3, 0}},
        NearestCase{"a_fraction_the_encoding_has", "cp437", "\u00BC", {"\xAC", 0, 0}},
        NearestCase{"a_fraction_with_no_letter", "iso-8859-2", "\u00BC", {"?", 0, 1}},
        NearestCase{"no_break_space_decomposes", "iso-8859-7", "\u00A0\u2007", {"\xA0 ", 1, 0}},
        // The table's nearest.
        NearestCase{"quotes_and_apostrophes",
                    "cp437",
                    "\u201EZitat\u201C \u201Ax\u2018 \u2019s \u00B4t \u2039\u203A",
                    {"\"Zitat\" 'x' 's 't ''", 8, 0}},
        NearestCase{"guillemets_where_latin2_lacks_them", "iso-8859-5", "\u00AB\u00BB", {"\"\"", 2, 0}},
        NearestCase{"dashes", "cp437", "a\u2013b\u2014c\u2010d\u2011e\u2212f", {"a-b-c-d-e-f", 5, 0}},
        NearestCase{"spaces", "cp437", "a\u2003b\u202Fc\u3000d\u1680e", {"a b c d e", 4, 0}},
        NearestCase{"ligature_letters", "cp437", "\u0153\u0152 \u00E6", {"oeOE \x91", 2, 0}},
        NearestCase{"ligature_letters_latin9_has", "iso-8859-15", "\u0153\u0152", {"\xBD\xBC", 0, 0}},
        NearestCase{"letters_with_a_stroke",
                    "cp437",
                    "\u0141\u00F3d\u017A \u00F8 \u0111",
                    {"L\xA2"
                     "dz o d",
                     4, 0}},
        NearestCase{"letters_with_a_stroke_latin2_has", "iso-8859-2", "\u0141\u0142", {"\xA3\xB3", 0, 0}},
        // A mark or a format character the encoding lacks is written as
        // nothing; one it has, as its byte.
        NearestCase{"marks_left_over", "cp437", "q\u0303 e\u0301\u0301", {"q \x82", 2, 0}},
        NearestCase{"format_characters", "cp437", "a\u00ADb\u200Bc\u200Dd\uFEFF", {"abcd", 4, 0}},
        NearestCase{"soft_hyphen_cp850_has",
                    "cp850",
                    "a\u00ADb",
                    {"a\xF0"
                     "b",
                     0, 0}},
        NearestCase{"emoji_and_its_selector", "cp437", "\U0001F600\uFE0F", {"?", 1, 1}},
        // No character becomes one of DOS's pictures of the controls.
        NearestCase{"pictures_of_controls_are_unknown", "cp437", "\u263A\u2665\u2302\u2190", {"????", 0, 4}},
        // ASCII passes, its controls and a line's colour codes too.
        NearestCase{"ascii_passes",
                    "cp437",
                    "\x03"
                    "2a\tb\x1B\x7F\n",
                    {"\x03"
                     "2a\tb\x1B\x7F\n",
                     0, 0}},
        NearestCase{"c1_control_where_it_is_one", "iso-8859-1", "\u0085\u009B", {"\x85\x9B", 0, 0}},
        NearestCase{"c1_control_elsewhere", "cp437", "\u0085", {"?", 0, 1}},
        NearestCase{"replacement_character", "cp437", "\uFFFD", {"?", 0, 1}},
        NearestCase{"replacement_character_where_bytes_are_undefined", "cp1252", "\uFFFD", {"?", 0, 1}},
        NearestCase{"broken_utf8",
                    "cp437",
                    "a\xFF"
                    "b\xC3\xE9\xED\xA0\x80",
                    {"a?b?????", 0, 6}},
        NearestCase{"a_mark_after_a_broken_byte", "cp437", "\xFF\u0301", {"?", 1, 1}},
        NearestCase{"nothing", "cp437", "", {"", 0, 0}}),
    CaseName{});

// ASCII that a mark follows composes with it, wherever the run of ASCII
// ends: a run of every length before it.
TEST(NearestCharacter, ComposesTheLastOfAnyRunOfAscii)
{
    const NearestEncoding cp437 = nearest_encoding(encoding_named("cp437"));
    for (std::size_t run = 1; run <= 17; ++run) {
        EXPECT_EQ(nearest(cp437, run_of(run, 'e') + "\u0301x"),
                  (Nearest{run_of(run - 1, 'e') + "\x82x", 0, 0}))
            << run;
    }
}

// The most bytes a byte of UTF-8 becomes: the 18 Arabic letters and spaces
// of U+FDFA, three bytes, in the Arabic part of ISO 8859.
TEST(NearestRoom, HoldsTheLongestDecomposition)
{
    const Nearest written = nearest("iso-8859-6", repeated("\uFDFA", 100));
    EXPECT_EQ(written.bytes.size(), nearest_room(300));
    EXPECT_EQ(written.changed, 100U);
}

// Whether what write_nearest wrote of one character alone holds: the byte of
// a character the encoding has (byte_of, -1 for none), and for any other a
// nearest, nothing or a counted '?', but never a byte whose character is a
// control.
bool holds_for_one(const TextEncoding& encoding, int byte_of, const char* bytes,
                   const NearestWritten& written)
{
    if (byte_of >= 0) {
        return written.length == 1 && static_cast<unsigned char>(bytes[0]) == byte_of &&
               written.count.changed == 0 && written.count.unknown == 0;
    }
    std::size_t marks = 0;
    for (std::size_t i = 0; i < written.length; ++i) {
        const std::uint32_t character = character_of(encoding, static_cast<unsigned char>(bytes[i]));
        if (character < 0x20 || (character >= 0x7F && character <= 0x9F)) {
            return false;
        }
        marks += bytes[i] == '?' ? 1 : 0;
    }
    // Nothing is dropped uncounted, and every '?' of no character is counted
    // (U+2047 is "??").
    return (written.length > 0 || written.count.changed > 0) && marks >= written.count.unknown;
}

// Every character alone, in every encoding: what the encoding has is its
// byte, and nothing else is a control.
TEST(NearestCharacter, NeverWritesAControlForAnotherCharacter)
{
    for (std::size_t index = 0; index < TEXT_ENCODING_COUNT; ++index) {
        const TextEncoding& encoding = TEXT_ENCODINGS[index];
        if (!converts(encoding)) {
            continue;
        }
        std::vector<int> byte_of(LAST_UNICODE_CODE_POINT + 1, -1);
        for (int byte = 0; byte < 0x100; ++byte) {
            const std::uint32_t character = character_of(encoding, static_cast<unsigned char>(byte));
            if (character != REPLACEMENT_CHARACTER && byte_of[character] < 0) {
                byte_of[character] = byte;
            }
        }
        const NearestEncoding nearest_to = nearest_encoding(encoding);
        for (std::uint32_t code_point = 0; code_point <= LAST_UNICODE_CODE_POINT; ++code_point) {
            // Planes 4 to 13 hold no character: the unassigned code points of
            // the others stand for them.
            if ((code_point >= 0xD800 && code_point <= 0xDFFF) ||
                (code_point >= 0x40000 && code_point < 0xE0000)) {
                continue;
            }
            char utf8[UTF8_MOST_BYTES];
            char bytes[nearest_room(UTF8_MOST_BYTES)];
            const std::size_t length = put_utf8(code_point, utf8);
            const NearestWritten written = write_nearest(nearest_to, utf8, length, bytes);
            ASSERT_LE(written.length, nearest_room(length));
            ASSERT_TRUE(holds_for_one(encoding, byte_of[code_point], bytes, written))
                << encoding.name << ", U+" << std::hex << code_point << ": "
                << testing::PrintToString(std::string(bytes, written.length));
        }
    }
}

// A made line, whose characters the encoding has, is written a byte a
// character, as the wrap counts them, with nothing composed; what the
// encoding lacks, and a byte alone, is '?'.
struct BytesCase {
    const char* name;
    const char* encoding;
    std::string utf8;
    std::string bytes;
};

void PrintTo(const BytesCase& test_case, std::ostream* os) { *os << test_case.name; }

class MadeLineBytes : public testing::TestWithParam<BytesCase> {};

TEST_P(MadeLineBytes, AreAByteACharacter)
{
    const BytesCase& c = GetParam();
    const std::vector<char> text(c.utf8.begin(), c.utf8.end());
    std::vector<char> room(text.size());
    const std::size_t length =
        write_bytes(nearest_encoding(encoding_named(c.encoding)), text.data(), text.size(), room.data());
    EXPECT_EQ(std::string(room.data(), length), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MadeLineBytes,
    testing::Values(BytesCase{"ascii_and_colour_codes_as_they_are", "cp437",
                              "a\x03"
                              "4b\t",
                              "a\x03"
                              "4b\t"},
                    BytesCase{"letters_and_signs_it_has", "cp437", "\xC3\xA9\xC2\xAB\xC2\xBB\xC2\xA0",
                              "\x82\xAE\xAF\xFF"},
                    BytesCase{"character_of_three_bytes", "cp437", "x\xE2\x94\x80y", "x\xC4y"},
                    BytesCase{"first_of_the_table_and_last", "cp850", "\xC3\x87\xC2\xA0", "\x80\xFF"},
                    BytesCase{"cyrillic", "koi8-r", "\xD0\x96\xD1\x8F", "\xF6\xD1"},
                    BytesCase{"character_it_lacks_has_no_nearest_here", "cp437", "\xC5\x93", "?"},
                    BytesCase{"marks_not_composed", "cp437", "e\xCC\x81", "e?"},
                    BytesCase{"bytes_alone_each_a_question_mark", "cp437",
                              "\xFF\xE4\xB8"
                              "a",
                              "???a"}),
    CaseName{});

}  // namespace
