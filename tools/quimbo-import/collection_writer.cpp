#include "collection_writer.h"

#include <cerrno>
#include <cstring>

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
        writer.error = errno != 0 ? errno : EIO;
    }
}

void write_line(CollectionWriter& writer, const char* text, std::size_t length)
{
    keep_error(writer, std::fwrite(text, 1, length, writer.out) == length &&
                           std::fwrite(LINE_END, 1, sizeof LINE_END, writer.out) == sizeof LINE_END);
}

// A line as quimbo reads it: its CR dropped, its LF kept.
unsigned long long read_size(std::size_t length) { return length + 1; }

void write_delimiter_line(CollectionWriter& writer, const char* label)
{
    char line[DELIMITER_LINE_SIZE];
    const int length = std::snprintf(line, sizeof line, "%s %s", QUOTE_DELIMITER, label);
    write_line(writer, line, static_cast<std::size_t>(length));
    writer.quote_bytes += read_size(static_cast<std::size_t>(length));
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
    (void)std::snprintf(number, sizeof number, "%llu", writer.quotes++);
    write_delimiter_line(writer, number);
}

void write_quote_line(CollectionWriter& writer, const char* text, std::size_t length)
{
    write_line(writer, text, length);
    writer.quote_bytes += read_size(length);
}

void end_collection(CollectionWriter& writer)
{
    write_delimiter_line(writer, CLOSING_WORD);
    keep_error(writer, std::fputc(END_OF_FILE_MARK, writer.out) != EOF);
}

bool preamble_outweighs_quotes(const CollectionWriter& writer)
{
    return writer.preamble_bytes > writer.quote_bytes;
}
