// The normalization forms held to every case of Unicode's own test file,
// NormalizationTest.txt of Debian's unicode-data: text composed a piece at a
// time is NFC, and the compatibility decomposition of a character is NFKD;
// every character that the file does not list is its own NFC and NFKD.
#include "text_forms.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "test_helpers.h"
#include "utf8.h"

namespace {

using CodePoints = std::vector<std::uint32_t>;

constexpr std::size_t LINE_SIZE = 1024;
constexpr int HEXADECIMAL = 16;
constexpr std::size_t FIELDS = 5;  // source, NFC, NFD, NFKC, NFKD

std::string utf8_of(const CodePoints& code_points)
{
    std::string text;
    for (const std::uint32_t code_point : code_points) {
        char bytes[UTF8_MOST_BYTES];
        text.append(bytes, put_utf8(code_point, bytes));
    }
    return text;
}

// The text composed, piece by piece, as the writing of text composes it.
CodePoints composed(const CodePoints& code_points)
{
    const std::string text = utf8_of(code_points);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    CodePoints result;
    for (std::size_t at = 0; at < text.size();) {
        ComposedPiece piece{};
        compose_piece(bytes + at, text.size() - at, piece);
        result.insert(result.end(), piece.code_points, piece.code_points + piece.count);
        at += piece.length;
    }
    return result;
}

CodePoints compatibility_decomposition(std::uint32_t code_point)
{
    std::uint32_t decomposed[LONGEST_COMPATIBILITY_DECOMPOSITION];
    const CompatibilityDecomposition decomposition = decompose_compatibly(code_point, decomposed);
    return decomposition.length == 0 ? CodePoints{code_point}
                                     : CodePoints(decomposed, decomposed + decomposition.length);
}

CodePoints code_points_of(const std::string& field)
{
    CodePoints code_points;
    const char* at = field.c_str();
    char* end = nullptr;
    for (unsigned long value = std::strtoul(at, &end, HEXADECIMAL); end != at;
         value = std::strtoul(at, &end, HEXADECIMAL)) {
        code_points.push_back(static_cast<std::uint32_t>(value));
        at = end;
    }
    return code_points;
}

// The five fields of a case of the file, or none for a line that holds none.
std::vector<CodePoints> read_case(const char* line)
{
    if (line[0] == '#' || line[0] == '@') {
        return {};
    }
    std::vector<CodePoints> fields;
    std::string field;
    for (const char* at = line; *at != '\0' && *at != '#' && fields.size() < FIELDS; ++at) {
        if (*at == ';') {
            fields.push_back(code_points_of(field));
            field.clear();
        } else {
            field += *at;
        }
    }
    return fields.size() == FIELDS ? fields : std::vector<CodePoints>{};
}

TEST(NormalizationConformance, ComposesAndDecomposesAsUnicodesTestFile)
{
    std::FILE* file = std::fopen(NORMALIZATION_TEST, "r");
    ASSERT_NE(file, nullptr) << NORMALIZATION_TEST;
    std::set<std::uint32_t> listed;
    std::size_t cases = 0;
    char line[LINE_SIZE];
    while (std::fgets(line, sizeof line, file) != nullptr) {
        const std::vector<CodePoints> c = read_case(line);
        if (c.empty()) {
            continue;
        }
        ++cases;
        // NFC: c2 == toNFC(c1) == toNFC(c2) == toNFC(c3), c4 == toNFC(c4) == toNFC(c5).
        for (const std::size_t source : {0U, 1U, 2U}) {
            EXPECT_EQ(composed(c[source]), c[1]) << line;
        }
        for (const std::size_t source : {3U, 4U}) {
            EXPECT_EQ(composed(c[source]), c[3]) << line;
        }
        if (c[0].size() == 1) {
            listed.insert(c[0][0]);
            EXPECT_EQ(compatibility_decomposition(c[0][0]), c[4]) << line;
        }
    }
    std::fclose(file);
    EXPECT_GT(cases, 18000U) << "not Unicode's whole test file";
    // Every other character is its own NFC and NFKD.
    for (std::uint32_t code_point = 0; code_point <= LAST_UNICODE_CODE_POINT; ++code_point) {
        const bool surrogate = code_point >= 0xD800 && code_point <= 0xDFFF;
        if (!surrogate && !listed.contains(code_point)) {
            ASSERT_EQ(composed({code_point}), CodePoints{code_point}) << std::hex << code_point;
            ASSERT_EQ(compatibility_decomposition(code_point), CodePoints{code_point})
                << std::hex << code_point;
        }
    }
}

// What Unicode's test file leaves out: a character that composes inside a
// piece after the starter it begins with (Ω of the ohm sign, which
// decomposes to it), a starter between a letter and a mark that would
// compose with it, and the edges of Hangul's arithmetic.
struct ComposedCase {
    const char* name;
    CodePoints text;
    CodePoints nfc;
};

void PrintTo(const ComposedCase& test_case, std::ostream* os) { *os << test_case.name; }

class Composed : public testing::TestWithParam<ComposedCase> {};

TEST_P(Composed, IsNfc) { EXPECT_EQ(composed(GetParam().text), GetParam().nfc); }

INSTANTIATE_TEST_SUITE_P(
    Cases, Composed,
    testing::Values(ComposedCase{"decomposed_starter_composes", {'a', 0x2126, 0x0301}, {'a', 0x038F}},
                    ComposedCase{"after_a_mark", {0x0301, 0x2126, 0x0301}, {0x0301, 0x038F}},
                    ComposedCase{"a_starter_blocks", {'a', 0x1161, 0x0301}, {'a', 0x1161, 0x0301}},
                    ComposedCase{"last_leading_and_vowel", {0x1112, 0x1175}, {0xD788}},
                    ComposedCase{"old_leading_consonant", {0x1113, 0x1161}, {0x1113, 0x1161}},
                    ComposedCase{"old_vowel", {0x1100, 0x1176}, {0x1100, 0x1176}},
                    ComposedCase{"trailing_after_a_leading", {0x1100, 0x11A8}, {0x1100, 0x11A8}},
                    ComposedCase{"before_the_first_trailing", {0xAC00, 0x11A7}, {0xAC00, 0x11A7}},
                    ComposedCase{"last_trailing", {0xAC00, 0x11C2}, {0xAC1B}},
                    ComposedCase{"after_the_last_trailing", {0xAC00, 0x11C3}, {0xAC00, 0x11C3}},
                    ComposedCase{"trailing_after_a_trailing", {0xAC01, 0x11A8}, {0xAC01, 0x11A8}}),
    CaseName{});

// A run of more combining marks than a piece holds is composed a piece at a
// time: the first mark composes with its letter, and no character is lost.
TEST(ComposedPiece, CutsALongRunOfMarks)
{
    CodePoints text{'e'};
    text.insert(text.end(), 40, 0x0301);
    CodePoints wanted{0x00E9};
    wanted.insert(wanted.end(), 39, 0x0301);
    EXPECT_EQ(composed(text), wanted);

    const std::string bytes = utf8_of(text);
    ComposedPiece piece{};
    compose_piece(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), piece);
    EXPECT_EQ(piece.length, 1 + 2 * (COMPOSED_PIECE_LIMIT - 1));
}

// A piece ends before a byte that begins no valid character.
TEST(ComposedPiece, EndsBeforeABrokenByte)
{
    const std::string bytes = "e\xCC\x81\xFF\xCC\x81";  // e, U+0301, 0xFF, U+0301
    ComposedPiece piece{};
    compose_piece(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), piece);
    EXPECT_EQ(piece.length, 3U);
    EXPECT_EQ(CodePoints(piece.code_points, piece.code_points + piece.count), CodePoints{0x00E9});
    const PieceCharacter broken = read_character(reinterpret_cast<const unsigned char*>(bytes.data()) + 3, 3);
    EXPECT_EQ(broken.length, 0U);
    EXPECT_TRUE(broken.begins_piece);
}

}  // namespace
