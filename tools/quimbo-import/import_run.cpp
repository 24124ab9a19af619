/*
 * Takes the quotes of each input through the QuoteSink callbacks and brings them to the
 * collection, either as they come or by way of pick_, which is written at the end. import_input
 * hands this object to read_input_quotes; a quote then passes through quote_begins and quote_line,
 * is held first when max_lines is set, and goes on through keep_quote and keep_line, which choose
 * between pick_ and writer_. Failures stay recorded in the members, where wants_more and
 * end_of_input look for them. finish belongs after the last input, and write_summary after finish,
 * since it reports what was written and how the slots were filled.
 */
#include "import_run.h"

#include <cstring>

#include "collection_rules.h"
#include "failure_reason.h"
#include "quote_draw.h"
#include "quote_fill.h"
#include "tool.h"

namespace {

constexpr unsigned long long DRAWS = DRAWABLE_QUOTES;
// The encodings a file of quotes is most often in when it is not UTF-8.
constexpr char ENCODING_EXAMPLES[] = "latin1, cp1252, cp437, ...";

// What quimbo's draws make of a collection of the given quotes.
void describe_draws(char* text, unsigned long long quotes)
{
    // Draws count from 0, so 10 quotes answer draws 0 to 9 and the empty ones run from 10 to DRAWS
    // - 1. A collection one quote short leaves a single empty draw, which needs a wording without
    // a range.
    if (quotes >= DRAWS) {
        (void)std::snprintf(text, FINDING_SIZE, "every draw of quimbo shows a quote");
    } else if (quotes + 1 == DRAWS) {
        (void)std::snprintf(text, FINDING_SIZE, "quimbo's draw %llu shows nothing", quotes);
    } else {
        (void)std::snprintf(text, FINDING_SIZE, "quimbo's draws %llu to %llu show nothing", quotes,
                            DRAWS - 1);
    }
}

// Adds name to the list of the files decoded while it fits with room left
// for a last ", ..."; the first name that does not fit ends the list there,
// and none is added after it.
void note_decoded(char* list, bool& cut, const char* name)
{
    static constexpr char SEPARATOR[] = ", ";
    static constexpr char MORE[] = "...";
    if (cut) {
        return;
    }
    const std::size_t used = std::strlen(list);
    const char* separator = used == 0 ? "" : SEPARATOR;
    // sizeof MORE counts its NUL, so after any name that fits there is still room for the
    // separator, the dots and the end of the string.
    constexpr std::size_t room = FINDING_SIZE - (sizeof SEPARATOR - 1) - sizeof MORE;
    // The call that sets cut also writes the dots in place of its name. A first name too long for
    // the list leaves just "...".
    cut = used + std::strlen(separator) + std::strlen(name) > room;
    (void)std::snprintf(list + used, FINDING_SIZE - used, "%s%s", separator, cut ? MORE : name);
}

}  // namespace

ImportRun::ImportRun(const ImportSettings& settings, std::FILE* out, std::FILE* messages)
    : settings_(settings),
      writer_(writer_to(out)),
      // The fill alone holds the quotes as they come, as many as there are slots.
      pick_(start_pick(settings.pick ? settings.pick_count : FILLED_SLOTS, settings.seed)),
      holding_(settings.pick || settings.fill),
      held_(start_holding(settings.max_lines)),
      messages_(messages)
{
    // output_ stays empty when the encoding named needs no conversion, so code that asks whether
    // the text is converted tests output_, not the setting.
    if (settings.output_encoding != nullptr && converts(*settings.output_encoding)) {
        output_.emplace(output_encoding(*settings.output_encoding, settings.for_dos));
    }
}

ImportRun::~ImportRun()
{
    // keep_quote may have released the pick already, so release_pick has to bear a second call.
    release_pick(pick_);
    release_held_quote(held_);
}

InputEnd ImportRun::import_input(std::FILE* input, const char* name, InputTraits traits)
{
    if (traits.rotated) {
        char quoted[QUOTED_NAME_SIZE];
        note_decoded(decoded_, decoded_cut_, quote_name(name, quoted));
    }
    // Set before the reading starts, because the warnings sent back during it take the file's name
    // from here.
    name_ = name;
    // first_name_ is still null only until format_known has run for some input, so keep_preamble
    // holds for the first input and no later one.
    const QuoteReading reading{
        .format = settings_.format_given ? std::optional(settings_.format) : std::nullopt,
        .rereadable = traits.rereadable,
        .keep_preamble = first_name_ == nullptr,
        .rotated = traits.rotated,
        .encoding = settings_.encoding,
        .output = output_ ? &*output_ : nullptr,
    };
    read_error_ = read_input_quotes(input, reading, *this);
    // The end of a file ends its last quote.
    end_held_quote();
    // Asked only after the last held quote has been passed on, as keeping that quote can itself
    // fail to write or run out of memory.
    const InputEnd end = end_of_input();
    if (end != InputImported) {
        // The run ends here: what it wrote reaches its output, as it would with no block gathered.
        flush_collection(writer_);
    }
    return end;
}

