// quimbo-import: turns quote files (the %-separated format, paragraphs, or
// quimbo's own collection format) into one collection that quimbo shows as
// written and quimbo-check passes. Warnings and a summary go to standard
// error. Status 0: done; 2: an input, an argument or the output failed.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "collection_writer.h"
#include "platform.h"
#include "quote_draw.h"
#include "quote_pick.h"
#include "quote_readers.h"
#include "tool.h"

namespace {

constexpr char PROGRAM_NAME[] = "quimbo-import";

constexpr char USAGE[] =
    "Usage: quimbo-import [--from=FORMAT] [--pick N [--seed S]] [--output FILE] [FILE...]\n"
    "Reads quote files in order (none or - for standard input) and writes one quimbo\n"
    "collection to standard output: every line made to show as written (tabs expanded,\n"
    "overstrikes resolved, control bytes dropped) and wrapped below 80 bytes.\n"
    "\n"
    "  --from=FORMAT  fortune (default): quotes separated by lines that hold only %\n"
    "                 paragraphs: quotes separated by blank lines\n"
    "                 collection: quimbo's own format, preamble kept\n"
    "  --pick N       keep N quotes chosen at random, in their input order\n"
    "  --seed S       the seed of the pick: the same S and input give the same bytes\n"
    "  --output FILE  replace FILE, only once the whole collection is written\n"
    "  --help         show this help and exit\n"
    "  --version      show the version and exit\n"
    "\n"
    "Exit status: 0 done (warnings included), 2 an input, an argument or the output failed.\n";

constexpr std::size_t MESSAGE_SIZE = 320;
constexpr unsigned long long DRAWN_QUOTES = QUOTE_SPAN + 1;
constexpr unsigned DECIMAL_BASE = 10;

const char* const LINE_WARNING_TEXT[] = {
    "control byte dropped",
    "line begins with \"*#*\": a blank put before it, so that it is no delimiter line",
    "blank before \"*#*\": this is no delimiter line",
    "\"*#\" alone is no delimiter line: a delimiter line begins with \"*#*\"",
};

struct Options {
    InputFormat format = FortuneFormat;
    bool pick = false;
    std::uint64_t pick_count = 0;
    bool seeded = false;
    std::uint64_t seed = 0;
    const char* output = nullptr;
    // The FILEs, gathered at the front of argv as the command line is read.
    const char* const* inputs = nullptr;
    int input_count = 0;
};

int fail(const char* subject, const char* problem) { return report_trouble(PROGRAM_NAME, subject, problem); }

// A value that is not what the option takes.
int fail_value(const char* option, const char* value, const char* wanted)
{
    char problem[MESSAGE_SIZE];
    (void)std::snprintf(problem, sizeof problem, "\"%s\" is not %s (try --help)", value, wanted);
    return fail(option, problem);
}

// Digits alone, with no sign and no blank, up to the largest 64-bit number.
bool parse_number(const char* text, std::uint64_t& number)
{
    std::uint64_t value = 0;
    for (const char* digit = text; *digit != '\0'; ++digit) {
        if (*digit < '0' || *digit > '9') {
            return false;
        }
        const auto digit_value = static_cast<std::uint64_t>(*digit - '0');
        if (value > (UINT64_MAX - digit_value) / DECIMAL_BASE) {
            return false;
        }
        value = value * DECIMAL_BASE + digit_value;
    }
    number = value;
    return *text != '\0';
}

// Takes the value of a valued option; returns -1 when it is good, or the
// status to end with.
int take_value(Options& options, const char* option, const char* value)
{
    if (std::strcmp(option, "--from") == 0) {
        if (std::strcmp(value, "fortune") == 0) {
            options.format = FortuneFormat;
        } else if (std::strcmp(value, "paragraphs") == 0) {
            options.format = ParagraphsFormat;
        } else if (std::strcmp(value, "collection") == 0) {
            options.format = CollectionFormat;
        } else {
            return fail_value(option, value, "a format: fortune, paragraphs or collection");
        }
    } else if (std::strcmp(option, "--pick") == 0) {
        options.pick = true;
        if (!parse_number(value, options.pick_count) || options.pick_count == 0) {
            return fail_value(option, value, "a number of quotes of at least 1");
        }
    } else if (std::strcmp(option, "--seed") == 0) {
        options.seeded = true;
        if (!parse_number(value, options.seed)) {
            return fail_value(option, value, "a number from 0 to 18446744073709551615");
        }
    } else if (*value == '\0') {
        return fail(option, "needs a file name (try --help)");
    } else {
        options.output = value;
    }
    return -1;
}

// Reads the command line into options; returns -1 when the import is to run,
// or the status to end with.
int parse_arguments(int argc, char** argv, Options& options)
{
    static const char* const VALUED_OPTIONS[] = {"--from", "--pick", "--seed", "--output"};
    ArgumentCursor cursor = arguments_of(argc, argv);
    options.inputs = argv + 1;
    while (const char* argument = next_argument(cursor)) {
        if (!is_option(cursor, argument)) {
            // The walk is past this slot already: no argument is lost.
            argv[1 + options.input_count++] = const_cast<char*>(argument);
            continue;
        }
        OptionMatch match = OtherOption;
        for (const char* option : VALUED_OPTIONS) {
            const char* value = nullptr;
            match = take_option_value(cursor, argument, option, value);
            if (match == ValueMissing) {
                return fail(option, "needs a value (try --help)");
            }
            if (match == ValueGiven) {
                const int status = take_value(options, option, value);
                if (status >= 0) {
                    return status;
                }
                break;
            }
        }
        if (match == OtherOption) {
            return answer_other_option(PROGRAM_NAME, USAGE, argument);
        }
    }
    if (options.seeded && !options.pick) {
        return fail("--seed", "only with --pick (try --help)");
    }
    return -1;
}

// Where the quotes of every input go: straight to the collection, or to the
// pick, which writes them at the end. Warnings go to standard error.
class ImportRun final : public QuoteSink {
public:
    ImportRun(CollectionWriter& writer, QuotePick* pick) : writer_(writer), pick_(pick) {}

