#include "format_recognition.h"

#include <cstring>

#include "byte_names.h"
#include "delimiter_search.h"
#include "failure_reason.h"
#include "text_reader.h"
#include "tool.h"

namespace {

// Whether the rest of a file, after its head, the bytes already read from it,
// holds a delimiter line; the file is then read on from where the head ended.
// A file that cannot be put back there is not searched. Returns the errno of
// a failed read, or 0.
int search_past_the_head(std::FILE* input, const char* head, std::size_t head_length, bool& found)
{
    found = false;
    std::fpos_t after_head{};
    if (std::fgetpos(input, &after_head) != 0) {
        return 0;
    }
    DelimiterSearch search;
    (void)finds_delimiter_line(search, head, head_length);
    char block[READ_BLOCK];
    std::size_t count = 0;
    while (!found && (count = read_block(input, block, sizeof block)) > 0) {
        found = finds_delimiter_line(search, block, count);
    }
    if (std::ferror(input) != 0 || std::fsetpos(input, &after_head) != 0) {
        return last_failure_reason();
    }
    return 0;
}

}  // namespace

InputFormat recognise_format(const char* head, std::size_t length, bool whole)
{
    DelimiterSearch search;
    if (finds_delimiter_line(search, head, length)) {
        return CollectionFormat;
    }
    for (const char* line = head; line < head + length;) {
        const auto* lf =
            static_cast<const char*>(std::memchr(line, '\n', static_cast<std::size_t>(head + length - line)));
        if (lf == nullptr && !whole) {
            break;
        }
        const char* end = lf != nullptr ? lf : head + length;
        const std::size_t text =
            static_cast<std::size_t>(end - line) - (end > line && end[-1] == CARRIAGE_RETURN ? 1 : 0);
        if (is_separator_line(line, text)) {
            return FortuneFormat;
        }
        line = end + 1;
    }
    return ParagraphsFormat;
}

int tell_format(std::FILE* file, bool rereadable, char* head, std::size_t& head_length, InputFormat& format)
{
    head_length = read_block(file, head, FORMAT_LOOK);
    if (std::ferror(file) != 0) {
        return last_failure_reason();
    }
    const bool whole = head_length < FORMAT_LOOK;
    format = recognise_format(head, head_length, whole);
    if (format != CollectionFormat && !whole && rereadable) {
        bool found = false;
        if (const int error = search_past_the_head(file, head, head_length, found)) {
            return error;
        }
        format = found ? CollectionFormat : format;
    }
    return 0;
}
