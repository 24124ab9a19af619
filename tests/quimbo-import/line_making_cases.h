// What the tests of the line making share: a line made whole, as the
// readers give it and where the quick ways apply, and the same line a byte
// at a time, as the part of a longer one; a table's case checked both ways;
// and the pieces its lines are made of.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "line_making.h"

struct Made {
    std::vector<std::string> lines;
    std::vector<LineWarning> warnings;

    bool operator==(const Made& other) const { return lines == other.lines && warnings == other.warnings; }
};

void PrintTo(const Made& made, std::ostream* os);

class Collect final : public MadeLineSink {
public:
    void made_line(const char* text, std::size_t length) override { made.lines.emplace_back(text, length); }
    void line_warning(LineWarning warning) override { made.warnings.push_back(warning); }

    Made made;
};

// A line of a quote of its own, made whole through make_line.
Made made_whole(const std::string& line, const WrapSettings& settings = {});

// The same line a byte at a time.
Made made_byte_by_byte(const std::string& line, const WrapSettings& settings = {});

struct LineCase {
    const char* name;
    std::string input;
    std::vector<std::string> lines;
    std::vector<LineWarning> warnings;
    WrapSettings settings = {};
};

void PrintTo(const LineCase& test_case, std::ostream* os);

// The case's line makes its lines and warnings, whole and a byte at a time.
void expect_made_both_ways(const LineCase& test_case);

// The colour code of digit.
std::string code(char digit);

std::string x(std::size_t count);
std::string blanks(std::size_t count);

// count Chinese ideographs (中) of three bytes and two columns each.
std::string zh(std::size_t count);

// count words "café" between blanks.
std::string cafes(std::size_t count);

std::string e_acutes(std::size_t count);
std::string nbsps(std::size_t count);

// The space characters, general category Zs: U+0020, the no-break spaces,
// U+3000 and the like.
bool is_space_character(std::uint32_t code_point);

// The pieces of 79 bytes and the rest of a line without blanks, as the wrap
// must cut it.
std::vector<std::string> cut_in_79s(const std::string& line);

inline const std::string FULL_STOP = "\xE3\x80\x82";      // 。
inline const std::string OPENING_TITLE = "\xE3\x80\x8A";  // 《
inline const std::string NBSP = "\xC2\xA0";
inline const std::string TITLE =
    "\xE9\xA2\x98\xE7\x9B\xAE:\xE3\x80\x8A\xE5\xA1\x9E\xE4\xB8\x8A\xE3\x80\x8B";  // 题目:《塞上》
inline const std::string DELIMITER_WORD = "*#*";
