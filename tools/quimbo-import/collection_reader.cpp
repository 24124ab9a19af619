/*
 * Sorts a collection's lines into delimiter lines, whole lines and lines longer than a chunk, and
 * hands each to the assembly as it is read. Two flags carry the state of an unfinished line from
 * one chunk to the next.
 */
#include "collection_reader.h"

#include "fortune_index.h"
#include "quote_file.h"
#include "text_reader.h"

int read_collection(std::FILE* file, const char* head, std::size_t head_length, QuoteAssembly& assembly,
                    bool rotated)
{
    TextStream stream{file};
    stream.head = head;
    stream.head_left = head_length;
    char chunk[LINE_CHUNK_LIMIT];
    bool at_line_start = true;
    bool in_delimiter_line = false;
    std::size_t length = 0;
    while (assembly.wants_more() && (length = read_text_chunk(stream, chunk, sizeof chunk)) > 0) {
        if (rotated) {
            decode_rot13(chunk, length);
        }
        const bool ends_line = chunk[length - 1] == '\n';
        const std::size_t text_length = ends_line ? length - 1 : length;
        if (at_line_start) {
            in_delimiter_line = is_delimiter_line(chunk, length);
            if (in_delimiter_line) {
                assembly.delimiter_line();
            } else if (ends_line) {
                assembly.whole_line(chunk, text_length);
            } else {
                assembly.begin_long_line(chunk, text_length);
            }
        } else if (!in_delimiter_line) {
            assembly.continue_long_line(chunk, text_length);
            if (ends_line) {
                assembly.end_long_line();
            }
        }
        if (ends_line) {
            assembly.next_line();
        }
        // After a chunk without an LF the next one continues the same line, so a "*#*" in the
        // middle of a long line begins no quote.
        at_line_start = ends_line;
    }
    // A last line without an LF came in through begin_long_line, however short, and is closed
    // here; after a read failure it stays open.
    if (!at_line_start && !in_delimiter_line && !stream.failed) {
        assembly.end_long_line();
    }
    return stream.failed ? stream.error : 0;
}
