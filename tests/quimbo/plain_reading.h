// The reading rules and the scan spelled out one byte at a time, as plainly
// as they can be said: the yardstick that the fast reader and the scan must
// match on any input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "quote_file.h"

// The chunks of bytes under the reading rules: every CR dropped, a 0x1A ends
// the input, a chunk ends after its LF or after 80 characters.
class PlainReader {
public:
    PlainReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    // The next chunk, false when there is none left.
    bool next_chunk(std::string& chunk);

    std::size_t position() const { return position_; }  // bytes read so far
    bool mark_met() const { return mark_met_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
    bool mark_met_ = false;
};

// Everything the reading rules give for quote k of an input.
struct PlainScan {
    std::vector<std::string> lines;  // the text of each quote line, without its colour code
    ScanEnd end = NotFound;
    std::size_t consumed = 0;  // bytes read up to the end of the closing delimiter line
    bool mark_met = false;
};

PlainScan plain_scan(const std::uint8_t* data, std::size_t size, int k);

// The bytes a scan writes for it: each line behind its colour code, and the
// closing sequence when a delimiter line closes the quote.
std::string plain_output(const PlainScan& scan);

// The delimiter lines of the whole input.
long plain_delimiters(const std::uint8_t* data, std::size_t size);

// Bytes as a C string literal would spell them, for a failing input.
std::string escaped(const std::string& bytes);
