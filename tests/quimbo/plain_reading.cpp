/*
 * Splits a byte buffer into chunks one byte at a time and looks for quotes among them. plain_scan
 * and plain_delimiters each start a PlainReader of their own and pull chunks until it gives none;
 * plain_scan also stops at the delimiter that closes its quote. Its PlainScan then goes to
 * plain_output, which builds the bytes to expect from a real scan. escaped stands apart and only
 * makes bytes readable.
 */
#include "plain_reading.h"

#include <cstdio>

namespace {

// The limit counts the NUL that ends a chunk in a char buffer, so the characters are one fewer.
constexpr std::size_t MOST_CHUNK_CHARACTERS = LINE_CHUNK_LIMIT - 1;

// A chunk's text ends at its first NUL.
std::string text_of(const std::string& chunk) { return chunk.substr(0, chunk.find('\0')); }

// The text is cut at a NUL before the comparison, so "*#\0*" compares as "*#" and is no delimiter.
// A text shorter than three characters cannot match either.
bool is_plain_delimiter(const std::string& chunk) { return text_of(chunk).compare(0, 3, "*#*") == 0; }

}  // namespace

bool PlainReader::next_chunk(std::string& chunk)
{
    chunk.clear();
    while (position_ < size_ && chunk.size() < MOST_CHUNK_CHARACTERS) {
        const auto byte = static_cast<char>(data_[position_]);
        if (byte == '\x1A') {
            mark_met_ = true;
            // Moving the end back to the mark makes later calls stop at once, and position_ stays
            // on the mark without counting it.
            size_ = position_;
            break;
        }
        ++position_;
        // A dropped CR counts as read but takes no room in the chunk: 79 letters, CR and LF give
        // one chunk of 80 characters.
        if (byte == '\r') {
            continue;
        }
        chunk.push_back(byte);
        if (byte == '\n') {
            break;
        }
    }
    // An empty line still holds its LF, so an empty chunk means the input is used up, even when
    // CRs were read on the way.
    return !chunk.empty();
}

PlainScan plain_scan(const std::uint8_t* data, std::size_t size, int k)
{
    PlainScan scan;
    PlainReader reader(data, size);
    std::string chunk;
    bool showing = false;
    int passed = 0;
    while (reader.next_chunk(chunk)) {
        const bool delimiter = is_plain_delimiter(chunk);
        if (showing && delimiter) {
            scan.end = Closed;
            scan.consumed = reader.position();
            break;
        }
        if (showing) {
            scan.lines.push_back(text_of(chunk));
        } else if (delimiter && passed++ == k) {
            // passed goes up only on delimiters, as the && skips it for other chunks. With k = 1
            // the first delimiter compares 0 and the second compares 1, which opens the quote.
            showing = true;
        }
    }
    if (scan.end != Closed) {
        // The chunks ran out: the quote was either open or never reached.
        scan.end = showing ? Unclosed : NotFound;
    }
    scan.mark_met = reader.mark_met();
    return scan;
}

std::string plain_output(const PlainScan& scan)
{
    std::string output;
    for (const std::string& line : scan.lines) {
        // The literal is split because a hex escape takes every hex digit after it: "\x032" would
        // be read as one escape.
        output +=
            "\x03"
            "2" +
            line;
    }
    if (scan.end == Closed) {
        output +=
            "\x03"
            "0\n\n";
    }
    return output;
}

long plain_delimiters(const std::uint8_t* data, std::size_t size)
{
    PlainReader reader(data, size);
    std::string chunk;
    long delimiters = 0;
    while (reader.next_chunk(chunk)) {
        delimiters += is_plain_delimiter(chunk) ? 1 : 0;
    }
    return delimiters;
}

std::string escaped(const std::string& bytes)
{
    std::string text;
    for (const char c : bytes) {
        // As a plain char a high byte may be negative, and the comparisons below would then take
        // it for a control byte.
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\n') {
            text += "\\n";
        } else if (byte == '\r') {
            text += "\\r";
        } else if (byte == '\\' || byte == '"') {
            text += {'\\', c};
        } else if (byte < 0x20 || byte >= 0x7F) {
            // The longest result is six characters and a NUL, as in \xE9"". The closing and
            // reopening quotes keep a following digit or letter such as B out of the escape.
            char hex[8];
            (void)std::snprintf(hex, sizeof hex, "\\x%02X\"\"", byte);
            text += hex;
        } else {
            text += c;
        }
    }
    return "\"" + text + "\"";
}
