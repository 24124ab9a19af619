// quimbo-import: turns quote files (the %-separated format, paragraphs, or
// quimbo's own collection format) into one collection that quimbo shows as
// written and quimbo-check passes. Warnings, the notes of files skipped and
// a summary go to standard error. Status 0: done; 2: an input, an argument or
// the output failed.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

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

// The command line, as the table below sets it.
std::optional<InputFormat> format;       // of --from; none: each file's start tells
const TextEncoding* encoding = nullptr;  // of --encoding; null: UTF-8
bool rot13 = false;
std::optional<std::uint64_t> max_lines;
std::optional<std::uint64_t> pick;  // the number of quotes kept
std::optional<std::uint64_t> seed;
bool fill = false;
const char* output_name = nullptr;
const TextEncoding* output_encoding = nullptr;  // of --output-encoding; null: UTF-8
bool for_dos = false;
bool verbose = false;
bool quiet = false;

constexpr Option OPTIONS[] = {
    {"--from", nullptr, takes_name(format, "FORMAT", {"a format", FORMAT_NAMES}),
     "read every FILE as FORMAT, not as its start tells (a delimiter line makes a collection, else a line "
     "of % alone a fortune file):\n"
     "fortune: quotes separated by lines that hold only %\n"
     "paragraphs: quotes separated by blank lines\n"
     "collection: quimbo's own format, preamble kept"},
    {"--encoding", nullptr, takes_encoding(encoding, "NAME"),
     "read every FILE as text in NAME and convert it to UTF-8: utf-8 (the default), iso-8859-1 to -16, "
     "cp1252, cp437, koi8-r and others (their aliases too: latin1, windows-1252, ibm437...)"},
    {"--rot13", nullptr, sets_flag(rot13),
     "decode (ROT13) every file without an index FILE.dat; one with an index is decoded when its index "
     "marks it rotated"},
    {"--max-lines", nullptr, takes_number(max_lines, "N", {"a number of lines", 1, UINT64_MAX}),
     "keep only the quotes of at most N lines as shown, before --pick"},
    {"--pick", nullptr, takes_number(pick, "N", {"a number of quotes", 1, UINT64_MAX}),
     "keep N quotes chosen at random, in their input order"},
    {"--seed", nullptr, takes_number(seed, "S", {"a number", 0, UINT64_MAX}),
     "the seed of --pick: the same S and input give the same bytes"},
    {"--fill", nullptr, sets_flag(fill),
     "when fewer than 188 quotes are kept, write 188: the kept ones in turn, each in as many of quimbo's "
     "draws as any other or one more"},
    {"--output", nullptr, takes_file_name(output_name, "FILE"),
     "replace FILE, a regular file, only once the whole collection is written"},
    {"--output-encoding", nullptr, takes_encoding(output_encoding, "NAME"),
     "write the collection in NAME, an 8-bit encoding of those above, a byte a character: each character "
     "it lacks as the nearest it has, or '?'"},
    {"--for-dos", nullptr, sets_flag(for_dos),
     "for a DOS screen: in cp437 (or the DOS code page of --output-encoding), no colour code inside lines, "
     "at most 77 characters a line"},
    {"--verbose", nullptr, sets_flag(verbose), "also say how each FILE whose start told its format was read"},
    {"--quiet", nullptr, sets_flag(quiet), "write no notes and no summary: only warnings and trouble"},
};

constexpr Tool TOOL{
    "quimbo-import",
    "Reads quote files in order (none or - for standard input; a directory: the regular files it holds, "
    "by name, strfile indexes skipped; each file once) and writes one quimbo collection to standard "
    "output: every line made to show as written (tabs expanded, overstrikes resolved, control bytes "
    "dropped) and wrapped below 80 bytes.",
    OPTIONS,
    STANDARD_INPUT_NAME,
    ANY_OPERANDS,
    "Exit status: 0 done (warnings included), 2 an input, an argument or the output failed, or a message "
    "could not be written (the collection is written all the same).",
};

// The stream of the notes: none with --quiet.
std::FILE* notes() { return quiet ? nullptr : stderr; }

// The code page of --for-dos when no other DOS code page is named.
constexpr char DOS_SCREEN_ENCODING[] = "cp437";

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
// --for-dos; returns the status to end with when they do not go together.
std::optional<int> read_output_encoding(ImportSettings& settings)
{
    if (output_encoding == nullptr && !for_dos) {
        return std::nullopt;
    }
    settings.output_encoding =
        output_encoding != nullptr ? output_encoding : find_encoding(DOS_SCREEN_ENCODING);
    if (for_dos && !settings.output_encoding->dos_code_page) {
        char pages[FINDING_SIZE / 2];
        list_dos_code_pages(pages, sizeof pages);
        return report_trouble(about("--for-dos"), "is for a DOS code page (%s), not %s (try --help)", pages,
                              settings.output_encoding->name);
    }
    settings.for_dos = for_dos;
    return std::nullopt;
}

