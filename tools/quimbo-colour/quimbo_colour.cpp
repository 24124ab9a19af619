// quimbo-colour: writes the FILEs (standard input when none) to standard
// output with every colour code shown as its colour on a terminal or removed.
// It streams: what each read gives is written before the next read waits for
// more. Status 0: all shown; 2: an input, an argument or the output failed.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "colour_filter.h"
#include "command_line.h"
#include "failure_reason.h"
#include "platform.h"
#include "tool.h"

namespace {

// The command line, as the table below sets it.
std::optional<ColourWhen> colour_when;        // of --colour; none: auto
const TextEncoding* file_encoding = nullptr;  // of --encoding; null: UTF-8

constexpr Option OPTIONS[] = {
    {"--colour", "--color", takes_name(colour_when, "WHEN", {"a WHEN", COLOUR_WHEN_NAMES}),
     "auto (the default): colours when standard output is a terminal, NO_COLOR is unset or empty and TERM "
     "is set and not dumb (on Windows: a console that takes ECMA-48 sequences, TERM not dumb); always; or "
     "never (the codes are removed, all else passes as it is). --color is the same."},
    {"--encoding", nullptr, takes_encoding(file_encoding, "NAME"),
     "show FILEs in NAME, an 8-bit encoding (cp437, cp850, cp866, iso-8859-1 to -16, cp1252, koi8-r... as "
     "quimbo-import reads them), converted to UTF-8; utf-8, the default, passes as is"},
};

constexpr Tool TOOL{
    "quimbo-colour",
    "Writes the FILEs (- or none: standard input) to standard output with quimbo's colour codes, the byte "
    "0x03 and one digit, shown as colours on a terminal or removed. With colours, every other control byte "
    "but tab, LF and CR before LF is shown as text in caret notation (ESC as ^[, the CSI 0x9B or U+009B as "
    "M-^[), so no input acts on the terminal; without, every other byte passes unchanged.\n"
    "Typical use: quimbo | quimbo-colour",
    OPTIONS,
    STANDARD_INPUT_NAME,
    ANY_OPERANDS,
    "Exit status: 0 all shown, 2 a FILE could not be read, the output or a message could not be written, "
    "or the arguments are wrong.",
};

// The output of a read goes out in one write, at most some 17 KiB of it from
// a read of 16 KiB: a pipe holds 64 KiB on Linux, so it takes a few before
// the filter waits for its reader, and the two run side by side; a write
// larger than the pipe waits for the reader in its middle, every time. Both
// buffers are static: the memory of a run does not grow with its input.
constexpr std::size_t READ_SIZE = 16384;
char input_block[READ_SIZE];
char output_block[filtered_room(READ_SIZE)];

// How showing an input ended: the errno of the read or the write that
// failed, or 0 for none.
struct ShowEnd {
    int read_error;
    int write_error;
};

// What showing a file came to: the status it gives, and whether the output
// failed, after which nothing more can be shown.
struct FileShown {
    int status;
    bool output_failed;
};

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
ShowEnd show_input(std::FILE* input, ColourFilter& filter)
{
    for (;;) {
        const AvailableRead got = read_available(input, input_block, sizeof input_block);
        const std::size_t length = got.count > 0
                                       ? filter_colours(filter, input_block, got.count, output_block)
                                       : finish_colours(filter, output_block);
        const int write_error = write_now(output_block, length);
        if (write_error != 0 || got.count == 0) {
            return {got.error, write_error};
        }
    }
}

// Shows the file called name. A file that cannot be opened or read is
// reported and makes the status EXIT_TROUBLE.
FileShown show_file(const char* name, ColourFilter& filter)
{
    std::FILE* input = open_input(name);
    if (input == nullptr) {
        return {report_trouble(about_name(name), "%s", std::strerror(errno)), false};
    }
    const ShowEnd end = show_input(input, filter);
    close_input(input);
    if (end.write_error != 0) {
        return {report_output_failure(end.write_error), true};
    }
    if (end.read_error != 0) {
        return {report_trouble(about_name(name), "%s", std::strerror(end.read_error)), false};
    }
    return {EXIT_CLEAN, false};
}

// Shows the FILEs in order, each ended on its own: a code does not run from
// one FILE into the next, nor a colour.
int show_files(const Operands& files, ColourMode mode, const TextEncoding* encoding)
{
    ColourFilter filter = colour_filter(mode, encoding);
    int status = EXIT_CLEAN;
    for (int i = 0; i < files.count; ++i) {
        const FileShown shown = show_file(files.names[i], filter);
        status = shown.status != EXIT_CLEAN ? shown.status : status;
        if (shown.output_failed) {
            break;
        }
    }
    return status;
}

// The filter of the FILEs, with its status.
int colour_main(const Operands& files)
{
    keep_standard_descriptors_open();
    const ColourWhen when = colour_when.value_or(ColourAuto);
    // The console is told to take the sequences only when they may be shown.
    const bool takes_sequences = when != ColourNever && enable_terminal_sequences(stdout);
    const ColourMode mode = colour_mode(
        when, {takes_sequences, terminals_name_their_type(), std::getenv("NO_COLOR"), std::getenv("TERM")});
    // The line ends of the input pass as they come, CR LF ones included, and
    // the output of each read is written whole, in one write of its own, not
    // in the stream's blocks.
    use_binary_mode(stdout);
    (void)std::setvbuf(stdout, nullptr, _IONBF, 0);
    const int status = show_files(files, mode, file_encoding);
    // Every write was flushed, whatever failed: the console gets back the
    // mode it had, for the programs that write to it next.
    restore_terminal_mode();
    return status;
}

}  // namespace

int main(int argc, char** argv) { return run_tool(TOOL, colour_main, argc, argv); }
