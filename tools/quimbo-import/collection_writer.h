// The writer of a collection: the preamble, then each quote after its own
// delimiter line "*#* K" (K its number, from 0), then the closing "*#* end",
// all in CR LF lines, and a final 0x1A: the file that quimbo reads with its
// DOS conventions. A keeper finds quote 42 by searching for "*#* 42".
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// The preamble of a collection made from another format, in lines.
extern const char* const OWN_PREAMBLE[2];

// Lines are gathered into blocks of this many bytes, each written with one
// fwrite: a call per line and line end cost more than the line making.
constexpr std::size_t WRITE_BLOCK = 65536;

struct CollectionWriter {
    std::FILE* out;
    char block[WRITE_BLOCK];
    std::size_t block_length;
    unsigned long long quotes;  // begun so far
    // As quimbo reads them, every line end one byte: the preamble, and the
    // quotes with their delimiter lines.
    unsigned long long preamble_bytes;
    unsigned long long quote_bytes;
    int error;  // the errno of the first failed write; 0 while every write succeeds
    // The quotes written of more lines than fit a screen, as quimbo shows
    // them: how many, the number of the first, the lines of the longest.
    // Those numbered from repeats_from on repeat quotes before them (the
    // fill's), and are not counted again.
    unsigned long long quote_lines;  // of the quote being written
    unsigned long long long_quotes;
    unsigned long long first_long_quote;
    unsigned long long longest_quote;
    unsigned long long repeats_from;
};

constexpr CollectionWriter writer_to(std::FILE* out)
{
    return CollectionWriter{
        .out = out,
        .block = {},
        .block_length = 0,
        .quotes = 0,
        .preamble_bytes = 0,
        .quote_bytes = 0,
        .error = 0,
        .quote_lines = 0,
        .long_quotes = 0,
        .first_long_quote = 0,
        .longest_quote = 0,
        .repeats_from = UINT64_MAX,
    };
}

void write_preamble_line(CollectionWriter& writer, const char* text, std::size_t length);
void write_own_preamble(CollectionWriter& writer);

// Writes the delimiter line of the next quote.
void begin_quote(CollectionWriter& writer);
void write_quote_line(CollectionWriter& writer, const char* text, std::size_t length);

// Writes the closing delimiter line and the 0x1A, and passes the last block on.
void end_collection(CollectionWriter& writer);

// Passes what is gathered on to the stream, as a run that stops early does.
void flush_collection(CollectionWriter& writer);

// Whether the preamble is larger than the quotes, which quimbo-check reports:
// every run of quimbo reads the preamble.
bool preamble_outweighs_quotes(const CollectionWriter& writer);
