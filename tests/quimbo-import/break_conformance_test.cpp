// The break engines held to every case of Unicode's own test files,
// LineBreakTest.txt and GraphemeBreakTest.txt of Debian's unicode-data, and
// so is the wrap's break test that calls them (wrap_breaks.h), but for its
// tailorings: each is a rule here with its reason, which says what the wrap
// must answer in place of the file.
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
#include "line_making_cases.h"
#include "wrap_breaks.h"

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

// A tailoring: what it makes of the breaks of a case, and why. A case that
// a tailoring changes must be answered as the tailoring says.
struct Tailoring {
    const char* reason;
    void (*apply)(const BreakCase& each, std::vector<bool>& breaks);
};

struct Counts {
    int cases = 0;
    int passed = 0;
    int tailored = 0;
    std::vector<int> by_tailoring;
};

// Holds engine to every case of the file as the tailorings make it; false
// when the file is missing.
bool hold_to_file(const std::string& path, std::vector<bool> (*engine)(const std::vector<std::uint32_t>&),
                  const std::vector<Tailoring>& tailorings, Counts& counts)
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
    counts.by_tailoring.assign(tailorings.size(), 0);
    while (std::fgets(line, sizeof line, file) != nullptr) {
        ++number;
        EXPECT_NE(std::strchr(line, '\n'), nullptr)
            << path << ":" << number << ": a line longer than is read";
        if (!read_case(line, each)) {
            continue;
        }
        ++counts.cases;
        std::vector<bool> expected = each.breaks;
        for (std::size_t k = 0; k < tailorings.size(); ++k) {
            const std::vector<bool> before = expected;
            tailorings[k].apply(each, expected);
            counts.by_tailoring[k] += expected != before ? 1 : 0;
        }
        const std::vector<bool> found = engine(each.code_points);
        if (found != expected) {
            ADD_FAILURE() << path << ":" << number << ":\n  the file: " << each.text
                          << "\n  tailored: " << written(each, expected)
                          << "\n  found:    " << written(each, found);
        } else if (expected != each.breaks) {
            ++counts.tailored;
        } else {
            ++counts.passed;
        }
    }
    std::fclose(file);
    std::printf("%s: %d cases, %d passed, %d tailored\n", path.c_str(), counts.cases, counts.passed,
                counts.tailored);
    for (std::size_t k = 0; k < tailorings.size(); ++k) {
        std::printf("  %d by the tailoring: %s\n", counts.by_tailoring[k], tailorings[k].reason);
    }
    return true;
}

// Holds engine to the test file name, but for the cases tailored.
void expect_file_passes(const char* name, std::vector<bool> (*engine)(const std::vector<std::uint32_t>&),
                        const std::vector<Tailoring>& tailorings)
{
    const std::string path = std::string(UNICODE_DATA_DIR) + "/auxiliary/" + name;
    Counts counts;
    if (!hold_to_file(path, engine, tailorings, counts)) {
        GTEST_SKIP() << path << " is missing: install unicode-data";
    }
    EXPECT_EQ(counts.passed + counts.tailored, counts.cases);
    EXPECT_GT(counts.cases, 0);
}

// No case is tailored in the engines: the file resolves SA as LB1 does.
TEST(BreakConformance, LineBreakTestPassesButForTheTailoredCases)
{
    expect_file_passes("LineBreakTest.txt", line_breaks_of, {});
}

TEST(BreakConformance, GraphemeBreakTestPassesButForTheTailoredCases)
{
    expect_file_passes("GraphemeBreakTest.txt", cluster_breaks_of, {});
}

// The wrap's break test (wrap_breaks.h): a break where breaks_before finds
// one, or where a break left undecided stands.
std::vector<bool> wrap_breaks_of(const std::vector<std::uint32_t>& code_points)
{
    std::vector<bool> breaks(code_points.size() + 1, false);
    WrapBreaks wrap_breaks;
    std::size_t undecided = 0;
    bool pending = false;
    for (std::size_t at = 0; at < code_points.size(); ++at) {
        const unsigned int found = breaks_before(wrap_breaks, break_traits_of(code_points[at]));
        breaks[at] = (found & BreakBefore) != 0;
        if ((found & UndecidedBefore) != 0) {
            undecided = at;
            pending = (found & BoundaryBefore) != 0;
        }
        if ((found & UndecidedStands) != 0 && pending) {
            breaks[undecided] = true;
            pending = false;
        }
    }
    if (pending && undecided_break_stands_at_end(wrap_breaks.line)) {
        breaks[undecided] = true;
    }
    breaks.back() = true;  // LB3
    return breaks;
}

// The cluster boundaries the wrap's break test finds.
std::vector<bool> wrap_boundaries_of(const std::vector<std::uint32_t>& code_points)
{
    std::vector<bool> boundaries(code_points.size() + 1, true);  // the last by GB2
    WrapBreaks wrap_breaks;
    for (std::size_t at = 0; at < code_points.size(); ++at) {
        boundaries[at] = (breaks_before(wrap_breaks, break_traits_of(code_points[at])) & BoundaryBefore) != 0;
    }
    return boundaries;
}

void at_cluster_boundaries_alone(const BreakCase& each, std::vector<bool>& breaks)
{
    const std::vector<bool> boundaries = cluster_breaks_of(each.code_points);
    for (std::size_t at = 0; at < breaks.size(); ++at) {
        breaks[at] = breaks[at] && boundaries[at];
    }
}

void none_after_leading_spaces(const BreakCase& each, std::vector<bool>& breaks)
{
    std::size_t at = 0;
    for (; at < each.code_points.size() && is_space_character(each.code_points[at]); ++at) {
        breaks[at] = false;
    }
    if (at < each.code_points.size()) {
        breaks[at] = false;
    }
}

TEST(BreakConformance, LineBreakTestPassesThroughTheWrapButForItsTailorings)
{
    expect_file_passes("LineBreakTest.txt", wrap_breaks_of,
                       {{"a break falls only at a cluster boundary, so that no piece begins inside a "
                         "character as a reader sees it",
                         at_cluster_boundaries_alone},
                        {"none falls inside or right after a line's leading space characters, which "
                         "would leave a piece of them alone",
                         none_after_leading_spaces}});
}

TEST(BreakConformance, GraphemeBreakTestPassesThroughTheWrap)
{
    expect_file_passes("GraphemeBreakTest.txt", wrap_boundaries_of, {});
}

}  // namespace
