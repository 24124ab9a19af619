#include "command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "test_helpers.h"

namespace {

const char* when = nullptr;
const char* output = nullptr;
bool flag = false;

constexpr Option OPTIONS[] = {
    {"--colour", "--color", takes_value(when, "WHEN"), "when to show colours:\nauto, always or never"},
    {"--output", nullptr, takes_value(output, "FILENAME"), "write FILENAME"},
    {"--flag", nullptr, sets_flag(flag), "a flag"},
};

constexpr Tool TOOL{"tool",       "[OPTION...] [FILE...]", "Does what a tool does.\n", OPTIONS, "-",
                    ANY_OPERANDS, "Exit status: 0 done.\n"};

// A tool of one file at most, QUIMBO.TXT when none is given.
constexpr Tool ONE_FILE_TOOL{"tool",       "[FILE]", "Reads a file.\n",  OPTIONS,
                             "QUIMBO.TXT", 1,        "Exit status: 0.\n"};

// What reading a command line came to, spelled out: each option given as
// "--name=VALUE" and each operand, or the status and what was written.
struct Read {
    std::vector<std::string> met;
    int status;  // -1: the tool runs
    std::string out;
    std::string err;

    bool operator==(const Read&) const = default;
};

void PrintTo(const Read& read, std::ostream* os)
{
    *os << "status " << read.status << ", out \"" << read.out << "\", err \"" << read.err << "\", met";
    for (const std::string& item : read.met) {
        *os << " [" << item << "]";
    }
}

Read read_words(const Tool& tool, std::vector<std::string> words)
{
    words.insert(words.begin(), "tool");
    std::vector<char*> argv(words.size());
    std::transform(words.begin(), words.end(), argv.begin(), [](std::string& word) { return word.data(); });
    when = output = nullptr;
    flag = false;
    Operands operands{};
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const auto status = read_command_line(tool, static_cast<int>(argv.size()), argv.data(), operands);
    Read read{{},
              status.value_or(-1),
              testing::internal::GetCapturedStdout(),
              testing::internal::GetCapturedStderr()};
    if (!status) {
        for (const Option& option : tool.options) {
            const OptionTarget& target = option.target;
            if (target.value != nullptr ? *target.value != nullptr : *target.flag) {
                read.met.push_back(std::string(option.name) + "=" +
                                   (target.value != nullptr ? *target.value : ""));
            }
        }
        read.met.insert(read.met.end(), operands.names, operands.names + operands.count);
    }
    return read;
}

Read runs(std::vector<std::string> met) { return {std::move(met), -1, "", ""}; }

Read fails(const std::string& message) { return {{}, 2, "", "tool: " + message + "\n"}; }

struct LineCase {
    const char* name;
    std::vector<std::string> words;
    Read read;
    const Tool* tool = &TOOL;
};

void PrintTo(const LineCase& test_case, std::ostream* os) { *os << test_case.name; }

class ReadCommandLine : public testing::TestWithParam<LineCase> {};

TEST_P(ReadCommandLine, ReadsItTheGnuWay)
{
    EXPECT_EQ(read_words(*GetParam().tool, GetParam().words), GetParam().read);
}

const std::string UNKNOWN = ": unknown option (try --help)";

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadCommandLine,
    testing::Values(
        LineCase{"nothing", {}, runs({"-"})},
        LineCase{"value_after_equals", {"--colour=always", "a"}, runs({"--colour=always", "a"})},
        LineCase{"value_in_the_next_argument", {"--colour", "never", "a"}, runs({"--colour=never", "a"})},
        LineCase{"the_other_spelling", {"--color", "always"}, runs({"--colour=always", "-"})},
        LineCase{"empty_value", {"--colour="}, runs({"--colour=", "-"})},
        LineCase{"value_that_begins_with_a_dash", {"--output", "-x"}, runs({"--output=-x", "-"})},
        LineCase{"value_with_an_equals_sign", {"--output=a=b"}, runs({"--output=a=b", "-"})},
        LineCase{
            "value_of_high_bytes", {"--output=\xC3\xA9t\xC3\xA9"}, runs({"--output=\xC3\xA9t\xC3\xA9", "-"})},
        LineCase{
            "the_last_one_counts", {"--colour=always", "--color", "never"}, runs({"--colour=never", "-"})},
        LineCase{"flag", {"--flag"}, runs({"--flag=", "-"})},
        LineCase{"operands_in_order_around_options",
                 {"b", "--flag", "a", "--output=o", "c"},
                 runs({"--output=o", "--flag=", "b", "a", "c"})},
        LineCase{"dash_is_an_operand", {"-", "a"}, runs({"-", "a"})},
        LineCase{"names_that_sort_before_the_dash", {"+x", ",y"}, runs({"+x", ",y"})},
        LineCase{"double_dash_ends_the_options",
                 {"--", "--colour=x", "--", "-", "--help"},
                 runs({"--colour=x", "--", "-", "--help"})},
        LineCase{"unknown_option", {"--fix"}, fails("--fix" + UNKNOWN)},
        LineCase{"unknown_option_with_a_value", {"--colours=always"}, fails("--colours=always" + UNKNOWN)},
        LineCase{"no_prefix_of_a_name", {"--col", "always"}, fails("--col" + UNKNOWN)},
        LineCase{"no_longer_name", {"--colourful"}, fails("--colourful" + UNKNOWN)},
        // As long as --flag, and before it and after it in byte order.
        LineCase{"name_as_long_as_a_known_one_before_it", {"--flaa"}, fails("--flaa" + UNKNOWN)},
        LineCase{"name_as_long_as_a_known_one_after_it", {"--flug"}, fails("--flug" + UNKNOWN)},
        LineCase{"name_with_a_high_byte", {"--colour\xE9"}, fails("'--colour'$'\\351'" + UNKNOWN)},
        LineCase{"name_that_sets_the_title",
                 {"--x\x1b]0;TITLE\a"},
                 fails("'--x'$'\\033'']0;TITLE'$'\\a'" + UNKNOWN)},
        LineCase{"name_with_a_value_that_clears_the_screen",
                 {"--colours=\x9b"
                  "2J"},
                 fails("'--colours='$'\\233''2J'" + UNKNOWN)},
        LineCase{"no_one_letter_options", {"-c"}, fails("-c" + UNKNOWN)},
        LineCase{"one_dash_and_a_name", {"-colour=always"}, fails("-colour=always" + UNKNOWN)},
        LineCase{"one_dash_and_a_high_byte", {"-\xE9"}, fails("'-'$'\\351'" + UNKNOWN)},
        LineCase{"missing_value", {"a", "--colour"}, fails("--colour: needs a value (try --help)")},
        LineCase{
            "missing_value_of_the_other_spelling", {"--color"}, fails("--color: needs a value (try --help)")},
        LineCase{"value_to_a_flag", {"--flag=x"}, fails("--flag: takes no value (try --help)")},
        LineCase{"value_to_help", {"--help=x"}, fails("--help: takes no value (try --help)")},
        LineCase{"an_error_before_help_counts", {"--fix", "--help"}, fails("--fix" + UNKNOWN)},
        LineCase{"version", {"--version", "--fix"}, Read{{}, 0, "tool " QUIMBO_VERSION "\n", ""}},
        LineCase{"help_whatever_follows",
                 {"a", "--help", "--fix"},
                 Read{{},
                      0,
                      "Usage: tool [OPTION...] [FILE...]\n"
                      "Does what a tool does.\n"
                      "\n"
                      "  --colour=WHEN      when to show colours:\n"
                      "                     auto, always or never\n"
                      "  --output=FILENAME  write FILENAME\n"
                      "  --flag             a flag\n"
                      "  --help             show this help and exit\n"
                      "  --version          show the version and exit\n"
                      "\n"
                      "Exit status: 0 done.\n",
                      ""}},
        LineCase{"one_file_by_default", {}, runs({"QUIMBO.TXT"}), &ONE_FILE_TOOL},
        LineCase{"one_file_given", {"--flag", "a"}, runs({"--flag=", "a"}), &ONE_FILE_TOOL},
        LineCase{
            "a_second_file", {"a", "b", "c"}, fails("b: one file at a time (try --help)"), &ONE_FILE_TOOL},
        LineCase{"a_second_file_after_the_options_end",
                 {"a", "--", "--b"},
                 fails("--b: one file at a time (try --help)"),
                 &ONE_FILE_TOOL},
        LineCase{"a_second_file_that_clears_the_screen",
                 {"a", "b\x1b[2J"},
                 fails("'b'$'\\033''[2J': one file at a time (try --help)"),
                 &ONE_FILE_TOOL},
        LineCase{"an_unknown_option_after_a_second_file",
                 {"a", "b", "--fix"},
                 fails("--fix" + UNKNOWN),
                 &ONE_FILE_TOOL},
        LineCase{"version_after_a_second_file",
                 {"a", "b", "--version"},
                 Read{{}, 0, "tool " QUIMBO_VERSION "\n", ""},
                 &ONE_FILE_TOOL}),
    CaseName{});

