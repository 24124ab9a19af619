/*
 * Runs read_command_line on made-up argument lists and compares what it leaves behind with what
 * was expected. read_words is the path shared by the tests: it clears the option variables, builds
 * an argv, captures both output streams around the call and folds the result into one Read. The
 * option tables hold the addresses of variables in this process, so what one case stores stays
 * there until it is reset. The tests then check the order of reading, the wording of errors, the
 * layout of help and the limits of numbers.
 */
#include "command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "test_helpers.h"
#include "text_encoding.h"
#include "tool.h"

namespace {

// The value stored for a name is its place in WHEN_NAMES, so the two must keep the same order:
// "always" is entry 1 and reads back as WhenAlways. The expected values "#0", "#1" and "#2" in the
// cases depend on this order too.
enum When { WhenAuto, WhenAlways, WhenNever };
// The error for an unknown name spells out this list, so a change here also changes the text
// expected in NOT_A_WHEN.
constexpr const char* WHEN_NAMES[] = {"auto", "always", "never"};

// The variables that the options of OPTIONS write to. Each has a state that means "not given" (no
// value, null or false), which is how shown_value tells an option that was used from one that was
// not.
std::optional<When> when;
const char* output = nullptr;
bool flag = false;
std::optional<std::uint64_t> count;
const TextEncoding* encoding = nullptr;

// The order of the rows matters to the tests: values are read in this order once the arguments are
// through, so with --count=0 --colour=x it is --colour that is reported. Help and Read::met list
// the options in the same order. Each row holds the address of its variable, which can be a
// constant because the variables have static storage.
constexpr Option OPTIONS[] = {
    {"--colour", "--color", takes_name(when, "WHEN", {"a WHEN", WHEN_NAMES}),
     "when to show colours:\nauto, always or never"},
    {"--output", nullptr, takes_file_name(output, "FILENAME"), "write FILENAME"},
    {"--flag", nullptr, sets_flag(flag), "a flag"},
    {"--count", nullptr, takes_number(count, "N", {"a count", 1, 9}), "count to N"},
    {"--encoding", nullptr, takes_encoding(encoding, "NAME"), "read NAME"},
};

// The "-" is the operand the tool gets when none is given, so an empty command line reads as
// {"-"}. ANY_OPERANDS lifts the limit on files, and the usage line then says [FILE...] where a
// limit of 1 gives [FILE].
constexpr Tool TOOL{"tool", "Does what a tool does.", OPTIONS, "-", ANY_OPERANDS, "Exit status: 0 done."};

// A tool of one file at most, QUIMBO.TXT when none is given.
constexpr Tool ONE_FILE_TOOL{"tool", "Reads a file.", OPTIONS, "QUIMBO.TXT", 1, "Exit status: 0."};

// What reading a command line came to, spelled out: each option given as
// "--name=VALUE" and each operand, or the status and what was written.
struct Read {
    // Options come first, in the order of the table, then operands in the order they were typed.
    // It stays empty when the tool does not run.
    std::vector<std::string> met;
    // A real exit status is never negative here, so -1 is free to stand for the empty result of
    // read_command_line.
    int status;  // -1: the tool runs
    std::string out;
    std::string err;

