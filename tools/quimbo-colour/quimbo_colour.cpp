// quimbo-colour: writes the FILEs (standard input when none) to standard
// output with every colour code shown as its colour on a terminal or removed.
// It streams: what each read gives is written before the next read waits for
// more. Status 0: all shown; 2: an input, an argument or the output failed.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "colour_filter.h"
#include "platform.h"
#include "tool.h"

namespace {

constexpr char PROGRAM_NAME[] = "quimbo-colour";
constexpr char OUTPUT_NAME[] = "standard output";

constexpr char USAGE[] =
    "Usage: quimbo-colour [--colour=WHEN] [FILE...]\n"
    "Writes the FILEs (- or none: standard input) to standard output with quimbo's colour\n"
    "codes, the byte 0x03 and one digit, shown as colours on a terminal or removed; every\n"
    "other byte passes unchanged. Typical use: quimbo | quimbo-colour\n"
    "\n"
    "  --colour=WHEN  auto (the default): colours when standard output is a terminal,\n"
    "                 NO_COLOR is unset or empty and TERM is set and not dumb;\n"
    "                 always; or never (the codes are removed). --color is the same.\n"
    "  --help         show this help and exit\n"
    "  --version      show the version and exit\n"
    "\n"
    "Exit status: 0 all shown, 2 a FILE could not be read, the output could not be\n"
    "written, or the arguments are wrong.\n";

constexpr char WHEN_PROBLEM[] = "WHEN must be auto, always or never (try --help)";

// A pipe holds 64 KiB: one read takes what a full pipe gives, and a file is
// read in blocks as large. Both buffers are static: the memory of a run does
// not grow with its input.
constexpr std::size_t READ_SIZE = 65536;
char input_block[READ_SIZE];
char output_block[filtered_room(READ_SIZE)];

enum ShowEnd { Shown, ReadFailed, WriteFailed };

int fail(const char* subject, const char* problem) { return report_trouble(PROGRAM_NAME, subject, problem); }

// Writes bytes to standard output at once, so that they are seen before the
// next read waits. Returns the errno of a failed write (EIO should it give
// none: a failure is never taken for success), or 0.
int write_now(const char* bytes, std::size_t length)
{
    if ((length > 0 && std::fwrite(bytes, 1, length, stdout) != length) || std::fflush(stdout) != 0) {
        return errno != 0 ? errno : EIO;
    }
    return 0;
}

// Shows one opened input. A read failure ends it as the end of the input
// does, so that the report of it is not left coloured.
ShowEnd show_input(std::FILE* input, ColourFilter& filter, int& error)
{
    for (;;) {
        const AvailableRead got = read_available(input, input_block, sizeof input_block);
        const std::size_t length = got.count > 0
                                       ? filter_colours(filter, input_block, got.count, output_block)
                                       : finish_colours(filter, output_block);
        error = write_now(output_block, length);
        if (error != 0) {
            return WriteFailed;
        }
        if (got.count == 0) {
            error = got.error;
            return error != 0 ? ReadFailed : Shown;
        }
    }
}

// Shows the file called name; returns false when the output failed, after
// which nothing more can be shown. A file that cannot be opened or read is
// reported and makes the status EXIT_TROUBLE.
bool show_file(const char* name, ColourFilter& filter, int& status)
{
    std::FILE* input = open_input(name);
    if (input == nullptr) {
        status = fail(name, std::strerror(errno));
        return true;
    }
    int error = 0;
    const ShowEnd end = show_input(input, filter, error);
    close_input(input);
    if (end == WriteFailed) {
        status = fail(OUTPUT_NAME, std::strerror(error));
        return false;
    }
    if (end == ReadFailed) {
        status = fail(name, std::strerror(error));
    }
    return true;
}

// Takes --colour=WHEN or its other spelling --color=WHEN; option names the one met.
OptionMatch take_when(ArgumentCursor& cursor, const char* argument, const char*& option, const char*& value)
{
    for (const char* name : {"--colour", "--color"}) {
        const OptionMatch match = take_option_value(cursor, argument, name, value);
        if (match != OtherOption) {
            option = name;
            return match;
        }
    }
    return OtherOption;
}

// The next FILE of the command line, passing over the options, which main
// has read already.
const char* next_file(ArgumentCursor& cursor)
{
    while (const char* argument = next_argument(cursor)) {
        const char* option = nullptr;
        const char* value = nullptr;
        if (take_when(cursor, argument, option, value) == OtherOption && !is_option(cursor, argument)) {
            return argument;
        }
    }
    return nullptr;
}

// Shows the FILEs of the command line in order, each ended on its own: a code
// does not run from one FILE into the next, nor a colour.
int show_files(int argc, char** argv, bool files_named, ColourMode mode)
{
    ColourFilter filter = colour_filter(mode);
    int status = EXIT_CLEAN;
    if (!files_named) {
        (void)show_file(STANDARD_INPUT_NAME, filter, status);
        return status;
    }
    ArgumentCursor cursor = arguments_of(argc, argv);
    while (const char* name = next_file(cursor)) {
        if (!show_file(name, filter, status)) {
            break;
        }
    }
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    ColourWhen when = ColourAuto;
    bool files_named = false;
    ArgumentCursor cursor = arguments_of(argc, argv);
    while (const char* argument = next_argument(cursor)) {
        const char* option = nullptr;
        const char* value = nullptr;
        const OptionMatch match = take_when(cursor, argument, option, value);
        if (match != OtherOption) {
            if (match == ValueMissing || !parse_colour_when(value, when)) {
                return fail(option, WHEN_PROBLEM);
            }
        } else if (!is_option(cursor, argument)) {
            files_named = true;
        } else {
            return answer_other_option(PROGRAM_NAME, USAGE, argument);
        }
    }
    const ColourMode mode =
        colour_mode(when, is_terminal(stdout), std::getenv("NO_COLOR"), std::getenv("TERM"));
    // The line ends of the input pass as they come, CR LF ones included.
    use_binary_mode(stdout);
    return show_files(argc, argv, files_named, mode);
}
