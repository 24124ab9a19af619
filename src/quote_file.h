// The quote collection file and the scan that finds and writes one quote.
//
// The file is plain text: a preamble that is never shown, then quotes, each
// one after a delimiter line, a line that begins with "*#*". Quote k is the
// text after the (k+1)-th delimiter line, up to the next one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform_io.h"

// The collection is looked for in the current directory.
constexpr char QUOTE_FILE_NAME[] = "QUIMBO.TXT";

// The size of a read, its terminating NUL included: a chunk holds at most 80
// characters, so a longer line is read, tested and shown in pieces.
constexpr std::size_t LINE_CHUNK_LIMIT = 81;

constexpr char QUOTE_DELIMITER[] = "*#*";
constexpr std::size_t QUOTE_DELIMITER_LENGTH = sizeof QUOTE_DELIMITER - 1;

// Every piece of a run's output begins with a colour code: the byte 0x03 and
// one ASCII digit, which selects the colour of the text that follows on a
// display that honours such codes. They are written as plain bytes.
constexpr char COLOUR_CODE_MARK = '\x03';
constexpr char TITLE_COLOUR = '1';
constexpr char QUOTE_LINE_COLOUR = '2';
constexpr char CREDIT_COLOUR = '3';
constexpr char CLOSING_COLOUR = '0';  // ends the quote, before its two line ends

// Writes the colour code of the digit to out.
void write_colour_code(TextOutput* out, char digit);

enum ScanState { Seeking, Showing };

enum ScanEnd {
    Closed,    // a delimiter line ended the quote: lines and closing sequence written
    Unclosed,  // the file ended inside the quote: its lines written, no closing sequence
    NotFound,  // the file ended before the quote: nothing written
};

struct ScanResult {
    ScanEnd end;
    bool read_failed;
    int read_error;  // why the read failed (see read_failure), or 0
};

// Whether a chunk of the given length is a delimiter line. Whatever follows
// the delimiter in the chunk does not matter; a NUL among its first three
// characters makes it no delimiter line.
bool is_delimiter_line(const char* chunk, std::size_t length);

// Reads file from its start and writes quote k (k >= 0) to out while it reads:
// each line behind colour code 2, then, when a delimiter line closes the
// quote, the closing sequence. Reads no further than that delimiter line and
// leaves the file open.
ScanResult show_quote(TextFile* file, std::int16_t k, TextOutput* out);
