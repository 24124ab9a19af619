// What the companion tools share: GNU-style command lines, trouble reported
// as "tool: subject: problem" on standard error, inputs named on the command
// line with "-" for standard input, and the statuses below.
#pragma once

#include <cstdio>

constexpr int EXIT_CLEAN = 0;     // done, and nothing to report
constexpr int EXIT_FINDINGS = 1;  // done, with findings
constexpr int EXIT_TROUBLE = 2;   // an input, an argument or the output failed

// The name that stands for standard input among the files of a command line.
constexpr char STANDARD_INPUT_NAME[] = "-";

// Writes "program: subject: problem" to standard error; returns EXIT_TROUBLE.
int report_trouble(const char* program, const char* subject, const char* problem);

// Answers an option that no tool reads itself: --help writes usage and
// --version the version, to standard output, and any other option is
// reported as unknown. Returns the status to end with.
int answer_other_option(const char* program, const char* usage, const char* argument);

// Flushes standard output. Returns status when every write to it succeeded;
// otherwise reports the failed write and returns EXIT_TROUBLE.
int finish_output(const char* program, int status);

// A command line, walked front to back. After "--" every argument is an
// operand, even one that begins with '-'.
struct ArgumentCursor {
    int count;
    char** values;
    int next;
    bool options_ended;
};

constexpr ArgumentCursor arguments_of(int argc, char** argv) { return {argc, argv, 1, false}; }

// The next argument, or null when none is left. The "--" that ends the
// options is passed over.
const char* next_argument(ArgumentCursor& cursor);

// Whether argument, just taken from cursor, is an option: it begins with
// '-', is more than "-" alone, and no "--" came before it.
bool is_option(const ArgumentCursor& cursor, const char* argument);

enum OptionMatch {
    OtherOption,   // argument is not the option asked for
    ValueGiven,    // "--name=VALUE", or "--name" with VALUE the next argument
    ValueMissing,  // "--name" is the last argument
};

// Whether argument is the long option name (such as "--output"), and its
// value. A value in the next argument is taken from cursor.
OptionMatch take_option_value(ArgumentCursor& cursor, const char* argument, const char* name,
                              const char*& value);

// Opens an input named on the command line, in binary mode, so that every
// byte is read as it stands: "-" is standard input, and a directory is
// refused. Returns null, with errno set, when it cannot be opened.
std::FILE* open_input(const char* name);

// Closes an input opened by open_input; standard input stays open.
void close_input(std::FILE* input);
