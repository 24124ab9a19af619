// What the companion tools share beside their command line: trouble reported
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

// Flushes standard output. Returns status when every write to it succeeded;
// otherwise reports the failed write and returns EXIT_TROUBLE.
int finish_output(const char* program, int status);

// Opens an input named on the command line, in binary mode, so that every
// byte is read as it stands: "-" is standard input, and a directory is
// refused. Returns null, with errno set, when it cannot be opened.
std::FILE* open_input(const char* name);

// Closes an input opened by open_input; standard input stays open.
void close_input(std::FILE* input);
