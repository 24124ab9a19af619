// quimbo-colour: writes the FILEs (standard input when none) to standard
// output with every colour code shown as its colour on a terminal or removed.
// It streams: what each read gives is written before the next read waits for
// more. Status 0: all shown; 2: an input, an argument or the output failed.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "colour_filter.h"
#include "command_line.h"
#include "failure_reason.h"
#include "platform.h"
#include "tool.h"

namespace {

constexpr char PROGRAM_NAME[] = "quimbo-colour";

enum ColourOption { WhenOption };

constexpr OptionSpec OPTIONS[] = {
    {"--colour", "--color", "WHEN",
     "auto (the default): colours when standard output is a terminal,\n"
     "NO_COLOR is unset or empty and TERM is set and not dumb (on\n"
     "Windows: a console that takes ECMA-48 sequences, TERM not dumb);\n"
     "always; or never (the codes are removed, all else passes as it\n"
     "is). --color is the same."},
};

constexpr ToolSpec TOOL{
    PROGRAM_NAME,
    "[--colour=WHEN] [FILE...]",
    "Writes the FILEs (- or none: standard input) to standard output with quimbo's colour\n"
    "codes, the byte 0x03 and one digit, shown as colours on a terminal or removed. With\n"
    "colours, every other control byte but tab, LF and CR before LF is shown as text in\n"
    "caret notation (ESC as ^[, the CSI 0x9B or U+009B as M-^[), so no input acts on the\n"
    "terminal; without, every other byte passes unchanged. Typical use: quimbo | quimbo-colour\n",
    OPTIONS,
    std::size(OPTIONS),
    "Exit status: 0 all shown, 2 a FILE could not be read, the output or a message could\n"
    "not be written, or the arguments are wrong.\n",
};

constexpr char WHEN_WANTED[] = "a WHEN: auto, always or never";

// The output of a read goes out in one write, at most some 17 KiB of it from
// a read of 16 KiB: a pipe holds 64 KiB on Linux, so it takes a few before
// the filter waits for its reader, and the two run side by side; a write
// larger than the pipe waits for the reader in its middle, every time. Both
// buffers are static: the memory of a run does not grow with its input.
constexpr std::size_t READ_SIZE = 16384;
char input_block[READ_SIZE];
char output_block[filtered_room(READ_SIZE)];

enum ShowEnd { Shown, ReadFailed, WriteFailed };

// Writes bytes to standard output at once, so that they are seen before the
// next read waits. Returns the reason of a failed write, or 0.
int write_now(const char* bytes, std::size_t length)
{
    if ((length > 0 && std::fwrite(bytes, 1, length, stdout) != length) || std::fflush(stdout) != 0) {
        return last_failure_reason();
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
        status = report_name_trouble(PROGRAM_NAME, name, std::strerror(errno));
        return true;
    }
    int error = 0;
    const ShowEnd end = show_input(input, filter, error);
    close_input(input);
    if (end == WriteFailed) {
        status = report_output_failure(PROGRAM_NAME, error);
        return false;
    }
    if (end == ReadFailed) {
        status = report_name_trouble(PROGRAM_NAME, name, std::strerror(error));
    }
    return true;
}

// Shows the FILEs in order, each ended on its own: a code does not run from
// one FILE into the next, nor a colour.
int show_files(char* const* names, int count, ColourMode mode)
{
    ColourFilter filter = colour_filter(mode);
    int status = EXIT_CLEAN;
    for (int i = 0; i < count && show_file(names[i], filter, status); ++i) {
    }
    return status;
}

// The filter, with its status.
int colour_main(int argc, char** argv)
{
    CommandLine line{};
    if (const auto status = read_command_line(TOOL, argc, argv, line)) {
        return *status;
    }
    keep_standard_descriptors_open();
    ColourWhen when = ColourAuto;
    const char* when_given = line.values[WhenOption];
    if (when_given != nullptr && !parse_colour_when(when_given, when)) {
        return report_bad_value(PROGRAM_NAME, OPTIONS[WhenOption].name, when_given, WHEN_WANTED);
    }
    // The console is told to take the sequences only when they may be shown.
    const bool takes_sequences = when != ColourNever && enable_terminal_sequences(stdout);
    const ColourMode mode = colour_mode(
        when, {takes_sequences, terminals_name_their_type(), std::getenv("NO_COLOR"), std::getenv("TERM")});
    // The line ends of the input pass as they come, CR LF ones included, and
    // the output of each read is written whole, in one write of its own, not
    // in the stream's blocks.
    use_binary_mode(stdout);
    (void)std::setvbuf(stdout, nullptr, _IONBF, 0);
    static char* const STANDARD_INPUT_ONLY[] = {const_cast<char*>(STANDARD_INPUT_NAME)};
    const int status = line.operand_count == 0 ? show_files(STANDARD_INPUT_ONLY, 1, mode)
                                               : show_files(line.operands, line.operand_count, mode);
    // Every write was flushed, whatever failed: the console gets back the
    // mode it had, for the programs that write to it next.
    restore_terminal_mode();
    return status;
}

}  // namespace

int main(int argc, char** argv) { return run_tool(colour_main, argc, argv); }
