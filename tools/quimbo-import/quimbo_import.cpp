// quimbo-import: turns quote files (the %-separated format, paragraphs, or
// quimbo's own collection format) into one collection that quimbo shows as
// written and quimbo-check passes. Warnings, the notes of files skipped and
// a summary go to standard error. Status 0: done; 2: an input, an argument or
// the output failed.
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "command_line.h"
#include "file_replacement.h"
#include "fortune_index.h"
#include "import_run.h"
#include "input_walk.h"
#include "platform.h"
#include "quote_readers.h"
#include "text_encoding.h"
#include "tool.h"

namespace {

constexpr char PROGRAM_NAME[] = "quimbo-import";

constexpr char FROM_OPTION[] = "--from";
constexpr char PICK_OPTION[] = "--pick";
constexpr char SEED_OPTION[] = "--seed";
constexpr char OUTPUT_OPTION[] = "--output";
constexpr char FILL_OPTION[] = "--fill";
constexpr char MAX_LINES_OPTION[] = "--max-lines";
constexpr char ENCODING_OPTION[] = "--encoding";
constexpr char OUTPUT_ENCODING_OPTION[] = "--output-encoding";
constexpr char FOR_DOS_OPTION[] = "--for-dos";
// The code page of --for-dos when no other DOS code page is named.
constexpr char DOS_SCREEN_ENCODING[] = "cp437";
constexpr char QUIET_OPTION[] = "--quiet";
// The numbers of --pick, --max-lines and --seed.
constexpr NumberRange QUOTE_COUNTS{"a number of quotes", 1, UINT64_MAX};
constexpr NumberRange LINE_COUNTS{"a number of lines", 1, UINT64_MAX};
constexpr NumberRange SEEDS{"a number", 0, UINT64_MAX};

// The command line as the table below sets it: each option's value as
// given, null when it is not; each flag, whether it is.
const char* format_given = nullptr;
const char* pick_given = nullptr;
const char* seed_given = nullptr;
const char* output_given = nullptr;
bool rot13_given = false;
bool fill_given = false;
const char* max_lines_given = nullptr;
const char* encoding_given = nullptr;
const char* output_encoding_given = nullptr;
bool for_dos_given = false;
bool verbose_given = false;
bool quiet_given = false;

constexpr Option OPTIONS[] = {
    {FROM_OPTION, nullptr, takes_value(format_given, "FORMAT"),
     "read every FILE as FORMAT, not as its start tells (a delimiter\n"
     "line makes a collection, else a line of % alone a fortune file):\n"
     "fortune: quotes separated by lines that hold only %\n"
     "paragraphs: quotes separated by blank lines\n"
     "collection: quimbo's own format, preamble kept"},
    {PICK_OPTION, nullptr, takes_value(pick_given, "N"),
     "keep N quotes chosen at random, in their input order"},
    {SEED_OPTION, nullptr, takes_value(seed_given, "S"),
     "the seed of the pick: the same S and input give the same bytes"},
    {OUTPUT_OPTION, nullptr, takes_value(output_given, "FILE"),
     "replace FILE, a regular file, only once the whole collection is written"},
    {"--rot13", nullptr, sets_flag(rot13_given),
     "decode (ROT13) every file without an index FILE.dat; one with an index is\n"
     "decoded when its index marks it rotated"},
    {FILL_OPTION, nullptr, sets_flag(fill_given),
     "when fewer than 188 quotes are kept, write 188: the kept ones in turn,\n"
     "each in as many of quimbo's draws as any other or one more"},
    {MAX_LINES_OPTION, nullptr, takes_value(max_lines_given, "N"),
     "keep only the quotes of at most N lines as shown, before --pick"},
    {ENCODING_OPTION, nullptr, takes_value(encoding_given, "NAME"),
     "read every FILE as text in NAME and convert it to UTF-8: utf-8 (the\n"
     "default), iso-8859-1 to -16, cp1252, cp437, koi8-r and others\n"
     "(their aliases too: latin1, windows-1252, ibm437...)"},
    {OUTPUT_ENCODING_OPTION, nullptr, takes_value(output_encoding_given, "NAME"),
     "write the collection in NAME, an 8-bit encoding\n"
     "of those above, a byte a character: each one it\n"
     "lacks as the nearest it has, or '?'"},
    {FOR_DOS_OPTION, nullptr, sets_flag(for_dos_given),
     "for a DOS screen: in cp437 (or the DOS code page\n"
     "of --output-encoding), no colour code inside\n"
     "lines, at most 77 characters a line"},
    {"--verbose", nullptr, sets_flag(verbose_given),
     "also say how each FILE whose start told its format was read"},
    {QUIET_OPTION, nullptr, sets_flag(quiet_given),
     "write no notes and no summary: only warnings and trouble"},
};

constexpr Tool TOOL{
    PROGRAM_NAME,
    "[--from=FORMAT] [--encoding=NAME] [--rot13] [--max-lines N] [--pick N [--seed S]]\n"
    "                     [--fill] [--output-encoding=NAME] [--for-dos]\n"
    "                     [--output FILE] [--verbose | --quiet] [FILE...]",
    "Reads quote files in order (none or - for standard input; a directory: the regular\n"
    "files it holds, by name, strfile indexes skipped; each file once) and writes one\n"
    "quimbo collection to standard output: every line made to show as written (tabs\n"
    "expanded, overstrikes resolved, control bytes dropped) and wrapped below 80 bytes.\n",
    OPTIONS,
    STANDARD_INPUT_NAME,
    ANY_OPERANDS,
    "Exit status: 0 done (warnings included), 2 an input, an argument or the output failed,\n"
    "or a message could not be written (the collection is written all the same).\n",
};

int fail(const char* subject, const char* problem) { return report_trouble(PROGRAM_NAME, subject, problem); }

// The names of the DOS code pages, "cp437, cp850, ...", in text of size bytes.
void list_dos_code_pages(char* text, std::size_t size)
{
    std::size_t length = 0;
    text[0] = '\0';
    for (std::size_t each = 0; each < TEXT_ENCODING_COUNT; ++each) {
        if (TEXT_ENCODINGS[each].dos_code_page && length < size) {
            const int written = std::snprintf(text + length, size - length, "%s%s", length == 0 ? "" : ", ",
                                              TEXT_ENCODINGS[each].name);
            length += written > 0 ? static_cast<std::size_t>(written) : 0;
        }
    }
}

// The collection's encoding and screen, from --output-encoding and
// --for-dos; returns the status to end with when one is wrong.
std::optional<int> read_output_encoding(ImportSettings& settings)
{
    settings.output_encoding = find_encoding(DOS_SCREEN_ENCODING);
    if (output_encoding_given != nullptr) {
        if (const auto status = read_encoding(PROGRAM_NAME, OUTPUT_ENCODING_OPTION, output_encoding_given,
                                              settings.output_encoding)) {
            return status;
        }
    }
    if (for_dos_given && !settings.output_encoding->dos_code_page) {
        char problem[FINDING_SIZE];
        char pages[FINDING_SIZE / 2];
        list_dos_code_pages(pages, sizeof pages);
        (void)std::snprintf(problem, sizeof problem, "is for a DOS code page (%s), not %s (try --help)",
                            pages, settings.output_encoding->name);
        return fail(FOR_DOS_OPTION, problem);
    }
    settings.for_dos = for_dos_given;
    if (output_encoding_given == nullptr && !for_dos_given) {
        settings.output_encoding = nullptr;
    }
    return std::nullopt;
}

// The settings of the import from its options; returns the status to end
// with when one is wrong.
std::optional<int> read_settings(ImportSettings& settings)
{
    settings = ImportSettings{false, FortuneFormat, false, 0, 0, fill_given, 0};
    if (quiet_given && verbose_given) {
        return fail(QUIET_OPTION, "not with --verbose (try --help)");
    }
    settings.verbose = verbose_given;
    if (format_given != nullptr) {
        if (!find_format(format_given, settings.format)) {
            return report_bad_value(PROGRAM_NAME, FROM_OPTION, format_given,
                                    "a format: fortune, paragraphs or collection");
        }
        settings.format_given = true;
    }
    if (pick_given != nullptr) {
        if (const auto status =
                read_number(PROGRAM_NAME, PICK_OPTION, pick_given, QUOTE_COUNTS, settings.pick_count)) {
            return status;
        }
        settings.pick = true;
    }
    if (max_lines_given != nullptr) {
        if (const auto status = read_number(PROGRAM_NAME, MAX_LINES_OPTION, max_lines_given, LINE_COUNTS,
                                            settings.max_lines)) {
            return status;
        }
    }
    if (seed_given != nullptr) {
        if (const auto status = read_number(PROGRAM_NAME, SEED_OPTION, seed_given, SEEDS, settings.seed)) {
            return status;
        }
        if (!settings.pick) {
            return fail(SEED_OPTION, "only with --pick (try --help)");
        }
    } else if (settings.pick) {
        settings.seed = wall_clock_ticks();
        const auto shown = static_cast<unsigned long long>(settings.seed);
        if (!quiet_given) {
            (void)std::fprintf(stderr, "%s: seed %llu: --seed %llu picks the same quotes again\n",
                               PROGRAM_NAME, shown, shown);
        }
    }
    if (output_given != nullptr && *output_given == '\0') {
        return fail(OUTPUT_OPTION, "needs a file name (try --help)");
    }
    settings.output_name = output_given;
    if (encoding_given != nullptr) {
        if (const auto status =
                read_encoding(PROGRAM_NAME, ENCODING_OPTION, encoding_given, settings.encoding)) {
            return status;
        }
    }
    return read_output_encoding(settings);
}

// The collection's output: standard output, or the replacement of the file
// of --output, which is left as it was unless the replacement is committed:
// a run that ends before, whatever the reason, abandons it.
class Output {
public:
    explicit Output(const char* name) : name_(name) {}
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    ~Output()
    {
        if (replacing_) {
            abandon_replacement(replacement_);
        }
    }

