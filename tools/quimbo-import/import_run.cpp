#include "import_run.h"

#include <cerrno>
#include <cstring>

#include "collection_rules.h"
#include "quote_draw.h"
#include "tool.h"

namespace {

constexpr char PROGRAM_NAME[] = "quimbo-import";
constexpr unsigned long long DRAWS = DRAWABLE_QUOTES;

// What quimbo's draws make of a collection of the given quotes.
void describe_draws(char* text, unsigned long long quotes)
{
    if (quotes > DRAWS) {
        (void)std::snprintf(text, FINDING_SIZE,
                            "quimbo draws only quotes 0 to %llu: --pick %llu keeps a random %llu", DRAWS - 1,
                            DRAWS, DRAWS);
    } else if (quotes == DRAWS) {
        (void)std::snprintf(text, FINDING_SIZE, "every draw of quimbo shows a quote");
    } else if (quotes + 1 == DRAWS) {
        (void)std::snprintf(text, FINDING_SIZE, "quimbo's draw %llu shows nothing", quotes);
    } else {
        (void)std::snprintf(text, FINDING_SIZE, "quimbo's draws %llu to %llu show nothing", quotes,
                            DRAWS - 1);
    }
}

// Adds name to the list of the files decoded. A name that does not fit
// ends the list in "...": returns false, and no name is added after it.
bool note_decoded(char* list, const char* name)
{
    static constexpr char SEPARATOR[] = ", ";
    static constexpr char MORE[] = "...";
    const std::size_t used = std::strlen(list);
    // Room is left for the separator and the "..." after the last name.
    const std::size_t room = FINDING_SIZE - (sizeof SEPARATOR - 1) - sizeof MORE;
    const char* separator = used == 0 ? "" : SEPARATOR;
    const int written = std::snprintf(list + used, room - used, "%s%s", separator, name);
    if (written >= 0 && used + static_cast<std::size_t>(written) < room - 1) {
        return true;
    }
    (void)std::snprintf(list + used, FINDING_SIZE - used, "%s%s", separator, MORE);
    return false;
}

}  // namespace

ImportRun::ImportRun(const ImportSettings& settings, std::FILE* out, std::FILE* messages)
    : settings_(settings),
      writer_(writer_to(out)),
      pick_(start_pick(settings.pick_count, settings.seed)),
      messages_(messages),
      head_{}
{
}

ImportRun::~ImportRun() { release_pick(pick_); }

// The format given, or the one the start of the input tells, which is then
// read into the head and counted in head_length.
InputFormat ImportRun::format_of(std::FILE* input, std::size_t& head_length)
{
    head_length = 0;
    if (settings_.format_given) {
        return settings_.format;
    }
    head_length = std::fread(head_, 1, sizeof head_, input);
    const InputFormat format = recognise_format(head_, head_length, head_length < sizeof head_);
    if (std::ferror(input) != 0) {
        return format;
    }
    char quoted[QUOTED_NAME_SIZE];
    (void)std::fprintf(messages_, "%s: %s: read as --from=%s\n", PROGRAM_NAME, quote_name(name_, quoted),
                       format_name(format));
    return format;
}

InputEnd ImportRun::import_input(std::FILE* input, const char* name, bool rotated)
{
    if (rotated && !decoded_cut_) {
        char quoted[QUOTED_NAME_SIZE];
        decoded_cut_ = !note_decoded(decoded_, quote_name(name, quoted));
    }
    name_ = name;
    std::size_t head_length = 0;
    const InputFormat format = format_of(input, head_length);
    if (std::ferror(input) != 0) {
        read_error_ = errno != 0 ? errno : EIO;
        return InputReadFailed;
    }
    const bool first = first_name_ == nullptr;
    if (first) {
        first_name_ = name;
        collection_first_ = format == CollectionFormat;
        if (!collection_first_) {
            write_own_preamble(writer_);
        }
    }
    read_error_ = read_quotes(input, head_, head_length, format, first, *this, rotated);
    const InputEnd end = read_error_ != 0      ? InputReadFailed
                         : writer_.error != 0  ? OutputFailed
                         : pick_.out_of_memory ? PickOutOfMemory
                                               : InputImported;
    if (end != InputImported) {
        // The run ends here: what it wrote reaches its output, as it would with no block gathered.
        flush_collection(writer_);
    }
    return end;
}

bool ImportRun::wants_more() const { return writer_.error == 0 && !pick_.out_of_memory; }

void ImportRun::finish()
{
    if (first_name_ == nullptr) {
        write_own_preamble(writer_);
    }
    if (settings_.pick) {
        write_picked(pick_, writer_);
    }
    end_collection(writer_);
    if (collection_first_ && preamble_outweighs_quotes(writer_)) {
        char finding[FINDING_SIZE];
        describe_large_preamble(finding, writer_.preamble_bytes, writer_.quote_bytes);
        name_ = first_name_;
        warn(1, finding);
    }
}

void ImportRun::write_summary() const
{
    char draws[FINDING_SIZE];
    describe_draws(draws, writer_.quotes);
    (void)std::fprintf(messages_, "%s: %llu quote%s read, %llu written; %s\n", PROGRAM_NAME, quotes_read_,
                       quotes_read_ == 1 ? "" : "s", writer_.quotes, draws);
    if (decoded_[0] != '\0') {
        (void)std::fprintf(messages_, "%s: decoded from ROT13: %s\n", PROGRAM_NAME, decoded_);
    }
}

void ImportRun::preamble_line(const char* text, std::size_t length)
{
    write_preamble_line(writer_, text, length);
}

void ImportRun::quote_begins()
{
    ++quotes_read_;
    if (settings_.pick) {
        offer_quote(pick_);
    } else {
        begin_quote(writer_);
    }
}

void ImportRun::quote_line(const char* text, std::size_t length)
{
    if (settings_.pick) {
        add_line_to_pick(pick_, text, length);
    } else {
        write_quote_line(writer_, text, length);
    }
}

void ImportRun::line_warning(long line, LineWarning warning) { warn(line, line_warning_text(warning)); }

void ImportRun::preamble_dropped(long line)
{
    warn(line, "preamble dropped: only the first file's preamble is kept");
}

void ImportRun::warn(long line, const char* message)
{
    ++warnings_;
    char quoted[QUOTED_NAME_SIZE];
    (void)std::fprintf(messages_, "%s: %s:%ld: %s\n", PROGRAM_NAME, quote_name(name_, quoted), line, message);
}
