// The wrap on every line of the quote files of the installed fortune
// packages: the pieces of a wrapped line hold its text whole and in order
// (but for the blanks at its breaks and the indent of its continuations),
// no piece begins inside a grapheme cluster of the line, and every
// continuation begins with the line's indent, unless the indent leaves no
// room for it. Skipped without the packages.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "byte_names.h"
#include "cluster_breaking.h"
#include "line_making.h"
#include "line_making_cases.h"
#include "utf8.h"

namespace {

const char FORTUNES[] = "/usr/share/games/fortunes";
const char CHINESE[] = "/usr/share/games/fortunes/chinese";
constexpr char SGR_FINAL = 'm';

std::string read_file(const std::filesystem::path& path)
{
    std::string bytes;
    std::FILE* file = std::fopen(path.string().c_str(), "rb");
    if (file == nullptr) {
        return bytes;
    }
    char block[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) {
        bytes.append(block, got);
    }
    std::fclose(file);
    return bytes;
}

// The quote files, each once however many names it has.
std::vector<std::string> quote_files()
{
    std::vector<std::string> files;
    std::set<std::size_t> seen;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(FORTUNES, error)) {
        if (entry.is_regular_file() && entry.path().extension() != ".dat") {
            std::string bytes = read_file(entry.path());
            if (seen.insert(std::hash<std::string>{}(bytes)).second) {
                files.push_back(std::move(bytes));
            }
        }
    }
    return files;
}

// The characters of text as a terminal shows them, each a valid UTF-8
// character or a byte alone (U+FFFD), given to each with its code point and
// bytes; plain is false when one of them is a C1 control, which goes.
template <typename Each>
void for_each_character(const std::string& text, bool& plain, Each each)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t at = 0; at < text.size();) {
        std::uint32_t code_point = bytes[at];
        std::size_t length =
            bytes[at] >= ASCII_END ? decode_utf8(bytes + at, text.size() - at, code_point) : 1;
        if (length == 0) {
            const bool utf8_c1 = at + 1 < text.size() && is_utf8_c1(bytes[at], bytes[at + 1]);
            plain = plain && !utf8_c1 && bytes[at] > LAST_C1;
            code_point = REPLACEMENT_CHARACTER;
            length = 1;
        }
        each(code_point, text.data() + at, length);
        at += length;
    }
}

// The line as the wrap gets it, for a line of plain text, tabs and colour
// sequences alone: every tab a blank (which is all a cluster boundary asks
// of it), no colour sequence; plain is false for any other line.
std::string plain_text(const std::string& line, bool& plain)
{
    std::string text;
    for (std::size_t at = 0; at < line.size(); ++at) {
        const auto byte = static_cast<unsigned char>(line[at]);
        if (byte == ESCAPE && at + 1 < line.size() && line[at + 1] == '[') {
            const std::size_t end = line.find(SGR_FINAL, at);
            plain = plain && end != std::string::npos;
            at = end == std::string::npos ? line.size() : end;
        } else if (byte == '\t') {
            text += ' ';
        } else {
            plain = plain && byte > LAST_C0 && byte != DELETE && byte != '\r';
            text += line[at];
        }
    }
    return text;
}

std::string without_codes(const std::string& piece)
{
    std::string text;
    for (std::size_t at = 0; at < piece.size(); ++at) {
        if (piece[at] == COLOUR_CODE_MARK) {
            ++at;
        } else {
            text += piece[at];
        }
    }
    return text;
}

// The leading space characters of a made line, as a continuation repeats them.
std::string indent_of(const std::string& piece)
{
    bool plain = true;
    bool leading = true;
    std::string indent;
    for_each_character(without_codes(piece), plain,
                       [&](std::uint32_t code_point, const char* bytes, std::size_t length) {
                           leading = leading && is_space_character(code_point);
                           if (leading) {
                               indent.append(bytes, length);
                           }
                       });
    return indent;
}

struct CorpusCounts {
    long lines = 0;
    long wrapped = 0;
    long continuations = 0;
    long indented = 0;  // continuations that begin with an indent of the line
};

