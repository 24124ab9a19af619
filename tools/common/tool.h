// What the companion tools share beside their command line: every message,
// a warning, a note or trouble, as "tool: subject: message"; inputs named on
// the command line with "-" for standard input; and the statuses below.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>

constexpr int EXIT_CLEAN = 0;     // done, and nothing to report
constexpr int EXIT_FINDINGS = 1;  // done, with findings
constexpr int EXIT_TROUBLE = 2;   // an input, an argument or the output failed

// The name that stands for standard input among the files of a command line.
constexpr char STANDARD_INPUT_NAME[] = "-";

// What the messages call standard output.
constexpr char STANDARD_OUTPUT_SUBJECT[] = "standard output";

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

// The name of the running tool, which begins every message: read_command_line
// takes it from the tool's table, once, before anything is reported. A test of
// a tool's parts that reports gives it here.
void name_program(const char* name);

// What a message is about, between the program's name and the message: the
// program's own text ("standard output", "--pick"), shown as it stands; a
// name that came from outside, a file's, shown as quote_name shows it, with
// the number of a line of it when line is above 0 ("NAME:12"); or nothing,
// for a message about the run as a whole.
struct Subject {
    const char* text;  // null: nothing
    bool from_outside;
    long line;
};

constexpr Subject about(const char* text) { return {text, false, 0}; }
constexpr Subject about_name(const char* name, long line = 0) { return {name, true, line}; }
constexpr Subject ABOUT_THE_RUN{nullptr, false, 0};

// The messages' format strings are the program's own, and checked as printf's.
#if defined(__MINGW32__)
#define MESSAGE_FORMAT(format_at) __attribute__((format(gnu_printf, format_at, (format_at) + 1)))
#define MESSAGE_FORMAT_LIST(format_at) __attribute__((format(gnu_printf, format_at, 0)))
#else
#define MESSAGE_FORMAT(format_at) __attribute__((format(printf, format_at, (format_at) + 1)))
#define MESSAGE_FORMAT_LIST(format_at) __attribute__((format(printf, format_at, 0)))
#endif

// Room for a message's line written in one piece: the program's name, a
// quoted name as the subject and a message that may quote another.
constexpr std::size_t MESSAGE_ROOM = 2 * QUOTED_NAME_SIZE;

// Writes a warning to messages: "program: subject: message" and a line end,
// the message made of format and what follows it as printf makes it. Each
// message is one line, written in one piece when it fits MESSAGE_ROOM, and
// in more, whole, when it does not.
void warn(std::FILE* messages, Subject subject, const char* format, ...) MESSAGE_FORMAT(3);

// warn, for a function of a tool's own that takes a format and its
// arguments as warn does and hands them on.
void warn_with(std::FILE* messages, const Subject& subject, const char* format, std::va_list arguments)
    MESSAGE_FORMAT_LIST(3);

// Writes a note, which is no warning, the same way to notes; nothing when
// notes is null, as for a quiet run.
void note(std::FILE* notes, Subject subject, const char* format, ...) MESSAGE_FORMAT(3);

// Reports trouble the same way on standard error; returns EXIT_TROUBLE.
int report_trouble(Subject subject, const char* format, ...) MESSAGE_FORMAT(2);

// Flushes standard output. Returns status when every write to it succeeded;
// otherwise reports the failed write with its reason and returns EXIT_TROUBLE.
int finish_output(int status);

// Reports that standard output failed, with the errno of the failure (EIO
// when it gave none: a failure is never taken for success); returns
// EXIT_TROUBLE. A reader that went away (EPIPE) ends the tool by SIGPIPE
// instead, quietly, unless SIGPIPE was ignored when it started.
int report_output_failure(int error);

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