void ImportRun::format_known(InputFormat format, bool told)
{
    if (told && settings_.verbose) {
        note(messages_, about_name(name_), "read as --from=%s", format_name(format));
    }
    // Done once a run, for the first input that reports its format. A collection sends its own
    // preamble through preamble_line; for any other format the import's must be written here,
    // ahead of the first quote.
    if (first_name_ == nullptr) {
        first_name_ = name_;
        collection_first_ = format == CollectionFormat;
        if (!collection_first_) {
            write_own_preamble(writer_);
        }
    }
}

// The order of the tests decides which failure is reported when there are several: a failed read
// hides a failed write, and both hide a lack of memory. pick_ serves --pick and the fill alike, so
// the settings tell which of them ran out.
InputEnd ImportRun::end_of_input() const
{
    if (read_error_ != 0) {
        return InputReadFailed;
    }
    if (writer_.error != 0) {
        return OutputFailed;
    }
    if (held_failed_) {
        return LinesOutOfMemory;
    }
    if (pick_.out_of_memory) {
        return settings_.pick ? PickOutOfMemory : FillOutOfMemory;
    }
    return InputImported;
}

// read_error_ is not asked, since it is set only when the reading has already returned.
bool ImportRun::wants_more() const { return writer_.error == 0 && !pick_.out_of_memory && !held_failed_; }

void ImportRun::finish()
{
    // No input has reported a format, so nothing has begun the collection yet.
    if (first_name_ == nullptr) {
        write_own_preamble(writer_);
    }
    // With no quote kept there is nothing to repeat, and with every slot taken there is nothing to
    // fill; both cases go to write_picked. When keep_quote has given up holding, neither branch
    // runs, as the quotes are written already.
    if (holding_ && settings_.fill && pick_.kept_count > 0 && pick_.kept_count < FILLED_SLOTS) {
        filled_from_ = pick_.kept_count;
        // Must be set before write_filled, which writes through this same writer.
        writer_.repeats_from = filled_from_;
        write_filled(pick_, writer_);
    } else if (holding_) {
        write_picked(pick_, writer_);
    }
    if (writer_.quotes == 0) {
        return;
    }
    end_collection(writer_);
    // Of a collection not written, nothing is worth a warning.
    if (writer_.error != 0) {
        return;
    }
    if (collection_first_ && preamble_outweighs_quotes(writer_)) {
        char finding[FINDING_SIZE];
        describe_large_preamble(finding, writer_.preamble_bytes, writer_.quote_bytes);
        // name_ still points at the last input, while the preamble is that of the first, so the
        // warning has to be turned back to that file.
        name_ = first_name_;
        warn_at(1, "%s", finding);
    }
    if (writer_.quotes > DRAWS) {
        char finding[FINDING_SIZE];
        describe_undrawn_quotes(finding, writer_.quotes);
        char advice[FINDING_SIZE];
        (void)std::snprintf(advice, sizeof advice, "--pick %llu keeps a random %llu", DRAWS, DRAWS);
        warn_of_collection(finding, advice);
    }
    if (writer_.long_quotes > 0) {
        char finding[FINDING_SIZE];
        describe_long_quotes(finding, writer_.long_quotes, writer_.first_long_quote, writer_.longest_quote);
        char advice[FINDING_SIZE];
        (void)std::snprintf(advice, sizeof advice, "--max-lines %llu leaves %s out", LINES_THAT_FIT_A_SCREEN,
                            writer_.long_quotes == 1 ? "it" : "them");
        warn_of_collection(finding, advice);
    }
}

