// The assembly of quotes from a file's lines: each line is made to show as
// written (line_making.h), from its text converted from an 8-bit encoding
// or, in UTF-8, mended (text_mending.h), and, with an output encoding,
// written in it (encoded_quotes.h); the made lines become the file's quotes
// and, of a collection, its preamble, passed to a QuoteSink with the
// warnings and the counts of what was changed.
#pragma once

#include <cstddef>
#include <optional>

#include "encoded_quotes.h"
#include "line_making.h"
#include "quote_readers.h"
#include "text_encoding.h"
#include "text_mending.h"

// Turns made lines into quotes: a quote begins with its first line that
// shows something, and empty lines are passed on only when such a line
// follows them.
class QuoteAssembly final : public MadeLineSink {
public:
    QuoteAssembly(InputFormat format, bool keep_preamble, QuoteSink& sink, const TextEncoding* encoding,
                  const OutputEncoding* output);

    void made_line(const char* text, std::size_t length) override;

    // Only text taken as UTF-8 holds such bytes: a converted one holds none.
    void byte_not_utf8() override { ++not_utf8_; }

    void line_warning(LineWarning warning) override { sink_.line_warning(line_, warning); }

    void end_quote();

    void delimiter_line();

    void next_line();

    // A whole line, without its line end; a printable one holds printable
    // ASCII alone, which is the same in every encoding and has no byte to count.
    void whole_line(const char* bytes, std::size_t length, bool printable = false);

    void begin_long_line(const char* bytes, std::size_t length);

    void continue_long_line(const char* bytes, std::size_t length);

    void end_long_line();

    bool wants_more() const { return sink_.wants_more() && !(encoded_ && encoded_->out_of_memory()); }

    bool out_of_memory() const { return encoded_ && encoded_->out_of_memory(); }

    // The file was read to its end.
    void finish();

private:
    // A part of the line's text, ending it when at_end, to the line being
    // made: as it stands, or its nearest characters in the output encoding.
    void add_text(const char* text, std::size_t length, bool at_end);

    void begin_quote();

    void pass_quote_line(const char* text, std::size_t length);

    // The mended text of bytes[0..length) of the line, whose length it sets;
    // the line of the first mending is kept.
    const char* mend(const char* bytes, std::size_t& length, bool at_end);

    // The UTF-8 text of bytes[0..length) of the line, whose length it sets.
    const char* text_of(const char* bytes, std::size_t& length);

    void preamble_line(const char* text, std::size_t length);

    InputFormat format_;
    bool keep_preamble_;
    bool in_preamble_;
    const TextEncoding* encoding_;  // of the bytes to convert; null: UTF-8, taken as it is
    // The bytes of the made lines that are no part of a UTF-8 character, shown
    // as replacement characters: not those that became a colour code or were
    // dropped.
    unsigned long long not_utf8_ = 0;
    TextMending mending_{};
    long first_mended_line_ = 0;
    bool undefined_reported_ = false;
    bool preamble_drop_reported_ = false;
    bool quote_open_ = false;
    unsigned long long empty_lines_waiting_ = 0;
    long line_ = 1;
    QuoteSink& sink_;
    LineMaker maker_{};
    std::optional<EncodedQuotes> encoded_;  // with an output encoding
};
