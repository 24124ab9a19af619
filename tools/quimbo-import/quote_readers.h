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
#include <optional>

#include "line_making.h"
#include "text_encoding.h"

enum InputFormat { FortuneFormat, ParagraphsFormat, CollectionFormat };

// The names of the formats, as --from takes them and the messages name them,
// in the order of InputFormat.
constexpr const char* FORMAT_NAMES[] = {"fortune", "paragraphs", "collection"};

// The line that separates the quotes of the fortune format.
constexpr char FORTUNE_SEPARATOR = '%';

// Whether line[0..length), its line end taken off, is a fortune separator.
inline bool is_separator_line(const char* line, std::size_t length)
{
    return length == 1 && line[0] == FORTUNE_SEPARATOR;
}

// Lines of the fortune and paragraphs formats are read a block at a time;
// a line longer than the block is made a block at a time.
constexpr std::size_t READ_BLOCK = 65536;

// What the characters of a file written in an 8-bit encoding came to
// (encoded_quotes.h), and the line of the first of each.
struct NearestTally {
    unsigned long long changed = 0;  // written as other characters or as nothing
    unsigned long long unknown = 0;  // written as '?'
    long first_changed = 0;          // 0: none
    long first_unknown = 0;

    bool operator==(const NearestTally& other) const = default;
};

// Where the quotes go, line by line; line numbers are those of the file.
class QuoteSink {
public:
    virtual void preamble_line(const char* text, std::size_t length) = 0;
    virtual void quote_begins() = 0;
    virtual void quote_line(const char* text, std::size_t length) = 0;
    virtual void line_warning(long line, LineWarning warning) = 0;
    // A collection's preamble that is not kept held text, from this line on.
    virtual void preamble_dropped(long line) = 0;
    // A file read as UTF-8 held bytes that are no part of a UTF-8 character.
    virtual void not_utf8(unsigned long long bytes) = 0;
    // A file read as UTF-8 held text mis-encoded with C1 controls
    // (text_mending.h), the first on this line: mended characters were
    // written in its place, and C1 controls dropped.
    virtual void text_mended(long first_line, unsigned long long mended, unsigned long long dropped) = 0;
    // A file written in an 8-bit encoding held characters that the encoding
    // lacks, in the quotes kept: written as their nearest or as nothing, and
    // as '?'.
    virtual void characters_changed(const NearestTally& tally) = 0;
    // It held quotes more than half of whose characters other than blanks
    // would be '?': they were left out, the first from first_line on.
    virtual void quotes_left_out(unsigned long long count, long first_line) = 0;
    // The format the file is read in, before any of its lines: told when
    // its start told it, not given.
    virtual void format_known(InputFormat /*format*/, bool /*told*/) {}
    // Whether reading is to go on: a sink whose output failed stops it.
    virtual bool wants_more() const { return true; }

protected:
    QuoteSink() = default;
    QuoteSink(const QuoteSink&) = default;
    QuoteSink& operator=(const QuoteSink&) = default;
    ~QuoteSink() = default;
};

// The name of a format, as --from names it.
const char* format_name(InputFormat format);

struct OutputEncoding;

// Reads file to its end, after head[0..head_length), the bytes already read
// from it, and passes its quotes to sink; of a collection, the preamble too
// when keep_preamble is set. A rotated file, of any format, is decoded
// (ROT13) as it is read; then the bytes of each line are converted from an
// 8-bit encoding to UTF-8, or, with none (or UTF-8), its text mis-encoded
// with C1 controls is mended (text_mending.h) and the bytes that are no part
// of a UTF-8 character are counted for the sink. With an output encoding the
// lines are written in it (encoded_quotes.h). Stops early when the sink
// wants no more. Returns the errno of a read failure, or 0; ENOMEM when a
// quote could not be held to be written in the output encoding.
int read_quotes(std::FILE* file, const char* head, std::size_t head_length, InputFormat format,
                bool keep_preamble, QuoteSink& sink, bool rotated = false,
                const TextEncoding* encoding = nullptr, const OutputEncoding* output = nullptr);

// How a file is read.
struct QuoteReading {
    std::optional<InputFormat> format = std::nullopt;  // given; none: the file's start tells it
    // A file that can be read again past its start: one whose start holds no
    // delimiter line is searched to its end for one (format_recognition.h).
    bool rereadable = false;
    bool keep_preamble = false;  // of a collection
    bool rotated = false;
    const TextEncoding* encoding = nullptr;  // of the bytes; null: UTF-8
    const OutputEncoding* output = nullptr;  // of the quotes; null: UTF-8
};

// Reads file to its end, as read_quotes does, in the format given or the one
// its start tells, which the sink learns first. Returns the errno of a read
// failure, or 0; ENOMEM when a quote could not be held to be written in the
// output encoding.
int read_input_quotes(std::FILE* file, const QuoteReading& reading, QuoteSink& sink);