void ImportRun::describe_no_quote(char* text) const
{
    // quotes_read_ also includes the quotes refused for the output encoding, which quotes_left_out
    // adds to it, so 0 means that the inputs held none at all.
    if (quotes_read_ == 0) {
        (void)std::snprintf(text, FINDING_SIZE, "none read");
        return;
    }
    const char* const all = quotes_read_ == 1 ? "the" : "all";
    // output_encoding can be followed here: unwritable_ grows only in quotes_left_out, which
    // itself uses that setting.
    if (unwritable_ == quotes_read_) {
        (void)std::snprintf(text, FINDING_SIZE, "%s %llu read would be mostly '?' in %s", all, quotes_read_,
                            settings_.output_encoding->name);
        return;
    }
    const auto limit = static_cast<unsigned long long>(settings_.max_lines);
    // Holds only when no quote was written: whatever was not refused for its characters must then
    // have been over the line limit. With 5 read and 2 unwritable, 3 were too long, and the text
    // says "the rest have"; with 4 unwritable it says "the rest has".
    const unsigned long long long_ones = quotes_read_ - unwritable_;
    // Half the size of text, to leave room for the rest of the sentence that is put after it.
    char read[FINDING_SIZE / 2];
    if (unwritable_ > 0) {
        (void)std::snprintf(read, sizeof read,
                            "of the %llu read, %llu would be mostly '?' in %s and the rest", quotes_read_,
                            unwritable_, settings_.output_encoding->name);
    } else {
        (void)std::snprintf(read, sizeof read, "%s %llu read", all, quotes_read_);
    }
    (void)std::snprintf(text, FINDING_SIZE, "%s %s more than %llu line%s, --max-lines", read,
                        long_ones == 1 ? "has" : "have", limit, limit == 1 ? "" : "s");
}

void ImportRun::write_summary(const char* files) const
{
    char draws[FINDING_SIZE];
    describe_draws(draws, writer_.quotes);
    char left_out[FINDING_SIZE] = "";
    // Shown whenever a limit is set, even if it left out 0 quotes; the count of unwritable quotes
    // below appears only when there are some.
    if (settings_.max_lines > 0) {
        const auto limit = static_cast<unsigned long long>(settings_.max_lines);
        (void)std::snprintf(left_out, sizeof left_out, ", %llu of more than %llu line%s left out", left_out_,
                            limit, limit == 1 ? "" : "s");
    }
    char fill[FINDING_SIZE] = "";
    if (filled_from_ > 0) {
        char slots[FINDING_SIZE / 2];
        describe_fill(slots, sizeof slots, filled_from_);
        (void)std::snprintf(fill, sizeof fill, " (%s)", slots);
    }
    char unwritable[FINDING_SIZE] = "";
    if (unwritable_ > 0) {
        (void)std::snprintf(unwritable, sizeof unwritable, ", %llu left out as mostly '?' in %s", unwritable_,
                            settings_.output_encoding->name);
    }
    // Each optional part brings its own leading comma or blank, so an empty one leaves no gap: "12
    // quotes read, 2 of more than 5 lines left out, 10 written; ...".
    note(messages_, ABOUT_THE_RUN, "%s%llu quote%s read%s%s, %llu written%s; %s", files, quotes_read_,
         quotes_read_ == 1 ? "" : "s", unwritable, left_out, writer_.quotes, fill, draws);
    if (decoded_[0] != '\0') {
        note(messages_, about("decoded from ROT13"), "%s", decoded_);
    }
}

void ImportRun::preamble_line(const char* text, std::size_t length)
{
    // Goes to the writer even while quotes are being held, so the preamble stands before them in
    // the output.
    write_preamble_line(writer_, text, length);
}

void ImportRun::quote_begins()
{
    ++quotes_read_;
    if (settings_.max_lines > 0) {
        // No callback marks the end of a quote: the next one beginning ends it, and import_input
        // does so for the last of a file.
        end_held_quote();
        hold_new_quote(held_);
    } else {
        keep_quote();
    }
}

void ImportRun::quote_line(const char* text, std::size_t length)
{
    if (settings_.max_lines == 0) {
        keep_line(text, length);
        return;
    }
    // left_out_ grows with every QuoteLeftOut, so hold_line has to return that once for a quote
    // and LineDropped for its further lines.
    switch (hold_line(held_, text, length)) {
        case LineHeld:
        case LineDropped:
            break;
        case QuoteLeftOut:
            ++left_out_;
            break;
        case HoldFailed:
            // Only recorded here, as the callback returns nothing; wants_more is false from now on
            // and end_of_input reports it.
            held_failed_ = true;
            break;
    }
}

// Also called with nothing held: before the first quote, and at the end of every input even
// without a limit. held_quote_fits must be false then, or an empty quote would be kept.
void ImportRun::end_held_quote()
{
    if (held_quote_fits(held_)) {
        keep_quote();
        for_each_kept_line(held_.quote,
                           [this](const char* text, std::size_t length) { keep_line(text, length); });
    }
    close_held_quote(held_);
}

