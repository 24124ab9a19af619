// quimbo-import: turns quote files (the %-separated format, paragraphs, or
// quimbo's own collection format) into one collection that quimbo shows as
// written and quimbo-check passes. Warnings and a summary go to standard
// error. Status 0: done; 2: an input, an argument or the output failed.
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "command_line.h"
#include "file_replacement.h"
#include "fortune_index.h"
#include "import_run.h"
#include "input_walk.h"
#include "platform.h"
#include "quote_readers.h"
#include "tool.h"

namespace {

constexpr char PROGRAM_NAME[] = "quimbo-import";

enum ImportOption {
    FromOption,
    PickOption,
    SeedOption,
    OutputOption,
    Rot13Option,
    FillOption,
    MaxLinesOption
};

constexpr OptionSpec OPTIONS[] = {
    {"--from", nullptr, "FORMAT",
     "read every FILE as FORMAT, not as its start tells (a delimiter\n"
     "line makes a collection, else a line of % alone a fortune file):\n"
     "fortune: quotes separated by lines that hold only %\n"
     "paragraphs: quotes separated by blank lines\n"
     "collection: quimbo's own format, preamble kept"},
    {"--pick", nullptr, "N", "keep N quotes chosen at random, in their input order"},
    {"--seed", nullptr, "S", "the seed of the pick: the same S and input give the same bytes"},
    {"--output", nullptr, "FILE", "replace FILE, a regular file, only once the whole collection is written"},
    {"--rot13", nullptr, nullptr,
     "decode (ROT13) every file without an index FILE.dat; one with an index is\n"
     "decoded when its index marks it rotated"},
    {"--fill", nullptr, nullptr,
     "when fewer than 188 quotes are kept, write 188: the kept ones in turn,\n"
     "each in as many of quimbo's draws as any other or one more"},
    {"--max-lines", nullptr, "N", "keep only the quotes of at most N lines as shown, before --pick"},
};

constexpr ToolSpec TOOL{
    PROGRAM_NAME,
    "[--from=FORMAT] [--rot13] [--max-lines N] [--pick N [--seed S]] [--fill]\n"
    "                     [--output FILE] [FILE...]",
    "Reads quote files in order (none or - for standard input; a directory: the regular\n"
    "files it holds, by name, strfile indexes skipped; each file once) and writes one\n"
    "quimbo collection to standard output: every line made to show as written (tabs\n"
    "expanded, overstrikes resolved, control bytes dropped) and wrapped below 80 bytes.\n",
    OPTIONS,
    std::size(OPTIONS),
    "Exit status: 0 done (warnings included), 2 an input, an argument or the output failed,\n"
    "or a message could not be written (the collection is written all the same).\n",
};

int fail(const char* subject, const char* problem) { return report_trouble(PROGRAM_NAME, subject, problem); }

int fail_value(ImportOption option, const char* value, const char* wanted)
{
    return report_bad_value(PROGRAM_NAME, OPTIONS[option].name, value, wanted);
}

// The settings of the import from its options; returns the status to end
// with when one is wrong.
std::optional<int> read_settings(const CommandLine& line, ImportSettings& settings)
{
    settings = ImportSettings{false, FortuneFormat, false, 0, 0, line.values[FillOption] != nullptr, 0};
    if (const char* from = line.values[FromOption]) {
        if (!find_format(from, settings.format)) {
            return fail_value(FromOption, from, "a format: fortune, paragraphs or collection");
        }
        settings.format_given = true;
    }
    if (const char* pick = line.values[PickOption]) {
        if (!parse_number(pick, settings.pick_count) || settings.pick_count == 0) {
            return fail_value(PickOption, pick, "a number of quotes of at least 1");
        }
        settings.pick = true;
    }
    if (const char* lines = line.values[MaxLinesOption]) {
        if (!parse_number(lines, settings.max_lines) || settings.max_lines == 0) {
            return fail_value(MaxLinesOption, lines, "a number of lines of at least 1");
        }
    }
    if (const char* seed = line.values[SeedOption]) {
        if (!parse_number(seed, settings.seed)) {
            return fail_value(SeedOption, seed, "a number from 0 to 18446744073709551615");
        }
        if (!settings.pick) {
            return fail(OPTIONS[SeedOption].name, "only with --pick (try --help)");
        }
    } else if (settings.pick) {
        settings.seed = wall_clock_ticks();
        const auto shown = static_cast<unsigned long long>(settings.seed);
        (void)std::fprintf(stderr, "%s: seed %llu: --seed %llu picks the same quotes again\n", PROGRAM_NAME,
                           shown, shown);
    }
    if (const char* output = line.values[OutputOption]; output != nullptr && *output == '\0') {
        return fail(OPTIONS[OutputOption].name, "needs a file name (try --help)");
    }
    settings.output_name = line.values[OutputOption];
    return std::nullopt;
}

// The output: standard output, or the replacement of the file of --output.
struct Output {
    const char* name;  // of --output, or null
    Replacement replacement;
};

std::FILE* output_stream(const Output& output)
{
    return output.name != nullptr ? output.replacement.file : stdout;
}

// Ends a run that failed: the file of --output is left as it was.
void give_up(Output& output)
{
    if (output.name != nullptr) {
        abandon_replacement(output.replacement);
    }
}

// The output failed: it is reported by its name, or as standard output.
int report_output(const Output& output, int error)
{
    if (output.name == nullptr) {
        return report_output_failure(PROGRAM_NAME, error);
    }
    return report_name_trouble(PROGRAM_NAME, output.name, std::strerror(error));
}

// Begins the replacement of the file of --output, or says why it cannot be:
// the file, or the directory where the temporary file cannot be made.
std::optional<int> begin_output(Output& output)
{
    switch (begin_replacement(output.replacement, output.name)) {
        case ReplacementBegun:
            return std::nullopt;
        case TargetIsDirectory:
            return report_name_trouble(PROGRAM_NAME, output.name, "is a directory");
        case TargetNotRegular:
            return report_name_trouble(PROGRAM_NAME, output.name, "not a regular file");
        case TargetUnusable:
            return report_name_trouble(PROGRAM_NAME, output.name, std::strerror(errno));
        case TemporaryFileFailed:
            break;
    }
    const int error = errno;
    const std::size_t length = directory_length(output.name);
    // The directory without its last separator, but for the root; "." for
    // the current one.
    char directory[QUOTED_NAME_SIZE];
    (void)std::snprintf(directory, sizeof directory, "%.*s",
                        static_cast<int>(length > 1 ? length - 1 : length), output.name);
    return report_name_trouble(PROGRAM_NAME, length == 0 ? "." : directory, std::strerror(error));
}

// Whether an input is a regular file, which can be read again from a place
// it was read to.
bool is_regular_file(std::FILE* input)
{
    struct stat status {};
    return fstat(fileno(input), &status) == 0 && S_ISREG(status.st_mode);
}

// Reads every input into the run; returns the status to end with when one fails.
std::optional<int> import_inputs(ImportRun& run, InputWalk& walk, bool rot13, Output& output)
{
    OpenedInput opened{};
    for (WalkStep step = next_input(walk, opened); step != InputsEnded; step = next_input(walk, opened)) {
        const char* name = opened.name;
        if (step == InputFailed) {
            give_up(output);
            return report_name_trouble(PROGRAM_NAME, name, std::strerror(opened.error));
        }
        const InputTraits traits{is_stored_rotated(name, rot13, PROGRAM_NAME, stderr),
                                 is_regular_file(opened.file)};
        const InputEnd end = run.import_input(opened.file, name, traits);
        close_input(opened.file);
        if (end != InputImported) {
            give_up(output);
        }
        switch (end) {
            case InputImported:
                break;
            case InputReadFailed:
                return report_name_trouble(PROGRAM_NAME, name, std::strerror(run.read_error()));
            case OutputFailed:
                return report_output(output, run.output_error());
            case PickOutOfMemory:
                return fail(OPTIONS[PickOption].name, "out of memory");
            case FillOutOfMemory:
                return fail(OPTIONS[FillOption].name, "out of memory");
            case LinesOutOfMemory:
                return fail(OPTIONS[MaxLinesOption].name, "out of memory");
        }
    }
    return std::nullopt;
}

// Puts the whole collection in place and says what it holds.
int finish(ImportRun& run, const InputWalk& walk, Output& output)
{
    run.finish();
    if (run.output_error() != 0) {
        give_up(output);
        return report_output(output, run.output_error());
    }
    if (output.name == nullptr) {
        const int status = finish_output(PROGRAM_NAME, EXIT_CLEAN);
        if (status != EXIT_CLEAN) {
            return status;
        }
    } else if (!commit_replacement(output.replacement)) {
        return report_output(output, errno);
    }
    write_file_counts(walk);
    run.write_summary();
    return EXIT_CLEAN;
}

// The import, with its status.
int import_main(int argc, char** argv)
{
    CommandLine line{};
    if (const auto status = read_command_line(TOOL, argc, argv, line)) {
        return *status;
    }
    // Before any file is opened, so that none takes the place of standard input.
    keep_standard_descriptors_open();
    ImportSettings settings{};
    if (const auto status = read_settings(line, settings)) {
        return *status;
    }
    // The collection's CR LF line ends are written as they stand.
    use_binary_mode(stdout);
    Output output{line.values[OutputOption], Replacement{nullptr, nullptr, nullptr, -1}};
    if (output.name != nullptr) {
        if (const auto status = begin_output(output)) {
            return *status;
        }
    }
    ImportRun run(settings, output_stream(output), stderr);
    static char* const STANDARD_INPUT_ONLY[] = {const_cast<char*>(STANDARD_INPUT_NAME)};
    const bool named = line.operand_count > 0;
    InputWalk walk = start_walk(named ? line.operands : STANDARD_INPUT_ONLY, named ? line.operand_count : 1,
                                PROGRAM_NAME, stderr);
    skip_output_file(walk, output_stream(output));
    const std::optional<int> failed = import_inputs(run, walk, line.values[Rot13Option] != nullptr, output);
    const int status = failed ? *failed : finish(run, walk, output);
    end_walk(walk);
    return status;
}

}  // namespace

int main(int argc, char** argv) { return run_tool(import_main, argc, argv); }