// The settings of the import from its options; returns the status to end
// with when two of them do not go together.
std::optional<int> read_settings(ImportSettings& settings)
{
    if (quiet && verbose) {
        return report_trouble(about("--quiet"), "not with --verbose (try --help)");
    }
    if (seed && !pick) {
        return report_trouble(about("--seed"), "only with --pick (try --help)");
    }
    settings = ImportSettings{
        .format_given = format.has_value(),
        .format = format.value_or(FortuneFormat),
        .pick = pick.has_value(),
        .pick_count = pick.value_or(0),
        .seed = seed.value_or(0),
        .fill = fill,
        .max_lines = max_lines.value_or(0),
        .output_name = output_name,
        .encoding = encoding,
        .verbose = verbose,
    };
    if (pick && !seed) {
        settings.seed = wall_clock_ticks();
        const auto shown = static_cast<unsigned long long>(settings.seed);
        note(notes(), ABOUT_THE_RUN, "seed %llu: --seed %llu picks the same quotes again", shown, shown);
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
            return report_trouble(about_name(name_), "is a directory");
        case TargetNotRegular:
            return report_trouble(about_name(name_), "not a regular file");
        case TargetUnusable:
            return report_trouble(about_name(name_), "%s", std::strerror(errno));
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
    return report_trouble(about_name(length == 0 ? "." : directory), "%s", std::strerror(error));
}

int Output::report_failure(int error) const
{
    if (name_ == nullptr) {
        return report_output_failure(error);
    }
    return report_trouble(about_name(name_), "%s", std::strerror(error));
}

int Output::report_no_quote(const char* reason) const
{
    return report_trouble(name_ != nullptr ? about_name(name_) : about(STANDARD_OUTPUT_SUBJECT),
                          "no quote to write (%s): %s", reason,
                          name_ != nullptr ? "left as it was" : "nothing written");
}

int Output::commit()
{
    if (!replacing_) {
        return finish_output(EXIT_CLEAN);
    }
    // A replacement that fails to be committed is removed all the same.
    replacing_ = false;
    return commit_replacement(replacement_) ? EXIT_CLEAN : report_failure(errno);
}

// Reads every input into the run; returns the status to end with when one fails.
std::optional<int> import_inputs(ImportRun& run, InputWalk& walk, const Output& output)
{
    OpenedInput opened{};
    for (WalkStep step = next_input(walk, opened); step != InputsEnded; step = next_input(walk, opened)) {
        const char* name = opened.name;
        if (step == InputFailed) {
            return report_trouble(about_name(name), "%s", std::strerror(opened.error));
        }
        const InputTraits traits{.rotated = is_stored_rotated(name, rot13, stderr),
                                 .rereadable = opened.regular};
        const InputEnd end = run.import_input(opened.file, name, traits);
        close_input(opened.file);
        switch (end) {
            case InputImported:
                break;
            case InputReadFailed:
                return report_trouble(about_name(name), "%s", std::strerror(run.read_error()));
            case OutputFailed:
                return output.report_failure(run.output_error());
            case PickOutOfMemory:
                return report_trouble(about("--pick"), "out of memory");
            case FillOutOfMemory:
                return report_trouble(about("--fill"), "out of memory");
            case LinesOutOfMemory:
                return report_trouble(about("--max-lines"), "out of memory");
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
    if (!quiet) {
        char files[FINDING_SIZE];
        describe_file_counts(walk, files);
        run.write_summary(files);
    }
    return EXIT_CLEAN;
}

// The import of the inputs, with its status.
int import_main(const Operands& inputs)
{
    // Before any file is opened, so that none takes the place of standard input.
    keep_standard_descriptors_open();
    ImportSettings settings{};
    if (const auto status = read_settings(settings)) {
        return *status;
    }
    // The collection's CR LF line ends are written as they stand.
    use_binary_mode(stdout);
    Output output(output_name);
    if (const auto status = output.begin()) {
        return *status;
    }
    ImportRun run(settings, output.stream(), stderr);
    InputWalk walk = start_walk(inputs, notes());
    skip_output_file(walk, output.stream());
    if (output_name != nullptr) {
        skip_output_target(walk, output_name);
    }
    const std::optional<int> failed = import_inputs(run, walk, output);
    const int status = failed ? *failed : finish(run, walk, output);
    end_walk(walk);
    return status;
}

}  // namespace

int main(int argc, char** argv) { return run_tool(TOOL, import_main, argc, argv); }
