// quimbo-check: reads a quote collection as quimbo does and reports, as
// FILE:LINE: message, every place where what is shown differs from what was
// written, then a summary. Status 0: no finding; 1: findings; 2: the file
// cannot be opened or read, or the arguments are wrong.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "collection_check.h"
#include "platform.h"
#include "quote_file.h"

namespace {

constexpr char PROGRAM_NAME[] = "quimbo-check";
constexpr int EXIT_CLEAN = 0;
constexpr int EXIT_FINDINGS = 1;
constexpr int EXIT_TROUBLE = 2;

constexpr char USAGE[] =
    "Usage: quimbo-check [FILE]\n"
    "Reads a quote collection (default QUIMBO.TXT) as quimbo shows it and reports, one line\n"
    "each as FILE:LINE: message, the lines shown in pieces, lines that look like delimiter\n"
    "lines and are not, text hidden by a NUL or a 0x1A, CRs inside lines, empty and unclosed\n"
    "quotes, draws that show no closed quote and a preamble larger than the quotes.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Exit status: 0 no finding, 1 findings, 2 the file cannot be opened or read.\n";

// The one way errors are reported: on the error stream, behind the name.
int fail(const char* subject, const char* problem)
{
    (void)std::fprintf(stderr, "%s: %s: %s\n", PROGRAM_NAME, subject, problem);
    return EXIT_TROUBLE;
}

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

int check(const char* name)
{
    std::FILE* file = open_text_file(name);
    if (file == nullptr) {
        return fail(name, std::strerror(errno));
    }
    const CheckSummary summary = check_collection(file, name, stdout);
    const bool read_failed = summary.read_failed || std::ferror(file) != 0;
    (void)std::fclose(file);
    if (read_failed) {
        (void)std::fflush(stdout);
        return fail(name, "read error");
    }
    print_summary(name, summary);
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        return fail("standard output", "write error");
    }
    return summary.findings == 0 ? EXIT_CLEAN : EXIT_FINDINGS;
}

}  // namespace

int main(int argc, char** argv)
{
    const char* name = nullptr;
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (!options_ended && std::strcmp(argument, "--help") == 0) {
            (void)std::fputs(USAGE, stdout);
            return EXIT_CLEAN;
        }
        if (!options_ended && std::strcmp(argument, "--version") == 0) {
            (void)std::printf("%s %s\n", PROGRAM_NAME, QUIMBO_VERSION);
            return EXIT_CLEAN;
        }
        if (!options_ended && std::strcmp(argument, "--") == 0) {
            options_ended = true;
        } else if (!options_ended && argument[0] == '-' && argument[1] != '\0') {
            return fail(argument, "unknown option (try --help)");
        } else if (name != nullptr) {
            return fail(argument, "one file at a time (try --help)");
        } else {
            name = argument;
        }
    }
    return check(name != nullptr ? name : QUOTE_FILE_NAME);
}
