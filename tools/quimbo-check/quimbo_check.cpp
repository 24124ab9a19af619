// quimbo-check: reads a quote collection as quimbo does and reports, as
// FILE:LINE: message, every place where what is shown differs from what was
// written, then a summary. Status 0: no finding; 1: findings; 2: the file
// cannot be opened or read, or the arguments are wrong. With --show K it
// writes what quimbo writes when it draws quote K, and ends as quimbo would.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

#include "collection_check.h"
#include "command_line.h"
#include "platform.h"
#include "quote_draw.h"
#include "quote_file.h"
#include "quote_run.h"
#include "tool.h"

namespace {

constexpr char PROGRAM_NAME[] = "quimbo-check";

constexpr char SHOW_OPTION[] = "--show";
constexpr char ENCODING_OPTION[] = "--encoding";
// The numbers of --show: those quimbo draws.
constexpr NumberRange QUOTE_NUMBERS{"a quote number", 0, DRAWABLE_QUOTES - 1};

// The number of --show, as given; null when it is not.
const char* shown_quote = nullptr;
// The NAME of --encoding, as given; null when it is not.
const char* encoding_given = nullptr;

constexpr Option OPTIONS[] = {
    {SHOW_OPTION, nullptr, takes_value(shown_quote, "K"),
     "write exactly what quimbo writes when it draws quote K\n"
     "(0 to 187) from FILE, and end with quimbo's status: 0 FILE\n"
     "was read, 1 it cannot be opened, 2 a failure"},
    {ENCODING_OPTION, nullptr, takes_value(encoding_given, "NAME"),
     "judge FILE as text in NAME, one byte a character: cp437,\n"
     "cp850 and cp866 as a DOS screen shows them, the others\n"
     "(iso-8859-1 to -16, cp1252, koi8-r... as quimbo-import\n"
     "reads them) as a terminal of NAME; utf-8 is the default"},
};

constexpr Tool TOOL{
    PROGRAM_NAME,
    "[--encoding=NAME] [--show K] [FILE]",
    "Reads a quote collection (default QUIMBO.TXT, - for standard input) as quimbo\n"
    "shows it and reports, one line each as FILE:LINE: message, the lines shown in\n"
    "pieces and the UTF-8 characters the pieces cut, lines that look like delimiter\n"
    "lines and are not, text hidden by a NUL or a 0x1A, CRs inside lines, bytes that\n"
    "act on a terminal (control sequences, bells, C1 controls as bytes or in UTF-8,\n"
    "other control bytes) or on a DOS screen (--encoding=cp437), empty and unclosed\n"
    "quotes, draws that show no closed quote and a preamble larger than the quotes.\n"
    "What quimbo never shows, the preamble and a delimiter line's first 80\n"
    "characters, is not judged for what it would show.\n",
    OPTIONS,
    QUOTE_FILE_NAME,
    1,
    "Exit status: 0 no finding, 1 findings, 2 the file cannot be opened or read, the\n"
    "output or a message cannot be written, or the arguments are wrong; with --show,\n"
    "quimbo's.\n",
};

void print_summary(const char* name, const CheckSummary& summary)
{
    (void)std::printf(
        "%s: %ld quote%s; %ld of the %ld drawable numbers show a closed quote; the longest quote "
        "has %ld line%s\n",
        name, summary.quotes, summary.quotes == 1 ? "" : "s", summary.drawable_closed, DRAWABLE_QUOTES,
        summary.longest_quote, summary.longest_quote == 1 ? "" : "s");
    if (summary.findings == 0) {
        (void)std::printf("%s: no findings\n", name);
    } else {
        (void)std::printf("%s: %ld finding%s\n", name, summary.findings, summary.findings == 1 ? "" : "s");
    }
}

// What quimbo writes when it draws quote k from the file, and its status;
// a file that cannot be opened or read is also named, with the reason.
int show(const char* name, std::int16_t k)
{
    write_banner(stdout);
    std::FILE* file = open_input(name);
    if (file == nullptr) {
        const int error = errno;
        const int status = finish_output(PROGRAM_NAME, EXIT_NO_COLLECTION);
        (void)report_name_trouble(PROGRAM_NAME, name, std::strerror(error));
        return status;
    }
    const QuoteRun run = show_drawn_quote(file, k, stdout);
    close_input(file);
    const int status = finish_output(PROGRAM_NAME, run.status);
    if (run.read_error != 0) {
        (void)report_name_trouble(PROGRAM_NAME, name, std::strerror(run.read_error));
    }
    return status;
}

// The check, with its status.
int check_main(int argc, char** argv)
{
    Operands operands{};
    if (const auto status = read_command_line(TOOL, argc, argv, operands)) {
        return *status;
    }
    keep_standard_descriptors_open();
    const char* name = operands.names[0];
    const TextEncoding* encoding = nullptr;
    if (encoding_given != nullptr) {
        if (const auto status = read_encoding(PROGRAM_NAME, ENCODING_OPTION, encoding_given, encoding)) {
            return *status;
        }
    }
    if (shown_quote != nullptr) {
        std::uint64_t k = 0;
        if (const auto status = read_number(PROGRAM_NAME, SHOW_OPTION, shown_quote, QUOTE_NUMBERS, k)) {
            return *status;
        }
        return show(name, static_cast<std::int16_t>(k));
    }
    std::FILE* file = open_input(name);
    if (file == nullptr) {
        return report_name_trouble(PROGRAM_NAME, name, std::strerror(errno));
    }
    char shown_name[QUOTED_NAME_SIZE];
    const CheckSummary summary = check_collection(file, quote_name(name, shown_name), stdout, encoding);
    close_input(file);
    if (summary.write_error != 0) {
        return report_output_failure(PROGRAM_NAME, summary.write_error);
    }
    if (summary.read_failed) {
        (void)std::fflush(stdout);
        return report_name_trouble(PROGRAM_NAME, name, std::strerror(summary.read_error));
    }
    print_summary(shown_name, summary);
    return finish_output(PROGRAM_NAME, summary.findings == 0 ? EXIT_CLEAN : EXIT_FINDINGS);
}

}  // namespace

int main(int argc, char** argv) { return run_tool(check_main, argc, argv); }