    // Compares all four members, so a case also fails on an unexpected line on either stream, even
    // when the values are right.
    bool operator==(const Read&) const = default;
};

// gtest finds this by its name and argument type and uses it to show both sides of a failed
// comparison; it has to stay in the namespace of Read.
void PrintTo(const Read& read, std::ostream* os)
{
    *os << "status " << read.status << ", out \"" << read.out << "\", err \"" << read.err << "\", met";
    // Brackets set the items apart, so an empty operand or one with blanks in it can still be seen
    // in the failure text.
    for (const std::string& item : read.met) {
        *os << " [" << item << "]";
    }
}

// The value an option's variable holds, as text, or nothing while it is as
// the reading found it.
std::optional<std::string> shown_value(const OptionValue& value)
{
    // The variable's type is lost in the table, and kind is what tells it. Each cast must name
    // exactly the type that was handed to the matching takes_ or sets_ function; a wrong one would
    // compile and read the memory as something else.
    switch (value.kind) {
        case FlagValue:
            // A flag has no value to show, so a set one gives an empty text, and read_words turns
            // that into "--flag=".
            return *static_cast<bool*>(value.variable) ? std::optional<std::string>("") : std::nullopt;
        case FileNameValue: {
            const char* name = *static_cast<const char**>(value.variable);
            return name != nullptr ? std::optional<std::string>(name) : std::nullopt;
        }
        case NumberValue: {
            // Copies the optional itself, not its number, so an option that was not given is still
            // told from one given as 0.
            const auto number = *static_cast<std::optional<std::uint64_t>*>(value.variable);
            return number ? std::optional<std::string>(std::to_string(*number)) : std::nullopt;
        }
        case NameValue: {
            // This assumes that the names belong to When, the one list used in these tables; an
            // option with another enum would need a case of its own. The "#" marks the number as a
            // place in the list: --colour=never shows as "#2".
            const auto chosen = *static_cast<std::optional<When>*>(value.variable);
            return chosen ? std::optional<std::string>("#" + std::to_string(*chosen)) : std::nullopt;
        }
        case EncodingValue: {
            // Shows the encoding's own name and not the spelling that was typed: --encoding=latin1
            // reads back as iso-8859-1, which proves that the alias led to the right entry.
            const TextEncoding* found = *static_cast<const TextEncoding**>(value.variable);
            return found != nullptr ? std::optional<std::string>(found->name) : std::nullopt;
        }
    }
    // Reached only by a kind that has no case above, which then counts as not given. A new kind of
    // option therefore needs a case here, or its values would be missing from Read::met.
    return std::nullopt;
}

// Must name each variable that OPTIONS writes to. A variable left out would carry its value into
// the next case run in the same process: after a case with --flag, a later one without it would
// still show "--flag=".
void forget_values()
{
    when.reset();
    output = nullptr;
    flag = false;
    count.reset();
    encoding = nullptr;
}

// The words are taken by value because argv needs pointers to characters that may be written to,
// and the caller's list must stay as it is.
Read read_words(const Tool& tool, std::vector<std::string> words)
{
    // The program's name goes in before any pointer is taken, since inserting moves the strings
    // and would leave earlier pointers dangling.
    words.insert(words.begin(), "tool");
    // Unlike the argv of main, this one has no null pointer after the last word, so the end of the
    // line is known from the count alone.
    std::vector<char*> argv(words.size());
    std::transform(words.begin(), words.end(), argv.begin(), [](std::string& word) { return word.data(); });
    // Done before the call and not after it, so that the values are still there to be collected
    // below and an earlier failed case cannot leave any behind.
    forget_values();
    Operands operands{};
    // gtest allows one capture of a stream at a time, so each one started here has to be ended by
    // its GetCaptured call before read_words can run again.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const auto status = read_command_line(tool, static_cast<int>(argv.size()), argv.data(), operands);
    // Both captures end here, before anything else can fail or print, and the members are filled
    // from left to right as the braces guarantee.
    Read read{{},
              status.value_or(-1),
              testing::internal::GetCapturedStdout(),
              testing::internal::GetCapturedStderr()};
    // Values are collected only when the tool is to run. After an error or --help some variables
    // may already be set, and the expected Read of such a case leaves them out.
    if (!status) {
        // Goes by the table and not by what was typed: for b --flag a --output=o c the list begins
        // with --output=o and --flag=, and b, a and c follow.
        for (const Option& option : tool.options.rows) {
            if (const auto value = shown_value(option.value)) {
                read.met.push_back(std::string(option.name) + "=" + *value);
            }
        }
        // The names are copied into strings, so the result holds nothing that points into argv or
        // words, which end with this call.
        read.met.insert(read.met.end(), operands.names, operands.names + operands.count);
    }
    return read;
}

// What is expected when the tool runs: both streams must be empty, so a stray warning fails the
// case.
Read runs(std::vector<std::string> met) { return {std::move(met), -1, "", ""}; }

// What is expected of a wrong command line: status 2, nothing on standard output and one line on
// standard error that begins with the tool's name.
Read fails(const std::string& message) { return {{}, 2, "", "tool: " + message + "\n"}; }

// One command line, without the program's name, and all that must come of it.
struct LineCase {
    const char* name;
    std::vector<std::string> words;
    Read read;
    // A case that says nothing uses TOOL; those about the limit on files name ONE_FILE_TOOL as
    // their last item.
    const Tool* tool = &TOOL;
};

// Without this gtest would print the bytes of the whole struct when it lists or reports a case.
void PrintTo(const LineCase& test_case, std::ostream* os) { *os << test_case.name; }

class ReadCommandLine : public testing::TestWithParam<LineCase> {};

// The work is all in the table below: a new rule of the command line is covered by adding a
// LineCase, with no change here.
TEST_P(ReadCommandLine, ReadsItTheGnuWay)
{
    EXPECT_EQ(read_words(*GetParam().tool, GetParam().words), GetParam().read);
}

// Follows the option as it was typed, its value included, so --colours=always is echoed whole.
const std::string UNKNOWN = ": unknown option (try --help)";
// Begins with the closing quote, because the cases write the opening one and the wrong value
// themselves. An empty value thus gives two quotes with nothing between them.
const std::string NOT_A_WHEN = "\" is not a WHEN: auto, always or never (try --help)";

// Where a word holds bytes that are not printable, the expected message shows it in shell quoting
// with octal escapes: byte 0xE9 becomes $'\351' and an escape byte $'\033', so a terminal does not
// act on it. The string "\x9b" "2J" is in two pieces because a hex escape takes in every hex digit
// that follows, and the 2 would become part of it. CaseName makes the names of the tests, which
// gtest wants unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadCommandLine,
    testing::Values(
        LineCase{"nothing", {}, runs({"-"})},
        LineCase{"value_after_equals", {"--colour=always", "a"}, runs({"--colour=#1", "a"})},
        LineCase{"value_in_the_next_argument", {"--colour", "never", "a"}, runs({"--colour=#2", "a"})},
        LineCase{"the_other_spelling", {"--color", "auto"}, runs({"--colour=#0", "-"})},
        LineCase{"value_that_begins_with_a_dash", {"--output", "-x"}, runs({"--output=-x", "-"})},
        LineCase{"value_with_an_equals_sign", {"--output=a=b"}, runs({"--output=a=b", "-"})},
        LineCase{
            "value_of_high_bytes", {"--output=\xC3\xA9t\xC3\xA9"}, runs({"--output=\xC3\xA9t\xC3\xA9", "-"})},
        LineCase{"the_last_one_counts", {"--colour=always", "--color", "never"}, runs({"--colour=#2", "-"})},
        LineCase{"flag", {"--flag"}, runs({"--flag=", "-"})},
        LineCase{"operands_in_order_around_options",
                 {"b", "--flag", "a", "--output=o", "c"},
                 runs({"--output=o", "--flag=", "b", "a", "c"})},
        LineCase{"every_kind_at_once",
                 {"--encoding=latin1", "--count", "9", "--flag", "--output", "o", "--colour=never"},
                 runs({"--colour=#2", "--output=o", "--flag=", "--count=9", "--encoding=iso-8859-1", "-"})},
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
        LineCase{"value_to_version", {"--version="}, fails("--version: takes no value (try --help)")},
        LineCase{"an_error_before_help_counts", {"--fix", "--help"}, fails("--fix" + UNKNOWN)},
        // A name is one of the list, whole and in its case; the message names
        // the option as the table does, whichever spelling was given.
        LineCase{"name_not_in_the_list", {"--color=sometimes"}, fails("--colour: \"sometimes" + NOT_A_WHEN)},
        LineCase{"name_in_another_case", {"--colour=Always"}, fails("--colour: \"Always" + NOT_A_WHEN)},
        LineCase{"prefix_of_a_name", {"--colour=alway"}, fails("--colour: \"alway" + NOT_A_WHEN)},
        LineCase{"name_and_more", {"--colour=nevermore"}, fails("--colour: \"nevermore" + NOT_A_WHEN)},
        LineCase{"empty_name", {"--colour="}, fails("--colour: \"" + NOT_A_WHEN)},
        LineCase{"name_that_sets_the_title_as_a_value",
                 {"--colour=x\x1b]0;TITLE\a"},
                 fails("--colour: \"'x'$'\\033'']0;TITLE'$'\\a'" + NOT_A_WHEN)},
        LineCase{"empty_file_name", {"--output="}, fails("--output: needs a file name (try --help)")},
        LineCase{"empty_file_name_in_the_next_argument",
                 {"--output", ""},
                 fails("--output: needs a file name (try --help)")},
        LineCase{"encoding_in_another_case", {"--encoding=CP437"}, runs({"--encoding=cp437", "-"})},
        LineCase{"no_encoding",
                 {"--encoding=utf8x"},
                 fails(std::string("--encoding: \"utf8x\" is not an encoding: ") + ENCODING_LIST +
                       " (try --help)")},
        // Each value is read once every argument is: the last one given
        // counts, an argument after a wrong one is still read, and the values
        // are read in the order of the table.
        LineCase{"a_wrong_value_given_again_right", {"--count=x", "--count=3"}, runs({"--count=3", "-"})},
        LineCase{"a_right_value_given_again_wrong",
                 {"--count=3", "--count", "10"},
                 fails("--count: \"10\" is too large: a count is at most 9 (try --help)")},
        LineCase{"an_unknown_option_after_a_wrong_value", {"--count=x", "--fix"}, fails("--fix" + UNKNOWN)},
        LineCase{"help_after_a_wrong_value",
                 {"--count=0", "--version"},
                 Read{{}, 0, "tool " QUIMBO_VERSION "\n", ""}},
        LineCase{"wrong_values_in_the_order_of_the_table",
                 {"--count=0", "--colour=x"},
                 fails("--colour: \"x" + NOT_A_WHEN)},
        LineCase{"version", {"--version", "--fix"}, Read{{}, 0, "tool " QUIMBO_VERSION "\n", ""}},
        LineCase{"help_whatever_follows",
                 {"a", "--help", "--fix"},
                 Read{{},
                      0,
                      "Usage: tool [--colour=WHEN] [--output=FILENAME] [--flag] [--count=N]\n"
                      "            [--encoding=NAME] [FILE...]\n"
                      "Does what a tool does.\n"
                      "\n"
                      "  --colour=WHEN      when to show colours:\n"
                      "                     auto, always or never\n"
                      "  --output=FILENAME  write FILENAME\n"
                      "  --flag             a flag\n"
                      "  --count=N          count to N\n"
                      "  --encoding=NAME    read NAME\n"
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
        LineCase{"a_wrong_value_after_a_second_file",
                 {"a", "b", "--count=0"},
                 fails("b: one file at a time (try --help)"),
                 &ONE_FILE_TOOL},
        LineCase{"version_after_a_second_file",
                 {"a", "b", "--version"},
                 Read{{}, 0, "tool " QUIMBO_VERSION "\n", ""},
                 &ONE_FILE_TOOL}),
    CaseName{});

// --help of a tool of one file, whose text fills its lines: each line holds
// as many words as fit 79 columns (the first of the description all 79), a
// word too long for a line stands alone on one, and a '\n' ends a line where
// it stands.
TEST(Help, LaysOutEveryTextInLinesOf79Columns)
{
    // A single option with a long name, which sets the column where all the help texts begin:
    // --help and --version are padded to it, and the lines that continue a text are indented to
    // it. The '\n' checks that a forced break keeps that indent.
    static const Option options[] = {
        {"--a-long-option-name", nullptr, takes_file_name(output, "VALUE"),
         "the help of an option, long enough to take three lines of the 45 columns that are left of the 79 "
         "after its name and value\nand a line of its own"},
    };
    // The long word has 82 characters, three more than a line holds, so it can neither share a
    // line nor be fitted on one; it must come out whole. The limit of 1 is what makes the usage
    // line say [FILE].
    const Tool tool{
        "tool",
        "A description of more than one line, whose words go on to the next line where a word would pass "
        "the line's end, and a word longer than a line: "
        "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz0123\n"
        "Typical use: tool",
        options,
        "-",
        1,
        "Exit status: 0."};
    // The parentheses around the Read are needed: the macro would otherwise take the commas
    // between its braces for commas between arguments.
    EXPECT_EQ(read_words(tool, {"--help"}),
              (Read{{},
                    0,
                    "Usage: tool [--a-long-option-name=VALUE] [FILE]\n"
                    "A description of more than one line, whose words go on to the next line where a\n"
                    "word would pass the line's end, and a word longer than a line:\n"
                    "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz0123\n"
                    "Typical use: tool\n"
                    "\n"
                    "  --a-long-option-name=VALUE  the help of an option, long enough to take three\n"
                    "                              lines of the 45 columns that are left of the 79\n"
                    "                              after its name and value\n"
                    "                              and a line of its own\n"
                    "  --help                      show this help and exit\n"
                    "  --version                   show the version and exit\n"
                    "\n"
                    "Exit status: 0.\n",
                    ""}));
}

// Both ends belong to the range, so 187 is read and 188 is not. The text is the noun that the
// reports are built around.
constexpr NumberRange QUOTE_NUMBERS{"a quote number", 0, 187};
// With no upper limit but that of the type, a report says "of at least 1" and leaves the largest
// number out.
constexpr NumberRange LINE_COUNTS{"a number of lines", 1, UINT64_MAX};
// Takes in all 64-bit numbers, so only text that is not a number, or one that does not fit, can be
// refused. Starting at 0, it is reported with both its ends.
constexpr NumberRange SEEDS{"a number", 0, UINT64_MAX};
// Has numbers on both sides of it, which shows that one below the range and one above it get
// different reports.
constexpr NumberRange TWO_TO_FIVE{"a number", 2, 5};

// A text given to an option of the given range, and either the number it gives or the report it
// causes.
struct NumberCase {
    const char* name;
    const NumberRange* range;
    const char* text;
    std::optional<std::uint64_t> number;  // none: not read
    const char* wanted;                   // what the report says the text is; "" when it is in the range
};

// A number is decimal digits alone, with no sign and no blank, up to the
// largest 64-bit number, in its option's range; any other is reported one way.
TEST(NumberOption, TakesANumberOfItsRangeAndReportsAnyOtherOneWay)
{
    // Each range has two reports. "not a ..." is for text that is no number and for a number below
    // the range; "too large" is for digits alone that go past its upper end, even when they do not
    // fit 64 bits.
    constexpr char QUOTE_NUMBER[] = "not a quote number from 0 to 187";
    constexpr char QUOTE_TOO_LARGE[] = "too large: a quote number is at most 187";
    constexpr char AT_LEAST_ONE[] = "not a number of lines of at least 1";
    constexpr char TOO_MANY_LINES[] = "too large: a number of lines is at most 18446744073709551615";
    constexpr char ANY_NUMBER[] = "not a number from 0 to 18446744073709551615";
    constexpr char SEED_TOO_LARGE[] = "too large: a number is at most 18446744073709551615";
    // The numbers just past the largest catch arithmetic that wraps around: 18446744073709551616
    // would become 0 and 18446744073709551620 would become 4, both good seeds. The first goes too
    // far when its last digit is added, the second already when 1844674407370955162 is multiplied
    // by 10.
    const std::vector<NumberCase> cases{
        {"first_quote", &QUOTE_NUMBERS, "0", 0, ""},
        {"last_quote", &QUOTE_NUMBERS, "187", 187, ""},
        {"quote_past_the_last", &QUOTE_NUMBERS, "188", std::nullopt, QUOTE_TOO_LARGE},
        {"quote_two_past_the_last", &QUOTE_NUMBERS, "189", std::nullopt, QUOTE_TOO_LARGE},
        {"quote_far_past_the_last", &QUOTE_NUMBERS, "18446744073709551615", std::nullopt, QUOTE_TOO_LARGE},
        {"quote_past_every_number", &QUOTE_NUMBERS, "99999999999999999999", std::nullopt, QUOTE_TOO_LARGE},
        {"not_a_quote_number", &QUOTE_NUMBERS, "-1", std::nullopt, QUOTE_NUMBER},
        {"no_lines", &LINE_COUNTS, "0", std::nullopt, AT_LEAST_ONE},
        {"one_line", &LINE_COUNTS, "1", 1, ""},
        {"most_lines", &LINE_COUNTS, "18446744073709551615", UINT64_MAX, ""},
        {"lines_past_the_most", &LINE_COUNTS, "18446744073709551616", std::nullopt, TOO_MANY_LINES},
        {"not_a_number_of_lines", &LINE_COUNTS, "1x", std::nullopt, AT_LEAST_ONE},
        {"seed_0", &SEEDS, "0", 0, ""},
        {"seed_99", &SEEDS, "99", 99, ""},
        {"seed_1090", &SEEDS, "1090", 1090, ""},
        {"largest_seed", &SEEDS, "18446744073709551615", UINT64_MAX, ""},
        {"seed_too_large", &SEEDS, "18446744073709551616", std::nullopt, SEED_TOO_LARGE},
        // Past the largest by the last digit alone, and by a digit more.
        {"seed_too_large_by_its_last_digit", &SEEDS, "18446744073709551620", std::nullopt, SEED_TOO_LARGE},
        {"seed_of_a_digit_too_many", &SEEDS, "184467440737095516150", std::nullopt, SEED_TOO_LARGE},
        // A letter after the digits of a number too large makes it none.
        {"seed_too_large_and_a_letter", &SEEDS, "99999999999999999999x", std::nullopt, ANY_NUMBER},
        {"empty_seed", &SEEDS, "", std::nullopt, ANY_NUMBER},
        {"seed_with_a_sign", &SEEDS, "+3", std::nullopt, ANY_NUMBER},
        {"seed_after_a_blank", &SEEDS, " 3", std::nullopt, ANY_NUMBER},
        {"seed_before_a_blank", &SEEDS, "3 ", std::nullopt, ANY_NUMBER},
        {"seed_and_the_byte_after_9", &SEEDS, "1:", std::nullopt, ANY_NUMBER},
        {"seed_and_the_byte_before_0", &SEEDS, "1/", std::nullopt, ANY_NUMBER},
        {"seed_and_a_high_byte", &SEEDS, "1\xC3", std::nullopt, ANY_NUMBER},
        {"seed_in_hex", &SEEDS, "0x10", std::nullopt, ANY_NUMBER},
        {"below_a_range", &TWO_TO_FIVE, "1", std::nullopt, "not a number from 2 to 5"},
        {"least_of_a_range", &TWO_TO_FIVE, "2", 2, ""},
        {"most_of_a_range", &TWO_TO_FIVE, "5", 5, ""},
        {"above_a_range", &TWO_TO_FIVE, "6", std::nullopt, "too large: a number is at most 5"},
    };
    // Declared outside the loop since the option of each round writes to it.
    std::optional<std::uint64_t> number;
    for (const NumberCase& test_case : cases) {
        // Built anew for each case because the range is part of the option.
        const Option options[] = {{"--show", nullptr, takes_number(number, "N", *test_case.range), "show N"}};
        const Tool tool{"tool", "Shows.", options, "-", ANY_OPERANDS, "Exit status: 0."};
        const bool in_range = *test_case.wanted == '\0';
        // forget_values does not know this variable, so without the reset a refused text would
        // seem to have given the number of the case before it.
        number.reset();
        // The text goes in as an argument of its own, which also checks that "-1" and the empty
        // text are taken as the value of --show and not as an option or a missing value.
        const Read read = read_words(tool, {"--show", test_case.text});
        // The text is shown as every value a message echoes.
        char shown[QUOTED_NAME_SIZE];
        // An empty text is expected as nothing between the message's quotes, so it is not passed
        // through quote_name. The result is copied into a string at once, as it may lie in the
        // buffer.
        const std::string text = *test_case.text == '\0' ? "" : quote_name(test_case.text, shown);
        EXPECT_EQ(read.err,
                  in_range ? "" : "tool: --show: \"" + text + "\" is " + test_case.wanted + " (try --help)\n")
            << test_case.name;
        EXPECT_EQ(read.status, in_range ? -1 : 2) << test_case.name;
        // Also checks the refused texts: the variable must still be empty, so no part of a number
        // such as the 1 of "1x" was stored.
        EXPECT_EQ(number, test_case.number) << test_case.name;
    }
}

}  // namespace
