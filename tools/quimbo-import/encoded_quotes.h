// The quotes of a file written in an 8-bit encoding (--output-encoding,
// --for-dos). The text of each line takes the characters the encoding has,
// each the nearest of its own (nearest_bytes.h), before the line is made;
// each made line is then written as the encoding's bytes; and each quote is
// held until it ends, so that one more than half of whose characters other
// than blanks became '?' (Chinese in CP437) is left out, not written as
// question marks.
//
// The conversion to the encoding's bytes comes last, at the made line: the
// line making reads UTF-8, and its breaks, clusters and widths are Unicode's,
// so the nearest characters go to it as UTF-8 again, and its wrap counts
// each as the one byte it becomes (wrap.h). The mapping comes first, so that
// the wrap places what is written: "..." for an ellipsis takes three.
//
// A C1 control passes the mapping as it is: the line making drops it, or
// takes U+009B as a colour, as in a collection in UTF-8. Counted, with the
// line of the first of each, are the characters written as others or as
// nothing and those written as '?' in the quotes kept (and in lines outside
// any quote); the bytes that are no part of a UTF-8 character, each a '?',
// apart; and the quotes left out, with the line where the first began.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "line_limit.h"
#include "nearest_bytes.h"
#include "quote_readers.h"
#include "wrap.h"

// The most bytes of text mapped at once: a longer line is mapped in parts,
// each cut where nothing composes across the cut.
constexpr std::size_t NEAREST_PART = 4096;

// The collection's encoding, as the import writes in it.
struct OutputEncoding {
    const TextEncoding* encoding;  // an 8-bit one
    NearestEncoding nearest;
    WrapSettings wrap;  // one byte a character; for a DOS screen no colour code, 77 a line
};

// Of an encoding that converts; for_dos: for a DOS screen.
OutputEncoding output_encoding(const TextEncoding& encoding, bool for_dos);

// The bytes of a made line, encoded: as many as its characters.
struct EncodedLine {
    char bytes[PIECE_ROOM];
    std::size_t length;
};

class EncodedQuotes {
public:
    EncodedQuotes(const OutputEncoding& output, QuoteSink& sink) : output_(output), sink_(sink) {}
    EncodedQuotes(const EncodedQuotes&) = delete;
    EncodedQuotes& operator=(const EncodedQuotes&) = delete;
    ~EncodedQuotes() { release_held_quote(held_); }

    // The next part of a line's UTF-8 text; its nearest characters go to
    // take(text, length) in pieces, of which a part of at most NEAREST_PART
    // bytes that ends the line gives one. Unless at_end, the part's end,
    // which may compose with what follows, waits for the next part.
    template <typename Take>
    void write_part(const char* text, std::size_t length, bool at_end, Take take);

    // The line ends: what its characters came to counts for the quote being
    // read, if in_quote, else for the file; line is its number.
    void end_line(long line, bool in_quote);

    // A made line, as the encoding's bytes.
    const EncodedLine& encode(const char* text, std::size_t length);

    // A quote begins on line; its lines, encoded, are held.
    void begin_quote(long line);
    // False when memory ran out: the file cannot be read on.
    bool hold(const char* text, std::size_t length);
    // The quote ends: passed on to the sink, or left out.
    void end_quote();
    bool out_of_memory() const { return out_of_memory_; }

    // At the file's end: the warnings of what was changed and left out go
    // to the sink. The bytes that were no part of a UTF-8 character are the
    // caller's to report.
    void report() const;
    unsigned long long not_utf8() const { return not_utf8_; }

private:
    // Maps text[0..length), which nothing after it composes with; returns
    // the UTF-8 of its nearest characters and sets length to its length.
    const char* map(const char* text, std::size_t& length);

    const OutputEncoding& output_;
    QuoteSink& sink_;
    char pending_[NEAREST_PART]{};  // of the line, waiting for what may compose with it
    std::size_t pending_length_ = 0;
    NearestTally line_{};  // of the line being read
    NearestTally quote_{};
    NearestTally file_{};  // of the quotes kept and the lines outside any quote
    // Bytes that were no part of a UTF-8 character: of the line, the quote and the file.
    unsigned long long line_not_utf8_ = 0;
    unsigned long long quote_not_utf8_ = 0;
    unsigned long long not_utf8_ = 0;
    EncodedLine encoded_{};
    HeldQuote held_ = start_holding(UINT64_MAX);
    long quote_line_ = 0;
    unsigned long long shown_ = 0;  // characters of the quote held, but blanks
    unsigned long long left_out_ = 0;
    long first_left_out_ = 0;
    bool out_of_memory_ = false;
};

// Where text[0..length) (length at least 1) may be cut, past its first
// byte, so that what write_nearest writes of the two parts is what it
// writes of the whole: before an ASCII byte in its second half, with which
// nothing before it composes; else before the last character that begins a
// piece of composing (text_forms.h); else, in a run of marks alone, before
// any character; else at its end.
std::size_t nearest_cut(const char* text, std::size_t length);

template <typename Take>
void EncodedQuotes::write_part(const char* text, std::size_t length, bool at_end, Take take)
{
    for (;;) {
        const std::size_t added = std::min(length, sizeof pending_ - pending_length_);
        if (added > 0) {
            std::memcpy(pending_ + pending_length_, text, added);
            pending_length_ += added;
            text += added;
            length -= added;
        }
        const bool last = at_end && length == 0;
        if (!last && pending_length_ < sizeof pending_) {
            return;
        }
        const std::size_t cut = last ? pending_length_ : nearest_cut(pending_, pending_length_);
        std::size_t mapped = cut;
        const char* nearest = map(pending_, mapped);
        take(nearest, mapped);
        pending_length_ -= cut;
        std::memmove(pending_, pending_ + cut, pending_length_);
        if (last) {
            return;
        }
    }
}
