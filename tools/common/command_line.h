// The command line of a tool, read the GNU way from a table that declares
// each option once: its name, what it sets and its help. An option that
// takes a value keeps the last one given in its const char* variable (null
// while it is not given); one that takes none sets its bool. The reader
// answers --help, --version, an unknown option, a missing value and an
// operand too many itself, and hands back the operands. An argument that a
// message echoes is shown as quote_name shows a name.
//
// "--name=VALUE" and "--name VALUE" give a value; "--" ends the options; "-"
// is an operand (standard input, for the tools). Names are taken whole, never
// as a prefix of a longer one, so that a script keeps its meaning when a
// later version adds an option; and there are no one-letter options.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>

// What an option sets: the variable that keeps its value, or the flag it
// raises when it takes none. Made by takes_value and sets_flag.
struct OptionTarget {
    const char** value;      // null for a flag
    const char* value_name;  // what the value is called in --help ("FILE"); null for a flag
    bool* flag;              // null for an option that takes a value
};

// An option that takes a value, called value_name in --help, kept in value.
constexpr OptionTarget takes_value(const char*& value, const char* value_name)
{
    return {&value, value_name, nullptr};
}

// An option that takes no value and sets flag.
constexpr OptionTarget sets_flag(bool& flag) { return {nullptr, nullptr, &flag}; }

struct Option {
    const char* name;        // "--output"
    const char* other_name;  // the same option spelled otherwise ("--color"), or null
    OptionTarget target;
    const char* help;  // its lines in --help, with '\n' between them
};

// The operands a tool takes at most when it sets no limit.
constexpr int ANY_OPERANDS = INT_MAX;

// A tool's command line. It lives as long as the program: the default
// operand is handed back where it stands.
struct Tool {
    const char* program;      // the name in every message: "quimbo-import"
    const char* synopsis;     // what follows the name in the usage line
    const char* description;  // the lines under the usage line
    std::span<const Option> options;
    const char* default_operand;  // the operand of a command line that gives none: "-"
    // The operands it takes: 1, when a second is refused as "one file at a
    // time", or ANY_OPERANDS.
    int most_operands;
    const char* statuses;  // the last lines of --help: what each exit status means
};

// The operands of a command line, in their order, or the tool's default
// operand alone when it gives none.
struct Operands {
    const char* const* names;
    int count;
};

// Reads argv (argc elements, the first the program's name) against tool's
// table: each option given sets its target, and the operands are moved to
// the front of argv past its first element, as GNU getopt moves them.
// Returns nothing when the tool is to run; otherwise the status to end with,
// once --help or --version has been answered on standard output or a wrong
// argument reported on standard error.
std::optional<int> read_command_line(const Tool& tool, int argc, char** argv, Operands& operands);

// Writes the help of tool to out: its usage line, its description, a line or
// more for each option and the statuses.
void write_help(const Tool& tool, std::FILE* out);

// What parse_number made of a text.
enum ParsedNumber {
    NumberRead,
    NumberTooLarge,  // decimal digits alone, of a number past the largest of 64 bits
    NotANumber,
};

// A count or a seed as given on the command line: decimal digits alone, with
// no sign and no blank, up to the largest 64-bit number. number is set only
// when it was read.
ParsedNumber parse_number(const char* text, std::uint64_t& number);

// The numbers an option takes, from least to most, and what a message calls
// one of them ("a number of lines").
struct NumberRange {
    const char* what;
    std::uint64_t least;
    std::uint64_t most;
};

// Reads value, given to option, as a number of range (as parse_number reads
// it) into number. Returns nothing when it is one; otherwise the status to
// end with, once report_bad_value has said that it is not WHAT "from LEAST
// to MOST", or "of at least LEAST" when only the largest 64-bit number bounds
// it from above; of a number past MOST, that it "is too large: WHAT is at
// most MOST".
std::optional<int> read_number(const char* program, const char* option, const char* value,
                               const NumberRange& range, std::uint64_t& number);

// Reports a value that is not what its option takes, as
// "program: option: "value" is not WANTED (try --help)", the value shown as
// quote_name shows a name. Returns the status to end with.
int report_bad_value(const char* program, const char* option, const char* value, const char* wanted);

struct TextEncoding;

// Reads value, given to option, as the name of an encoding, as find_encoding
// reads it, into encoding. Returns nothing when it names one; otherwise the
// status to end with, once report_bad_value has said that it is not "an
// encoding:" and the list of them.
std::optional<int> read_encoding(const char* program, const char* option, const char* value,
                                 const TextEncoding*& encoding);
