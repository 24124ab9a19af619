// What the companion tools share beside their command line: trouble reported
// as "tool: subject: problem" on standard error, inputs named on the command
// line with "-" for standard input, and the statuses below.
#pragma once

#include <cstddef>
#include <cstdio>

constexpr int EXIT_CLEAN = 0;     // done, and nothing to report
constexpr int EXIT_FINDINGS = 1;  // done, with findings
constexpr int EXIT_TROUBLE = 2;   // an input, an argument or the output failed

// The name that stands for standard input among the files of a command line.
constexpr char STANDARD_INPUT_NAME[] = "-";

// Room for a name quoted by quote_name: every byte may take four.
constexpr std::size_t QUOTED_NAME_SIZE = 4 * 4096 + 16;

// Writes name into quoted (QUOTED_NAME_SIZE bytes) as a message may show it:
// as it stands when it holds no control byte, blank or quote and no byte
// outside a valid UTF-8 character; otherwise quoted as a shell reads it back,
// each such byte behind $'...' ("x" ESC "]0;T" BEL gives 'x'$'\033'']0;T'$'\a'),
// so that no raw control byte reaches a terminal; an empty name is shown as
// ''. A name too long for the room is cut after a whole character, or a whole
// escape, and ends in "...". Returns quoted.
const char* quote_name(const char* name, char* quoted);

// Runs a tool's main, tool_main, with broken pipes taken as errors: a reader
// of standard error that goes away, a closed or a full one, costs the
// messages and never the output, and the status is then EXIT_TROUBLE when a
// message could not be written. A reader of standard output that goes away
// still ends the tool quietly, by SIGPIPE, as report_output_failure says.
int run_tool(int (*tool_main)(int, char**), int argc, char** argv);

// Writes "program: subject: problem" to standard error; returns EXIT_TROUBLE.
// The subject is the program's own text ("standard output", "--pick").
int report_trouble(const char* program, const char* subject, const char* problem);

// The same for a subject that came from outside, a file's name: it is quoted.
int report_name_trouble(const char* program, const char* name, const char* problem);

// Flushes standard output. Returns status when every write to it succeeded;
// otherwise reports the failed write with its reason and returns EXIT_TROUBLE.
int finish_output(const char* program, int status);

// Reports that standard output failed, with the errno of the failure (EIO
// when it gave none: a failure is never taken for success); returns
// EXIT_TROUBLE. A reader that went away (EPIPE) ends the tool by SIGPIPE
// instead, quietly, unless SIGPIPE was ignored when it started.
int report_output_failure(const char* program, int error);

// Opens an input named on the command line, in binary mode, so that every
// byte is read as it stands: "-" is standard input, and a directory is
// refused. Standard input is read once: a "-" after the one that read it is
// an empty input, so that one end of input typed at a terminal ends them all.
// Returns null, with errno set, when it cannot be opened.
std::FILE* open_input(const char* name);

// Closes an input opened by open_input; standard input stays open, and has
// been read.
void close_input(std::FILE* input);

// Reads up to size bytes of input into buffer, as fread does, but nothing
// once the input's end was met: an end is final, and a terminal is not asked
// for more after it. (The C library of glibc reads a large block from the
// file whatever the stream's end-of-file indicator says.)
std::size_t read_block(std::FILE* input, char* buffer, std::size_t size);
