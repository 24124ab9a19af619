// The run of an import: the quotes of every input, in order, go straight to
// the collection or to the pick, which writes the kept ones at the end;
// warnings go to the stream of messages as "quimbo-import: FILE:LINE: message".
// The entry opens the inputs and the output; this is all the rest.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>

#include "collection_rules.h"
#include "collection_writer.h"
#include "encoded_quotes.h"
#include "line_limit.h"
#include "quote_pick.h"
#include "quote_readers.h"
#include "tool.h"

struct ImportSettings {
    bool format_given = false;  // every input is read in format; otherwise each is recognised from its start
    InputFormat format = FortuneFormat;
    bool pick = false;  // keep pick_count quotes at random, chosen by seed
    std::uint64_t pick_count = 0;
    std::uint64_t seed = 0;
    bool fill = false;                  // fewer quotes kept than quimbo draws numbers fill every draw's slot
    std::uint64_t max_lines = 0;        // keep only the quotes of at most this many made lines; 0: all
    const char* output_name = nullptr;  // the collection's file, as messages name it; null: standard output
    const TextEncoding* encoding = nullptr;  // of every input, converted to UTF-8; null: UTF-8
    bool verbose = false;  // the messages say how each input whose start told its format was read
    // The collection's, an 8-bit one (encoded_quotes.h); null: UTF-8.
    const TextEncoding* output_encoding = nullptr;
    bool for_dos = false;  // with output_encoding: for a DOS screen
};

enum InputEnd {
    InputImported,
    InputReadFailed,   // read_error says why
    OutputFailed,      // a write of the collection failed: output_error says why
    PickOutOfMemory,   // the pick could not hold a kept quote: it is spoilt
    FillOutOfMemory,   // the quotes held for the fill could not be: the run is spoilt
    LinesOutOfMemory,  // the quote held under max_lines could not be: the run is spoilt
};

// What the entry knows of an input beside its bytes.
struct InputTraits {
    bool rotated = false;  // stored rotated (ROT13): it is decoded, and the summary names it
    // A regular file, which can be read past the start that tells its format
    // and again from there: one whose start holds no delimiter line is
    // searched to its end for one, as a collection's preamble may be longer.
    bool rereadable = false;
};

class ImportRun final : public QuoteSink {
public:
    // The collection goes to out, the warnings to messages.
    ImportRun(const ImportSettings& settings, std::FILE* out, std::FILE* messages);
    ImportRun(const ImportRun&) = delete;
    ImportRun& operator=(const ImportRun&) = delete;
    ~ImportRun();

    // Reads one input to its end, or until a write fails; name is what
    // messages call it, and lives as long as the run. Unless the format was
    // given, the start of the input tells it, and verbose messages say which. The
    // first input begins the collection: with its own preamble if it is a
    // collection, else with the import's.
    InputEnd import_input(std::FILE* input, const char* name, InputTraits traits = {});

    // Writes the pick, or the fill, and the closing delimiter line, and warns
    // of a preamble larger than the quotes, of quotes past quimbo's draws and
    // of those too long for a screen. The output is then complete. With
    // no quote to write, nothing more is written, and what is gathered (the
    // preamble, as far as it fits the writer's block) is never passed on.
    void finish();

    // Why no quote is written, for "no quote to write (...)": none was read,
    // or none fits max_lines. text has room for FINDING_SIZE bytes.
    void describe_no_quote(char* text) const;

    // Writes the summary line to the messages: after files, what the inputs
    // were ("N files read, M skipped; "), the quotes read, left out by
    // max_lines and written (and how they fill the slots), and what quimbo's
    // draws make of them; then the files decoded, if any.
    void write_summary(const char* files = "") const;

    int read_error() const { return read_error_; }
    int output_error() const { return writer_.error; }
    unsigned long long quotes_read() const { return quotes_read_; }
    unsigned long long quotes_written() const { return writer_.quotes; }
    long warnings() const { return warnings_; }

    void preamble_line(const char* text, std::size_t length) override;
    void quote_begins() override;
    void quote_line(const char* text, std::size_t length) override;
    void line_warning(long line, LineWarning warning) override;
    void preamble_dropped(long line) override;
    void not_utf8(unsigned long long bytes) override;
    void text_mended(long first_line, unsigned long long mended, unsigned long long dropped) override;
    void characters_changed(const NearestTally& tally) override;
    void quotes_left_out(unsigned long long count, long first_line) override;
    void format_known(InputFormat format, bool told) override;
    bool wants_more() const override;

private:
    // A warning about the file being read, of its line when line is above 0.
    void warn_at(long line, const char* format, ...) MESSAGE_FORMAT(3);
    void warn_of_collection(const char* message, const char* advice);
    // A quote that is kept begins, and its lines: to the pick, the quotes
    // held for the fill or the collection.
    void keep_quote();
    void keep_line(const char* text, std::size_t length);
    // The quote held under max_lines ended: it is kept if it fits.
    void end_held_quote();
    InputEnd end_of_input() const;

    ImportSettings settings_;
    CollectionWriter writer_;
    QuotePick pick_;  // of --pick, or the quotes held for the fill
    bool holding_;    // quotes go to pick_, to be written at the end
    HeldQuote held_;  // under max_lines
    bool held_failed_ = false;
    unsigned long long left_out_ = 0;  // longer than max_lines
    std::optional<OutputEncoding> output_;
    unsigned long long unwritable_ = 0;  // left out as mostly '?' in the output encoding
    std::size_t filled_from_ = 0;        // the quotes that filled the slots; 0: no fill
    std::FILE* messages_;
    const char* name_ = nullptr;
    const char* first_name_ = nullptr;
    bool collection_first_ = false;  // the first input was a collection, whose preamble is kept
    int read_error_ = 0;
    unsigned long long quotes_read_ = 0;
    long warnings_ = 0;
    char decoded_[FINDING_SIZE] = "";  // the names of the files decoded, as many as fit
    bool decoded_cut_ = false;         // and the list ends in "...": no more are added
};
