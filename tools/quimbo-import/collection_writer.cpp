/*
 * Gathers lines into a block that goes out when the next bytes would not fit, and keeps the sizes
 * and line counts beside it. The order of calls is preamble lines, begin_quote before the lines of
 * each quote, then end_collection once. A failed write stops none of these calls; its errno waits
 * in the writer for the caller.
 */
#include "collection_writer.h"

#include <algorithm>
#include <cstring>

#include "collection_rules.h"
#include "failure_reason.h"
#include "quote_file.h"
#include "text_reader.h"

namespace {

constexpr char LINE_END[] = {CARRIAGE_RETURN, '\n'};
constexpr char CLOSING_WORD[] = "end";
constexpr std::size_t DELIMITER_LINE_SIZE = 32;

// The first failed write is kept with its errno, for the run to stop at.
void keep_error(CollectionWriter& writer, bool written)
{
    if (!written && writer.error == 0) {
        writer.error = last_failure_reason();
    }
}

void write_through(CollectionWriter& writer, const char* bytes, std::size_t length)
{
    keep_error(writer, std::fwrite(bytes, 1, length, writer.out) == length);
}

// The bytes of a line, which is far shorter than a block.
void gather(CollectionWriter& writer, const char* bytes, std::size_t length)
{
    // A line may be split between two blocks, but length must be at most WRITE_BLOCK: one flush
    // has to make room for it.
    if (writer.block_length + length > sizeof writer.block) {
        flush_collection(writer);
    }
    std::memcpy(writer.block + writer.block_length, bytes, length);
    writer.block_length += length;
}

void write_line(CollectionWriter& writer, const char* text, std::size_t length)
{
    gather(writer, text, length);
    gather(writer, LINE_END, sizeof LINE_END);
}

// The digits of number, as "%llu" writes them, without a call to the
// formatting of printf for each quote.
std::size_t decimal(char* text, unsigned long long number)
{
    char reversed[DELIMITER_LINE_SIZE];
    std::size_t count = 0;
    // The body runs once even for 0, which gives "0"; 42 is gathered as '2', '4' and turned round
    // below. No terminating null is written.
    do {
        reversed[count++] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number > 0);
    for (std::size_t i = 0; i < count; ++i) {
        text[i] = reversed[count - 1 - i];
    }
    return count;
}

// A line as quimbo reads it: its CR dropped, its LF kept.
unsigned long long read_size(std::size_t length) { return length + 1; }

// "*#* " and the label.
void write_delimiter_line(CollectionWriter& writer, const char* label, std::size_t label_length)
{
    // The mark and the blank take 4 of the 32 bytes and leave 28 for the label; a 64-bit number
    // needs at most 20.
    char line[DELIMITER_LINE_SIZE];
    constexpr std::size_t mark = sizeof QUOTE_DELIMITER - 1;
    std::memcpy(line, QUOTE_DELIMITER, mark);
    line[mark] = ' ';
    std::memcpy(line + mark + 1, label, label_length);
    const std::size_t length = mark + 1 + label_length;
    write_line(writer, line, length);
    writer.quote_bytes += read_size(length);
}

}  // namespace

const char* const OWN_PREAMBLE[2] = {
    "A quote collection made by quimbo-import. quimbo never shows these lines:",
    "quote K is the lines after the line \"*#* K\", up to the next such line.",
};

void write_preamble_line(CollectionWriter& writer, const char* text, std::size_t length)
{
    write_line(writer, text, length);
    writer.preamble_bytes += read_size(length);
}

void write_own_preamble(CollectionWriter& writer)
{
    for (const char* line : OWN_PREAMBLE) {
        write_preamble_line(writer, line, std::strlen(line));
    }
}

void begin_quote(CollectionWriter& writer)
{
    char number[DELIMITER_LINE_SIZE];
    // The number is taken before the count goes up, so the quote being written is quotes - 1 from
    // here on.
    const std::size_t digits = decimal(number, writer.quotes++);
    write_delimiter_line(writer, number, digits);
    writer.quote_lines = 0;
}

void write_quote_line(CollectionWriter& writer, const char* text, std::size_t length)
{
    write_line(writer, text, length);
    writer.quote_bytes += read_size(length);
    const unsigned long long quote = writer.quotes - 1;
    // Testing for equality counts a long quote once, at its first line too many, and not again at
    // the lines after it.
    if (++writer.quote_lines == LINES_THAT_FIT_A_SCREEN + 1 && quote < writer.repeats_from) {
        writer.first_long_quote = writer.long_quotes++ == 0 ? quote : writer.first_long_quote;
    }
    writer.longest_quote = std::max(writer.longest_quote, writer.quote_lines);
}

void end_collection(CollectionWriter& writer)
{
    // The closing line adds to quote_bytes like the other delimiter lines, but leaves the count of
    // quotes alone.
    write_delimiter_line(writer, CLOSING_WORD, sizeof CLOSING_WORD - 1);
    const char mark = END_OF_FILE_MARK;
    gather(writer, &mark, 1);
    flush_collection(writer);
}

void flush_collection(CollectionWriter& writer)
{
    if (writer.block_length > 0) {
        write_through(writer, writer.block, writer.block_length);
        // Emptied even when the write failed, so that later lines still find room in the block.
        writer.block_length = 0;
    }
}

bool preamble_outweighs_quotes(const CollectionWriter& writer)
{
    return writer.preamble_bytes > writer.quote_bytes;
}
