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
#include "text_encoding.h"

enum InputFormat { FortuneFormat, ParagraphsFormat, CollectionFormat };

// The line that separates the quotes of the fortune format.
constexpr char FORTUNE_SEPARATOR = '%';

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
    // Whether reading is to go on: a sink whose output failed stops it.
    virtual bool wants_more() const { return true; }

protected:
    QuoteSink() = default;
    QuoteSink(const QuoteSink&) = default;
    QuoteSink& operator=(const QuoteSink&) = default;
    ~QuoteSink() = default;
};

// How much of the start of a file is looked at to tell its format: the first
// block the readers read.
constexpr std::size_t FORMAT_LOOK = READ_BLOCK;

// The search for a delimiter line, one that begins with "*#*", in bytes that
// come a block at a time: how far the line in progress matches so far. It
// begins at the start of a line.
struct DelimiterSearch {
    std::size_t matched = 0;  // of the delimiter's bytes, at the start of the line
    bool ruled_out = false;   // the line in progress begins otherwise
};

// Goes on with the search through the next bytes; returns whether a
// delimiter line begins there (or began before them, and its first bytes end
// there). A line cut short by the end of the bytes goes on in the next ones.
bool finds_delimiter_line(DelimiterSearch& search, const char* bytes, std::size_t length);

// The format of a file whose first bytes are head[0..length): whole is set
// when they are the whole file. A file with a delimiter line is a
// collection, whatever "%" lines stand in it (in its preamble or its quotes);
// else one with a line that holds only "%" is a fortune file; any other is
// read as paragraphs. Of a last line cut short by the look, a "%" line
// counts only when the file ends there, and a delimiter line by its first
// bytes. A file that is not whole may yet hold a delimiter line past them.
InputFormat recognise_format(const char* head, std::size_t length, bool whole);

// The name of a format, as --from names it.
const char* format_name(InputFormat format);

// The format that name names; false, with format left alone, when none does.
bool find_format(const char* name, InputFormat& format);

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
