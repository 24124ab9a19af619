// The break engines held to every case of Unicode's own test files,
// LineBreakTest.txt and GraphemeBreakTest.txt of Debian's unicode-data:
// a case the engines answer otherwise must be listed here with its reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "break_classes.h"
#include "cluster_breaking.h"
#include "line_breaking.h"

namespace {

// A case of a test file: its code points, and at each boundary, before each
// code point, whether it breaks (the one at the end always does).
struct BreakCase {
    std::vector<std::uint32_t> code_points;
    std::vector<bool> breaks;
    std::string text;  // the case as the file writes it
};

constexpr char BREAK_MARK[] = "\u00F7";     // ÷
constexpr char NO_BREAK_MARK[] = "\u00D7";  // ×
constexpr std::size_t LINE_SIZE = 4096;
constexpr int HEXADECIMAL = 16;

// The case of one line of a test file; false for a line that holds none.
bool read_case(const char* line, BreakCase& read)
{
    read = BreakCase{};
    const char* end = std::strchr(line, '#');
    read.text.assign(line, end != nullptr ? static_cast<std::size_t>(end - line) : std::strlen(line));
    std::vector<std::string> fields;
    std::string field;
    for (const char each : read.text + ' ') {
        if (each == ' ' || each == '\t' || each == '\n') {
            if (!field.empty()) {
                fields.push_back(field);
            }
            field.clear();
        } else {
            field += each;
        }
    }
    for (std::size_t at = 0; at < fields.size(); ++at) {
        if (at % 2 == 0) {
            read.breaks.push_back(fields[at] == BREAK_MARK);
            EXPECT_TRUE(fields[at] == BREAK_MARK || fields[at] == NO_BREAK_MARK) << read.text;
        } else {
            read.code_points.push_back(
                static_cast<std::uint32_t>(std::strtoul(fields[at].c_str(), nullptr, HEXADECIMAL)));
        }
    }
    return !read.code_points.empty();
}

// The boundaries of the line break engine: each before a code point, and at
// the end.
std::vector<bool> line_breaks_of(const std::vector<std::uint32_t>& code_points)
{
    std::vector<bool> breaks(code_points.size() + 1, false);
    LineBreaker breaker;
    std::size_t undecided = 0;
    for (std::size_t at = 0; at < code_points.size(); ++at) {
        switch (line_break_before(breaker, break_traits_of(code_points[at]).line)) {
            case NoBreak:
                break;
            case Break:
            case MandatoryBreak:
                breaks[at] = true;
                break;
            case UndecidedBreak:
                undecided = at;
                break;
            case UndecidedBreakStands:
                breaks[undecided] = true;
                break;
        }
    }
    if (undecided_break_stands_at_end(breaker)) {
        breaks[undecided] = true;
    }
    breaks.back() = true;  // LB3
    return breaks;
}

std::vector<bool> cluster_breaks_of(const std::vector<std::uint32_t>& code_points)
{
    std::vector<bool> breaks(code_points.size() + 1, true);  // the last by GB2
    ClusterBreaker breaker;
    for (std::size_t at = 0; at < code_points.size(); ++at) {
        breaks[at] = cluster_boundary_before(breaker, break_traits_of(code_points[at]).cluster);
    }
    return breaks;
}

// The case as the file writes it, with the engine's answers.
std::string written(const BreakCase& each, const std::vector<bool>& breaks)
{
    std::string text;
    char hexadecimal[sizeof "10FFFF "];
    for (std::size_t at = 0; at < each.code_points.size(); ++at) {
        std::snprintf(hexadecimal, sizeof hexadecimal, " %04X ",
                      static_cast<unsigned int>(each.code_points[at]));
        text += (breaks[at] ? BREAK_MARK : NO_BREAK_MARK) + std::string(hexadecimal);
    }
    return text + (breaks.back() ? BREAK_MARK : NO_BREAK_MARK);
}

// A case of a file that the engines answer otherwise, on purpose.
struct Tailored {
    int line;
    const char* reason;
};

struct Counts {
    int cases = 0;
    int passed = 0;
    int tailored = 0;
};

// Holds engine to every case of the file, but those tailored, which must
// differ; false when the file is missing.
bool hold_to_file(const std::string& path, std::vector<bool> (*engine)(const std::vector<std::uint32_t>&),
                  const std::vector<Tailored>& tailored, Counts& counts)
{
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) {
        return false;
    }
    char line[LINE_SIZE];
    int number = 0;
    BreakCase each;
    // The first line names the file and its version, as "# LineBreakTest-15.0.0.txt".
    const std::string version = std::string("-") + BREAK_CLASSES_VERSION + ".txt";
    if (std::fgets(line, sizeof line, file) != nullptr) {
        ++number;
        EXPECT_NE(std::strstr(line, version.c_str()), nullptr)
            << path << " is not of Unicode " << BREAK_CLASSES_VERSION << ", as the tables are: " << line;
    }
    while (std::fgets(line, sizeof line, file) != nullptr) {
        ++number;
        EXPECT_NE(std::strchr(line, '\n'), nullptr)
            << path << ":" << number << ": a line longer than is read";
        if (!read_case(line, each)) {
            continue;
        }
        ++counts.cases;
        const std::vector<bool> found = engine(each.code_points);
        const auto listed = std::find_if(tailored.begin(), tailored.end(),
                                         [number](const Tailored& one) { return one.line == number; });
        if (listed != tailored.end()) {
            ++counts.tailored;
            EXPECT_NE(found, each.breaks) << path << ":" << number << " is listed as tailored ("
                                          << listed->reason << ") but passes: " << each.text;
        } else if (found == each.breaks) {
            ++counts.passed;
        } else {
            ADD_FAILURE() << path << ":" << number << ":\n  the file: " << each.text
                          << "\n  found:    " << written(each, found);
        }
    }
    std::fclose(file);
    std::printf("%s: %d cases, %d passed, %d tailored\n", path.c_str(), counts.cases, counts.passed,
                counts.tailored);
    return true;
}

// Holds engine to the test file name, but for the cases tailored.
void expect_file_passes(const char* name, std::vector<bool> (*engine)(const std::vector<std::uint32_t>&),
                        const std::vector<Tailored>& tailored)
{
    const std::string path = std::string(UNICODE_DATA_DIR) + "/auxiliary/" + name;
    Counts counts;
    if (!hold_to_file(path, engine, tailored, counts)) {
        GTEST_SKIP() << path << " is missing: install unicode-data";
    }
    EXPECT_EQ(counts.passed + counts.tailored, counts.cases);
    EXPECT_GT(counts.cases, 0);
}

// No case is tailored in the engines: the file resolves SA as LB1 does, and
// the wrap's own tailorings (a break at a cluster boundary alone, none after
// a line's leading blanks) are made where the wrap calls the engines.
TEST(BreakConformance, LineBreakTestPassesButForTheTailoredCases)
{
    expect_file_passes("LineBreakTest.txt", line_breaks_of, {});
}

TEST(BreakConformance, GraphemeBreakTestPassesButForTheTailoredCases)
{
    expect_file_passes("GraphemeBreakTest.txt", cluster_breaks_of, {});
}

}  // namespace