struct NumberCase {
    const char* text;
    ParsedNumber parsed;
    std::uint64_t number;
};

TEST(ParseNumber, TakesDecimalDigitsAloneUpToTheLargest64BitNumber)
{
    const std::vector<NumberCase> cases{
        {"0", NumberRead, 0},
        {"99", NumberRead, 99},
        {"1090", NumberRead, 1090},
        {"18446744073709551615", NumberRead, UINT64_MAX},
        {"18446744073709551616", NumberTooLarge, 7},
        {"18446744073709551620", NumberTooLarge, 7},  // past the largest by the last digit alone
        {"99999999999999999999", NumberTooLarge, 7},
        {"184467440737095516150", NumberTooLarge, 7},
        {"99999999999999999999x", NotANumber, 7},  // a letter after the digits makes it none
        {"", NotANumber, 7},
        {"+3", NotANumber, 7},
        {"-3", NotANumber, 7},
        {" 3", NotANumber, 7},
        {"3 ", NotANumber, 7},
        {"1:", NotANumber, 7},  // ':' is the byte after '9'
        {"1/", NotANumber, 7},  // '/' is the byte before '0'
        {"1\xC3", NotANumber, 7},
        {"0x10", NotANumber, 7},
    };
    for (const NumberCase& test_case : cases) {
        std::uint64_t number = 7;
        EXPECT_EQ(parse_number(test_case.text, number), test_case.parsed) << test_case.text;
        EXPECT_EQ(number, test_case.number) << test_case.text;
    }
}

