// The command line of a tool, read the GNU way from a table that declares
// each option once: its name, whether it takes a value, and its help. The
// reader answers --help, --version, an unknown option and a missing value
// itself, and hands back the value of each option and the operands. An
// argument that a message echoes is shown as quote_name shows a name.
//
// "--name=VALUE" and "--name VALUE" give a value; "--" ends the options; "-"
// is an operand (standard input, for the tools). The last of an option given
// twice counts. Names are taken whole, never as a prefix of a longer one, so
// that a script keeps its meaning when a later version adds an option; and
// there are no one-letter options.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>

struct OptionSpec {
    const char* name;        // "--output"
    const char* other_name;  // the same option spelled otherwise ("--color"), or null
    const char* value_name;  // what the option takes ("FILE"), or null when it takes no value
    const char* help;        // its lines in --help, with '\n' between them
};

struct ToolSpec {
    const char* program;      // the name in every message: "quimbo-import"
    const char* synopsis;     // what follows the name in the usage line
    const char* description;  // the lines under the usage line
    const OptionSpec* options;
    std::size_t option_count;
    const char* statuses;  // the last lines of --help: what each exit status means
};

constexpr std::size_t MOST_OPTIONS = 8;

struct CommandLine {
    // By the options' places in the table: the value given last, "" for an
    // option that takes none, or null when the option was not given.
    const char* values[MOST_OPTIONS];
    // The operands in their order, moved to the front of argv past its first
    // element, as GNU getopt moves them.
    char** operands;
    int operand_count;
};

// Reads argv (argc elements, the first the program's name) against tool's
// table into line. Returns nothing when the tool is to run; otherwise the
// status to end with, once --help or --version has been answered on standard
// output or a wrong argument reported on standard error.
std::optional<int> read_command_line(const ToolSpec& tool, int argc, char** argv, CommandLine& line);

// Writes the help of tool to out: its usage line, its description, a line or
// more for each option and the statuses.
void write_help(const ToolSpec& tool, std::FILE* out);

// A count or a seed as given on the command line: decimal digits alone, with
// no sign and no blank, up to the largest 64-bit number. Returns false, with
// number untouched, for anything else.
bool parse_number(const char* text, std::uint64_t& number);

// Reports a value that is not what its option takes, as
// "program: option: "value" is not WANTED (try --help)", the value shown as
// quote_name shows a name. Returns the status to end with.
int report_bad_value(const char* program, const char* option, const char* value, const char* wanted);
