/*
 * Finds one quote in a single pass and writes it as it reads, holding one chunk at a time.
 * Delimiter lines drive the scan: they are counted while Seeking, the right one switches to
 * Showing, and the next ends it. The result tells the caller how far it came.
 */
#include "quote_file.h"

#include <cstring>

#include "text_reader.h"

namespace {

constexpr char CLOSING_SEQUENCE[] = {COLOUR_CODE_MARK, CLOSING_COLOUR, '\n', '\n'};

// A chunk's text ends at its first NUL.
void write_quote_line(TextOutput* out, const char* chunk, std::size_t length)
{
    const void* nul = std::memchr(chunk, '\0', length);
    const std::size_t text_length =
        nul == nullptr ? length : static_cast<std::size_t>(static_cast<const char*>(nul) - chunk);
    // Each chunk gets its own code, so a line of 100 characters goes out as two coloured pieces.
    write_colour_code(out, QUOTE_LINE_COLOUR);
    write_bytes(out, chunk, text_length);
}

}  // namespace

void write_colour_code(TextOutput* out, char digit)
{
    const char code[] = {COLOUR_CODE_MARK, digit};
    write_bytes(out, code, sizeof code);
}

bool is_delimiter_line(const char* chunk, std::size_t length)
{
    return length >= QUOTE_DELIMITER_LENGTH &&
           std::memcmp(chunk, QUOTE_DELIMITER, QUOTE_DELIMITER_LENGTH) == 0;
}

ScanResult show_quote(TextFile* file, std::int16_t k, TextOutput* out)
{
    char chunk[LINE_CHUNK_LIMIT];
    TextStream stream{file, false, false};
    ScanState state = Seeking;
    std::int16_t delimiters_passed = 0;
    for (;;) {
        const std::size_t length = read_text_chunk(stream, chunk, sizeof chunk);
        if (length == 0) {
            // A read failure ends here too: lines already written stay written, so Unclosed may
            // come with read_failed set.
            return {state == Showing ? Unclosed : NotFound, stream.failed, stream.error};
        }
        const bool delimiter = is_delimiter_line(chunk, length);
        if (state == Showing) {
            if (delimiter) {
                write_bytes(out, CLOSING_SEQUENCE, sizeof CLOSING_SEQUENCE);
                return {Closed, false, 0};
            }
            write_quote_line(out, chunk, length);
        } else if (delimiter) {
            // The count stops at k, so a file of any size cannot overflow it.
            if (delimiters_passed == k) {
                // With k = 0 the first delimiter line leads here, with k = 2 the third.
                state = Showing;
            } else if (delimiters_passed < k) {
                ++delimiters_passed;
            }
        }
    }
}