    void reading(const char* name) { name_ = name; }

    void preamble_line(const char* text, std::size_t length) override
    {
        write_preamble_line(writer_, text, length);
    }

    void quote_begins() override
    {
        ++quotes_read_;
        if (pick_ != nullptr) {
            offer_quote(*pick_);
        } else {
            begin_quote(writer_);
        }
    }

    void quote_line(const char* text, std::size_t length) override
    {
        if (pick_ != nullptr) {
            add_line_to_pick(*pick_, text, length);
        } else {
            write_quote_line(writer_, text, length);
        }
    }

    void line_warning(long line, LineWarning warning) override
    {
        warn(name_, line, LINE_WARNING_TEXT[warning]);
    }

    void preamble_dropped(long line) override
    {
        warn(name_, line, "preamble dropped: only the first file's preamble is kept");
    }

    static void warn(const char* name, long line, const char* message)
    {
        (void)std::fprintf(stderr, "%s: %s:%ld: %s\n", PROGRAM_NAME, name, line, message);
    }

    unsigned long long quotes_read() const { return quotes_read_; }

private:
    CollectionWriter& writer_;
    QuotePick* pick_;
    const char* name_ = STANDARD_INPUT_NAME;
    unsigned long long quotes_read_ = 0;
};

// The output: standard output, or the replacement of the file of --output.
struct Output {
    const char* name;
    Replacement replacement;
    std::FILE* stream;
};

// Ends a run that failed: the file of --output is left as it was.
int give_up(Output& output, const char* subject, const char* problem)
{
    if (output.replacement.file != nullptr) {
        abandon_replacement(output.replacement);
    }
    return fail(subject, problem);
}

int finish(Output& output)
{
    if (output.replacement.file == nullptr) {
        return finish_output(PROGRAM_NAME, EXIT_CLEAN);
    }
    if (!commit_replacement(output.replacement)) {
        return fail(output.name, std::strerror(errno));
    }
    return EXIT_CLEAN;
}

void print_summary(unsigned long long read, unsigned long long written)
{
    char draws[MESSAGE_SIZE];
    if (written > DRAWN_QUOTES) {
        (void)std::snprintf(draws, sizeof draws,
                            "quimbo draws only quotes 0 to %llu: --pick %llu keeps a random %llu",
                            DRAWN_QUOTES - 1, DRAWN_QUOTES, DRAWN_QUOTES);
    } else if (written == DRAWN_QUOTES) {
        (void)std::snprintf(draws, sizeof draws, "every draw of quimbo shows a quote");
    } else if (written + 1 == DRAWN_QUOTES) {
        (void)std::snprintf(draws, sizeof draws, "quimbo's draw %llu shows nothing", written);
    } else {
        (void)std::snprintf(draws, sizeof draws, "quimbo's draws %llu to %llu show nothing", written,
                            DRAWN_QUOTES - 1);
    }
    (void)std::fprintf(stderr, "%s: %llu quote%s read, %llu written; %s\n", PROGRAM_NAME, read,
                       read == 1 ? "" : "s", written, draws);
}

// Reads every input into the collection; returns -1 when all were read, or
// the status to end with.
int read_inputs(const Options& options, ImportRun& run, const QuotePick* pick, Output& output)
{
    for (int i = 0; i < options.input_count; ++i) {
        const char* name = options.inputs[i];
        std::FILE* input = open_input(name);
        if (input == nullptr) {
            return give_up(output, name, std::strerror(errno));
        }
        run.reading(name);
        const bool read = read_quotes(input, options.format, i == 0, run);
        close_input(input);
        if (!read) {
            return give_up(output, name, "read error");
        }
        if (pick != nullptr && pick->out_of_memory) {
            return give_up(output, "--pick", "out of memory");
        }
    }
    return -1;
}

int import(Options& options)
{
    static const char* const STANDARD_INPUT_ONLY[] = {STANDARD_INPUT_NAME};
    if (options.input_count == 0) {
        options.inputs = STANDARD_INPUT_ONLY;
        options.input_count = 1;
    }
    // The collection's CR LF line ends are written as they stand.
    use_binary_mode(stdout);
    Output output{options.output, Replacement{nullptr, nullptr, nullptr}, stdout};
    if (options.output != nullptr) {
        if (!begin_replacement(output.replacement, options.output)) {
            return fail(options.output, std::strerror(errno));
        }
        output.stream = output.replacement.file;
    }
    CollectionWriter writer = writer_to(output.stream);
    if (options.format != CollectionFormat) {
        write_own_preamble(writer);
    }
    const std::uint64_t seed = options.seeded ? options.seed : wall_clock_ticks();
    QuotePick pick = start_pick(options.pick_count, seed);
    if (options.pick && !options.seeded) {
        const auto shown = static_cast<unsigned long long>(seed);
        (void)std::fprintf(stderr, "%s: seed %llu: --seed %llu picks the same quotes again\n", PROGRAM_NAME,
                           shown, shown);
    }
    ImportRun run(writer, options.pick ? &pick : nullptr);
    int status = read_inputs(options, run, options.pick ? &pick : nullptr, output);
    if (status < 0) {
        if (options.pick) {
            write_picked(pick, writer);
        }
        end_collection(writer);
        if (options.format == CollectionFormat && preamble_outweighs_quotes(writer)) {
            char message[MESSAGE_SIZE];
            (void)std::snprintf(message, sizeof message,
                                "the preamble (%llu bytes) is larger than the quotes (%llu bytes), and every "
                                "run reads it",
                                writer.preamble_bytes, writer.quote_bytes);
            ImportRun::warn(options.inputs[0], 1, message);
        }
        status = finish(output);
        if (status == EXIT_CLEAN) {
            print_summary(run.quotes_read(), writer.quotes);
        }
    }
    release_pick(pick);
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    const int status = parse_arguments(argc, argv, options);
    return status >= 0 ? status : import(options);
}