constexpr NumberRange QUOTE_NUMBERS{"a quote number", 0, 187};
constexpr NumberRange LINE_COUNTS{"a number of lines", 1, UINT64_MAX};
constexpr NumberRange SEEDS{"a number", 0, UINT64_MAX};
constexpr NumberRange TWO_TO_FIVE{"a number", 2, 5};

struct RangeCase {
    const char* name;
    const NumberRange* range;
    const char* text;
    std::uint64_t number;  // 7: the number is left as it was
    const char* wanted;    // what the report says the text is; "" when it is in the range
};

TEST(ReadNumber, TakesANumberOfItsRangeAndReportsAnyOtherOneWay)
{
    constexpr char QUOTE_NUMBER[] = "not a quote number from 0 to 187";
    constexpr char QUOTE_TOO_LARGE[] = "too large: a quote number is at most 187";
    constexpr char AT_LEAST_ONE[] = "not a number of lines of at least 1";
    constexpr char TOO_MANY_LINES[] = "too large: a number of lines is at most 18446744073709551615";
    constexpr char ANY_NUMBER[] = "not a number from 0 to 18446744073709551615";
    const std::vector<RangeCase> cases{
        {"first_quote", &QUOTE_NUMBERS, "0", 0, ""},
        {"last_quote", &QUOTE_NUMBERS, "187", 187, ""},
        {"quote_past_the_last", &QUOTE_NUMBERS, "188", 7, QUOTE_TOO_LARGE},
        {"quote_two_past_the_last", &QUOTE_NUMBERS, "189", 7, QUOTE_TOO_LARGE},
        {"quote_far_past_the_last", &QUOTE_NUMBERS, "18446744073709551615", 7, QUOTE_TOO_LARGE},
        {"quote_past_every_number", &QUOTE_NUMBERS, "99999999999999999999", 7, QUOTE_TOO_LARGE},
        {"not_a_quote_number", &QUOTE_NUMBERS, "-1", 7, QUOTE_NUMBER},
        {"no_lines", &LINE_COUNTS, "0", 7, AT_LEAST_ONE},
        {"one_line", &LINE_COUNTS, "1", 1, ""},
        {"most_lines", &LINE_COUNTS, "18446744073709551615", UINT64_MAX, ""},
        {"lines_past_the_most", &LINE_COUNTS, "18446744073709551616", 7, TOO_MANY_LINES},
        {"not_a_number_of_lines", &LINE_COUNTS, "1x", 7, AT_LEAST_ONE},
        {"seed_0", &SEEDS, "0", 0, ""},
        {"largest_seed", &SEEDS, "18446744073709551615", UINT64_MAX, ""},
        {"seed_too_large", &SEEDS, "18446744073709551616", 7,
         "too large: a number is at most 18446744073709551615"},
        {"empty_seed", &SEEDS, "", 7, ANY_NUMBER},
        {"below_a_range", &TWO_TO_FIVE, "1", 7, "not a number from 2 to 5"},
        {"least_of_a_range", &TWO_TO_FIVE, "2", 2, ""},
        {"most_of_a_range", &TWO_TO_FIVE, "5", 5, ""},
        {"above_a_range", &TWO_TO_FIVE, "6", 7, "too large: a number is at most 5"},
    };
    for (const RangeCase& test_case : cases) {
        const bool in_range = *test_case.wanted == '\0';
        std::uint64_t number = 7;
        testing::internal::CaptureStderr();
        const auto status = read_number("tool", "--show", test_case.text, *test_case.range, number);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  in_range ? ""
                           : "tool: --show: \"" + std::string(test_case.text) + "\" is " + test_case.wanted +
                                 " (try --help)\n")
            << test_case.name;
        EXPECT_EQ(status, in_range ? std::nullopt : std::optional<int>(2)) << test_case.name;
        EXPECT_EQ(number, test_case.number) << test_case.name;
    }
}

struct BadValueCase {
    const char* name;
    const char* value;
    std::string err;
};

TEST(ReportBadValue, QuotesTheValueAsANameAndSaysWhatIsWanted)
{
    const std::vector<BadValueCase> cases{
        {"plain", "x", "tool: --pick: \"x\" is not a number (try --help)\n"},
        {"title_set", "x\x1b]0;TITLE\a",
         "tool: --pick: \"'x'$'\\033'']0;TITLE'$'\\a'\" is not a number (try --help)\n"},
        {"eight_bit_screen_clear",
         "\xC2\x9B"
         "2J",
         "tool: --pick: \"$'\\302\\233''2J'\" is not a number (try --help)\n"},
    };
    for (const BadValueCase& test_case : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(report_bad_value("tool", "--pick", test_case.value, "a number"), 2) << test_case.name;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), test_case.err) << test_case.name;
    }
}

}  // namespace
