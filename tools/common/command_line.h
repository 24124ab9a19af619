// The command line of a tool, read the GNU way from a table that declares
// each option once, in one row: its name, the variable it sets, what its
// value is and its help. The reader answers --help and --version, which it
// writes from the table, and reports an unknown option, a missing value, a
// value that is not what its row takes and an operand too many itself; it
// hands back the operands. A tool reads no option a second time.
//
// "--name=VALUE" and "--name VALUE" give a value, and the last one given
// counts; "--" ends the options; "-" is an operand (standard input, for the
// tools). Names are taken whole, never as a prefix of a longer one, so that a
// script keeps its meaning when a later version adds an option; and there are
// no one-letter options. Once every argument is read, each value given is
// read into its variable, in the order of the table: an option not given
// leaves its variable as it was (false, null or empty). An argument that a
// message echoes is shown as quote_name shows a name.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

struct TextEncoding;

// The numbers an option takes, from least to most, and what a message calls
// one of them ("a number of lines"). A number is decimal digits alone, with no
// sign and no blank, up to the largest of 64 bits.
struct NumberRange {
    const char* what;
    std::uint64_t least;
    std::uint64_t most;
};

// The names an option takes, and what a message calls one of them ("a
// format"). Each name stands for the enumerator of its place, the first for
// 0, as the enumerations of formats and modes count.
struct NameList {
    const char* what;
    std::span<const char* const> names;
};

enum ValueKind {
    FlagValue,      // none: the option sets a bool
    FileNameValue,  // a name, not empty, kept in a const char*
    NumberValue,    // a number of a NumberRange, in a std::optional<std::uint64_t>
    NameValue,      // one of a NameList, its enumerator in a std::optional of the enumeration
    EncodingValue,  // the name of an encoding, as find_encoding reads it, in a const TextEncoding*
};

// What an option sets, made by one of the functions below.
struct OptionValue {
    ValueKind kind;
    void* variable;
    const char* value_name;  // what the value is called in --help ("FILE"); null for a flag
    NumberRange range;       // of a number
    NameList names;          // of a name
    // Of a name: sets the variable to the enumerator of place.
    void (*choose)(void* variable, std::size_t place);
};

// An option that takes no value and sets flag.
constexpr OptionValue sets_flag(bool& flag) { return {FlagValue, &flag, nullptr, {}, {}, nullptr}; }

// An option that takes the name of a file, which may not be empty.
constexpr OptionValue takes_file_name(const char*& name, const char* value_name)
{
    return {FileNameValue, &name, value_name, {}, {}, nullptr};
}

// An option that takes a number of range.
constexpr OptionValue takes_number(std::optional<std::uint64_t>& number, const char* value_name,
                                   NumberRange range)
{
    return {NumberValue, &number, value_name, range, {}, nullptr};
}

template <typename Enumeration>
void choose_enumerator(void* variable, std::size_t place)
{
    *static_cast<std::optional<Enumeration>*>(variable) = static_cast<Enumeration>(place);
}

// An option that takes one of names, each the name of an enumerator.
template <typename Enumeration>
constexpr OptionValue takes_name(std::optional<Enumeration>& chosen, const char* value_name, NameList names)
{
    return {NameValue, &chosen, value_name, {}, names, choose_enumerator<Enumeration>};
}

// An option that takes the name of an encoding.
constexpr OptionValue takes_encoding(const TextEncoding*& encoding, const char* value_name)
{
    return {EncodingValue, &encoding, value_name, {}, {}, nullptr};
}

struct Option {
    const char* name;        // "--output"
    const char* other_name;  // the same option spelled otherwise ("--color"), or null
    OptionValue value;
    // Its help, laid out in lines after the names by --help: a '\n' ends a
    // line where the text must.
    const char* help;
};

// The options a tool's table holds at most: the reader keeps the value given
// to each until every argument is read.
constexpr std::size_t MOST_OPTIONS = 32;

// A tool's table of options, made of its array of them (so not explicit),
// checked to be no longer than MOST_OPTIONS when it is built.
struct OptionTable {
    template <std::size_t Count>
    // cppcheck-suppress noExplicitConstructor
    constexpr OptionTable(const Option (&options)[Count]) : rows(options)
    {
        static_assert(Count <= MOST_OPTIONS, "more options than the reader keeps values of");
    }
    std::span<const Option> rows;
};

// The operands a tool takes at most when it sets no limit.
constexpr int ANY_OPERANDS = INT_MAX;

// A tool's command line. It lives as long as the program: the default
// operand is handed back where it stands.
struct Tool {
    const char* program;  // the name in every message: "quimbo-import"
    // The lines under the usage line, laid out as the help of an option is.
    const char* description;
    OptionTable options;
    const char* default_operand;  // the operand of a command line that gives none: "-"
    // The operands it takes: 1, when a second is refused as "one file at a
    // time", or ANY_OPERANDS. The usage line names them [FILE] or [FILE...].
    int most_operands;
    const char* statuses;  // the last lines of --help, laid out the same: what each exit status means
};

// The operands of a command line, in their order, or the tool's default
// operand alone when it gives none.
struct Operands {
    const char* const* names;
    int count;
};

// Runs the tool of the table: reads its command line (argc elements of argv,
// the first the program's name), then calls tool_main with the operands, and
// returns its status. Broken pipes are taken as errors: a reader of standard
// error that goes away, a closed or a full one, costs the messages and never
// the output, and the status is then EXIT_TROUBLE when a message could not be
// written. A reader of standard output that goes away still ends the tool
// quietly, by SIGPIPE, as report_output_failure says.
int run_tool(const Tool& tool, int (*tool_main)(const Operands&), int argc, char** argv);

// Reads argv (argc elements, the first the program's name) against tool's
// table, after it names the program in every message: each option given sets
// its variable, and the operands are moved to the front of argv past its first
// element, as GNU getopt moves them. Returns nothing when the tool is to run;
// otherwise the status to end with, once --help or --version has been
// answered on standard output or a wrong argument reported on standard error.
std::optional<int> read_command_line(const Tool& tool, int argc, char** argv, Operands& operands);