std::vector<std::string> lines_of(const std::string& file)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < file.size()) {
        std::size_t end = file.find('\n', at);
        end = end == std::string::npos ? file.size() : end;
        lines.push_back(file.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// Checks the pieces made of one line.
void check_pieces(const std::string& line, const std::vector<std::string>& pieces, CorpusCounts& counts)
{
    bool plain = true;
    const std::string text = plain_text(line, plain);
    // The characters shown but the blanks, and whether a cluster boundary falls before each.
    std::string wanted;
    std::vector<bool> boundary;
    ClusterBreaker clusters;
    for_each_character(text, plain, [&](std::uint32_t code_point, const char* bytes, std::size_t length) {
        const bool before = cluster_boundary_before(clusters, break_traits_of(code_point).cluster);
        if (code_point != ' ') {
            wanted.append(bytes, length);
            boundary.push_back(before);
        }
    });
    if (!plain) {
        return;
    }
    const std::string indent = indent_of(pieces[0]);
    std::string made;
    std::size_t made_characters = 0;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        std::string piece = without_codes(pieces[k]);
        if (k > 0) {
            ++counts.continuations;
            const bool begins_with_indent = !indent.empty() && piece.rfind(indent, 0) == 0;
            counts.indented += begins_with_indent ? 1 : 0;
            EXPECT_TRUE(indent.empty() || begins_with_indent ||
                        indent.size() + pieces[k].size() > MADE_LINE_LIMIT)
                << "a continuation that the indent would fit begins without it: "
                << testing::PrintToString(line);
            piece.erase(0, begins_with_indent ? indent.size() : 0);
            EXPECT_TRUE(made_characters >= boundary.size() || boundary[made_characters])
                << "a piece begins inside a cluster: " << testing::PrintToString(line) << " piece " << k
                << ": " << testing::PrintToString(pieces[k]);
        }
        bool piece_plain = true;
        for_each_character(piece, piece_plain,
                           [&](std::uint32_t code_point, const char* bytes, std::size_t length) {
                               if (code_point != ' ') {
                                   made.append(bytes, length);
                                   ++made_characters;
                               }
                           });
    }
    EXPECT_EQ(made, wanted) << "the pieces do not hold the line's text: " << testing::PrintToString(line);
}

void check_file(const std::string& file, CorpusCounts& counts)
{
    LineMaker maker{};
    for (const std::string& each : lines_of(file)) {
        std::string line = each;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        ++counts.lines;
        start_quote(maker);
        Collect collect;
        make_line(maker, collect, line.data(), line.size());
        if (collect.made.lines.size() > 1) {
            ++counts.wrapped;
            check_pieces(line, collect.made.lines, counts);
        }
    }
}

TEST(FortuneFiles, WrapIntoPiecesThatBeginBetweenClustersAfterTheLinesIndent)
{
    const std::vector<std::string> files = quote_files();
    if (files.empty()) {
        GTEST_SKIP() << "no fortune package is installed: " << FORTUNES << " holds no quote file";
    }
    CorpusCounts counts;
    for (const std::string& file : files) {
        check_file(file, counts);
    }
    std::printf("%zu quote files, %ld lines, %ld wrapped, %ld continuations, %ld of them indented\n",
                files.size(), counts.lines, counts.wrapped, counts.continuations, counts.indented);
}

// The paragraphs of fortunes-zh's chinese begin with no-break spaces: every
// continuation of them begins so too, and none at the margin.
TEST(FortuneFiles, ChineseParagraphsKeepTheirIndent)
{
    const std::string file = read_file(CHINESE);
    if (file.empty()) {
        GTEST_SKIP() << "Debian's fortunes-zh is not installed";
    }
    CorpusCounts counts;
    check_file(file, counts);
    std::printf("chinese: %ld lines, %ld wrapped, %ld continuations, %ld of them indented\n", counts.lines,
                counts.wrapped, counts.continuations, counts.indented);
    EXPECT_GT(counts.indented, 0);
}

}  // namespace