void ImportRun::keep_quote()
{
    // Tested before the new quote is offered, so the change comes with quote FILLED_SLOTS + 1.
    // Exactly FILLED_SLOTS quotes stay held until finish. The pick has that many places, so none
    // has been dropped by then.
    if (holding_ && !settings_.pick && pick_.read == FILLED_SLOTS) {
        // More quotes than slots leave none to fill: those held go out as
        // they came, and the rest follow them.
        write_picked(pick_, writer_);
        release_pick(pick_);
        // Cleared before the test below, so that the quote now beginning goes to the writer,
        // behind those just written, and finish does not write the pick again.
        holding_ = false;
    }
    if (holding_) {
        offer_quote(pick_);
    } else {
        begin_quote(writer_);
    }
}

void ImportRun::keep_line(const char* text, std::size_t length)
{
    // holding_ changes only in keep_quote, between quotes, so all the lines of a quote follow its
    // beginning to the same place.
    if (holding_) {
        add_line_to_pick(pick_, text, length);
    } else {
        write_quote_line(writer_, text, length);
    }
}

void ImportRun::line_warning(long line, LineWarning warning)
{
    warn_at(line, "%s", line_warning_text(warning));
}

void ImportRun::not_utf8(unsigned long long bytes)
{
    warn_at(0, "%llu byte%s not UTF-8, %s: --encoding=NAME reads a file of another encoding (%s)", bytes,
            bytes == 1 ? " is" : "s are", output_ ? "written as '?'" : "shown as replacement characters",
            ENCODING_EXAMPLES);
}

void ImportRun::characters_changed(const NearestTally& tally)
{
    const char* const encoding = settings_.output_encoding->name;
    char changed[FINDING_SIZE / 2] = "";
    if (tally.changed > 0) {
        (void)std::snprintf(changed, sizeof changed,
                            "%llu character%s that %s lacks changed to the nearest it has, the first on "
                            "this line",
                            tally.changed, tally.changed == 1 ? "" : "s", encoding);
    }
    char unknown[FINDING_SIZE / 2] = "";
    if (tally.unknown > 0 && tally.changed > 0) {
        (void)std::snprintf(unknown, sizeof unknown,
                            "; %llu with no nearest written as '?', the first on line %ld", tally.unknown,
                            tally.first_unknown);
    } else if (tally.unknown > 0) {
        (void)std::snprintf(
            unknown, sizeof unknown,
            "%llu character%s that %s lacks with no nearest written as '?', the first on this "
            "line",
            tally.unknown, tally.unknown == 1 ? "" : "s", encoding);
    }
    warn_at(tally.changed > 0 ? tally.first_changed : tally.first_unknown, "%s%s", changed, unknown);
}

void ImportRun::quotes_left_out(unsigned long long count, long first_line)
{
    // Counted as read here because quote_begins counts only the quotes that reach it. A quote
    // reported through both would be counted twice in the summary.
    quotes_read_ += count;
    unwritable_ += count;
    warn_at(
        first_line,
        "%llu quote%s left out: more than half of %s characters but blanks would be '?' in %s, %s on this "
        "line",
        count, count == 1 ? "" : "s", count == 1 ? "its" : "each one's", settings_.output_encoding->name,
        count == 1 ? "beginning" : "the first beginning");
}

void ImportRun::text_mended(long first_line, unsigned long long mended, unsigned long long dropped)
{
    warn_at(first_line,
            "%llu character%s of mis-encoded text mended, %llu C1 control%s dropped, the first on this line",
            mended, mended == 1 ? "" : "s", dropped, dropped == 1 ? "" : "s");
}

void ImportRun::preamble_dropped(long line)
{
    warn_at(line, "preamble dropped: only the first file's preamble is kept");
}

// A warning about the collection written, as a whole, with what to do of it.
void ImportRun::warn_of_collection(const char* message, const char* advice)
{
    ++warnings_;
    // Names the output rather than name_, as the finding concerns the quotes of all the inputs
    // together.
    const Subject output =
        settings_.output_name != nullptr ? about_name(settings_.output_name) : about(STANDARD_OUTPUT_SUBJECT);
    warn(messages_, output, "%s (%s)", message, advice);
}

// NOLINTNEXTLINE(cert-dcl50-cpp): variadic for the check of the format.
void ImportRun::warn_at(long line, const char* format, ...)
{
    // Counts the warnings of this run alone: notes are left out, and so are the index warnings of
    // is_stored_rotated. The file named is the one in name_, so a caller outside a reading has to
    // set that first, as finish does.
    ++warnings_;
    std::va_list arguments;
    va_start(arguments, format);
    warn_with(messages_, about_name(name_, line), format, arguments);
    va_end(arguments);
}
