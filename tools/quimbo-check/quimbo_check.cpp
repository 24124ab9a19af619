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

// The command line, as the table below sets it.
const TextEncoding* encoding = nullptr;    // of --encoding; null: UTF-8
std::optional<std::uint64_t> shown_quote;  // of --show: the quote written as quimbo writes it

constexpr Option OPTIONS[] = {
    {"--encoding", nullptr, takes_encoding(encoding, "NAME"),
     "judge FILE as text in NAME, one byte a character: cp437, cp850 and cp866 as a DOS screen shows them, "
     "the others (iso-8859-1 to -16, cp1252, koi8-r... as quimbo-import reads them) as a terminal of NAME; "
     "utf-8 is the default"},
    {"--show", nullptr, takes_number(shown_quote, "K", {"a quote number", 0, DRAWABLE_QUOTES - 1}),
     "write exactly what quimbo writes when it draws quote K (0 to 187) from FILE, and end with quimbo's "
     "status: 0 FILE was read, 1 it cannot be opened, 2 a failure"},
};

constexpr Tool TOOL{
    "quimbo-check",
    "Reads a quote collection (default QUIMBO.TXT, - for standard input) as quimbo shows it and reports, "
    "one line each as FILE:LINE: message, every place where what it shows differs from what was written, "
    "then a summary: quimbo-check(1) lists the findings.",
    OPTIONS,
    QUOTE_FILE_NAME,
    1,
    "Exit status: 0 no finding, 1 findings, 2 the file cannot be opened or read, the output or a message "
    "cannot be written, or the arguments are wrong; with --show, quimbo's.",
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
        const int status = finish_output(EXIT_NO_COLLECTION);
        (void)report_trouble(about_name(name), "%s", std::strerror(error));
        return status;
    }
    const QuoteRun run = show_drawn_quote(file, k, stdout);
    close_input(file);
    const int status = finish_output(run.status);
    if (run.read_error != 0) {
        (void)report_trouble(about_name(name), "%s", std::strerror(run.read_error));
    }
    return status;
}

// The check of the one FILE, with its status.
int check_main(const Operands& operands)
{
    keep_standard_descriptors_open();
    const char* name = operands.names[0];
    if (shown_quote) {
        return show(name, static_cast<std::int16_t>(*shown_quote));
    }
    std::FILE* file = open_input(name);
    if (file == nullptr) {
        return report_trouble(about_name(name), "%s", std::strerror(errno));
    }
    char shown_name[QUOTED_NAME_SIZE];
    const CheckSummary summary = check_collection(file, quote_name(name, shown_name), stdout, encoding);
    close_input(file);
    if (summary.write_error != 0) {
        return report_output_failure(summary.write_error);
    }
    if (summary.read_failed) {
        (void)std::fflush(stdout);
        return report_trouble(about_name(name), "%s", std::strerror(summary.read_error));
    }
    print_summary(shown_name, summary);
    return finish_output(summary.findings == 0 ? EXIT_CLEAN : EXIT_FINDINGS);
}

}  // namespace

int main(int argc, char** argv) { return run_tool(TOOL, check_main, argc, argv); }
