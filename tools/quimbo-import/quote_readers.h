// The readers of the three input formats: each turns the lines of a file into
// quotes, every line made to show as written, and passes them on.
//
// - fortune: quotes separated by lines that hold only "%";
// - paragraphs: quotes separated by lines that show nothing;
// - collection: quimbo's own format, read with its reading rules, each line
//   taken whole: the lines before the first delimiter line are the preamble,
//   and each delimiter line begins a quote.
//
// A file's end ends its last quote. Empty quotes are skipped, and so are the
// empty lines at the start and the end of a quote.
#pragma once

#include <cstddef>
#include <cstdio>

#include "line_making.h"

enum InputFormat { FortuneFormat, ParagraphsFormat, CollectionFormat };

// The line that separates the quotes of the fortune format.
constexpr char FORTUNE_SEPARATOR = '%';

// Lines of the fortune and paragraphs formats are read a block at a time;
// a line longer than the block is made a block at a time.
constexpr std::size_t READ_BLOCK = 65536;

// Where the quotes go, line by line; line numbers are those of the file.
class QuoteSink {
public:
    virtual void preamble_line(const char* text, std::size_t length) = 0;
    virtual void quote_begins() = 0;
    virtual void quote_line(const char* text, std::size_t length) = 0;
    virtual void line_warning(long line, LineWarning warning) = 0;
    // A collection's preamble that is not kept held text, from this line on.
    virtual void preamble_dropped(long line) = 0;

protected:
    QuoteSink() = default;
    QuoteSink(const QuoteSink&) = default;
    QuoteSink& operator=(const QuoteSink&) = default;
    ~QuoteSink() = default;
};

// Reads file to its end and passes its quotes to sink; of a collection, the
// preamble too when keep_preamble is set. A rotated file of the fortune or
// paragraphs format is decoded (ROT13) as it is read. Returns false on a read
// failure.
bool read_quotes(std::FILE* file, InputFormat format, bool keep_preamble, QuoteSink& sink,
                 bool rotated = false);