    // Begins the replacement of the file of --output, or says why it cannot
    // be: the file, or the directory where the temporary file cannot be made.
    std::optional<int> begin();

    std::FILE* stream() const { return replacing_ ? replacement_.file : stdout; }

    // The output failed: it is reported by its name, or as standard output.
    int report_failure(int error) const;

    // Puts the whole collection in place; returns EXIT_CLEAN, or the status
    // of the failure, reported.
    int commit();

    // There is no quote to write, for the reason given: nothing is written,
    // and the file of --output is left as it was.
    int report_no_quote(const char* reason) const;

private:
    const char* name_;  // of --output, or null
    Replacement replacement_{nullptr, nullptr, nullptr, -1};
    bool replacing_ = false;  // begun and not yet committed
};

std::optional<int> Output::begin()
{
    if (name_ == nullptr) {
        return std::nullopt;
    }
    switch (begin_replacement(replacement_, name_)) {
        case ReplacementBegun:
            replacing_ = true;
            return std::nullopt;
        case TargetIsDirectory:
            return report_name_trouble(PROGRAM_NAME, name_, "is a directory");
        case TargetNotRegular:
            return report_name_trouble(PROGRAM_NAME, name_, "not a regular file");
        case TargetUnusable:
            return report_name_trouble(PROGRAM_NAME, name_, std::strerror(errno));
        case TemporaryFileFailed:
            break;
    }
    const int error = errno;
    const std::size_t length = directory_length(name_);
    // The directory without its last separator, but for the root; "." for
    // the current one.
    char directory[QUOTED_NAME_SIZE];
    (void)std::snprintf(directory, sizeof directory, "%.*s",
                        static_cast<int>(length > 1 ? length - 1 : length), name_);
    return report_name_trouble(PROGRAM_NAME, length == 0 ? "." : directory, std::strerror(error));
}

int Output::report_failure(int error) const
{
    if (name_ == nullptr) {
        return report_output_failure(PROGRAM_NAME, error);
    }
    return report_name_trouble(PROGRAM_NAME, name_, std::strerror(error));
}

int Output::report_no_quote(const char* reason) const
{
    char problem[FINDING_SIZE * 2];
    (void)std::snprintf(problem, sizeof problem, "no quote to write (%s): %s", reason,
                        name_ != nullptr ? "left as it was" : "nothing written");
    return name_ != nullptr ? report_name_trouble(PROGRAM_NAME, name_, problem)
                            : report_trouble(PROGRAM_NAME, "standard output", problem);
}

int Output::commit()
{
    if (!replacing_) {
        return finish_output(PROGRAM_NAME, EXIT_CLEAN);
    }
    // A replacement that fails to be committed is removed all the same.
    replacing_ = false;
    return commit_replacement(replacement_) ? EXIT_CLEAN : report_failure(errno);
}

// Whether an input is a regular file, which can be read again from a place
// it was read to.
bool is_regular_file(std::FILE* input)
{
    struct stat status {};
    return fstat(fileno(input), &status) == 0 && S_ISREG(status.st_mode);
}

// Reads every input into the run; returns the status to end with when one fails.
std::optional<int> import_inputs(ImportRun& run, InputWalk& walk, const Output& output)
{
    OpenedInput opened{};
    for (WalkStep step = next_input(walk, opened); step != InputsEnded; step = next_input(walk, opened)) {
        const char* name = opened.name;
        if (step == InputFailed) {
            return report_name_trouble(PROGRAM_NAME, name, std::strerror(opened.error));
        }
        const InputTraits traits{is_stored_rotated(name, rot13_given, PROGRAM_NAME, stderr),
                                 is_regular_file(opened.file)};
        const InputEnd end = run.import_input(opened.file, name, traits);
        close_input(opened.file);
        switch (end) {
            case InputImported:
                break;
            case InputReadFailed:
                return report_name_trouble(PROGRAM_NAME, name, std::strerror(run.read_error()));
            case OutputFailed:
                return output.report_failure(run.output_error());
            case PickOutOfMemory:
                return fail(PICK_OPTION, "out of memory");
            case FillOutOfMemory:
                return fail(FILL_OPTION, "out of memory");
            case LinesOutOfMemory:
                return fail(MAX_LINES_OPTION, "out of memory");
        }
    }
    return std::nullopt;
}

// Puts the whole collection in place and says what it holds.
int finish(ImportRun& run, const InputWalk& walk, Output& output)
{
    run.finish();
    if (run.output_error() != 0) {
        return output.report_failure(run.output_error());
    }
    if (run.quotes_written() == 0) {
        char reason[FINDING_SIZE];
        run.describe_no_quote(reason);
        return output.report_no_quote(reason);
    }
    if (const int status = output.commit(); status != EXIT_CLEAN) {
        return status;
    }
    if (!quiet_given) {
        char files[FINDING_SIZE];
        describe_file_counts(walk, files);
        run.write_summary(files);
    }
    return EXIT_CLEAN;
}

// The import, with its status.
int import_main(int argc, char** argv)
{
    Operands inputs{};
    if (const auto status = read_command_line(TOOL, argc, argv, inputs)) {
        return *status;
    }
    // Before any file is opened, so that none takes the place of standard input.
    keep_standard_descriptors_open();
    ImportSettings settings{};
    if (const auto status = read_settings(settings)) {
        return *status;
    }
    // The collection's CR LF line ends are written as they stand.
    use_binary_mode(stdout);
    Output output(output_given);
    if (const auto status = output.begin()) {
        return *status;
    }
    ImportRun run(settings, output.stream(), stderr);
    InputWalk walk = start_walk(inputs.names, inputs.count, PROGRAM_NAME, quiet_given ? nullptr : stderr);
    skip_output_file(walk, output.stream());
    if (output_given != nullptr) {
        skip_output_target(walk, output_given);
    }
    const std::optional<int> failed = import_inputs(run, walk, output);
    const int status = failed ? *failed : finish(run, walk, output);
    end_walk(walk);
    return status;
}

}  // namespace

int main(int argc, char** argv) { return run_tool(import_main, argc, argv); }
