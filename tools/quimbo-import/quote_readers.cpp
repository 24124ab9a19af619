#include "quote_readers.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <optional>
#include <utility>

#include "byte_names.h"
#include "encoded_quotes.h"
#include "failure_reason.h"
#include "fortune_index.h"
#include "quote_file.h"
#include "text_mending.h"
#include "text_reader.h"
#include "tool.h"

namespace {

static_assert(READ_BLOCK <= MENDING_PART, "the mending takes a part of a line a block long at once");

// The UTF-8 of a part of a line converted from an 8-bit encoding: a part is
// at most a block long.
char converted_text[UTF8_PER_BYTE * READ_BLOCK];

// The byte in the middle of a delimiter line's "*#*".
constexpr char DELIMITER_MIDDLE = QUOTE_DELIMITER[1];

// The first byte that is byte in [from, end), or null.
const char* find_byte(const char* from, const char* end, char byte)
{
    return static_cast<const char*>(std::memchr(from, byte, static_cast<std::size_t>(end - from)));
}

// The names of the formats, in the order of InputFormat.
constexpr const char* FORMAT_NAMES[] = {"fortune", "paragraphs", "collection"};

// Whether line[0..length), its line end taken off, is a fortune separator.
bool is_separator_line(const char* line, std::size_t length)
{
    return length == 1 && line[0] == FORTUNE_SEPARATOR;
}

// Turns made lines into quotes: a quote begins with its first line that
// shows something, and empty lines are passed on only when such a line
// follows them.
class QuoteAssembly final : public MadeLineSink {
public:
    QuoteAssembly(InputFormat format, bool keep_preamble, QuoteSink& sink, const TextEncoding* encoding,
                  const OutputEncoding* output)
        : format_(format),
          keep_preamble_(keep_preamble),
          in_preamble_(format == CollectionFormat),
          encoding_(encoding != nullptr && converts(*encoding) ? encoding : nullptr),
          sink_(sink)
    {
        maker_.reads_colour_codes = format == CollectionFormat;
        if (output != nullptr) {
            encoded_.emplace(*output, sink);
            maker_.wrap_settings = output->wrap;
        }
    }

    void made_line(const char* text, std::size_t length) override
    {
        if (encoded_) {
            const EncodedLine& encoded = encoded_->encode(text, length);
            text = encoded.bytes;
            length = encoded.length;
        }
        if (in_preamble_) {
            preamble_line(text, length);
        } else if (length == 0) {
            if (format_ == ParagraphsFormat) {
                end_quote();
            } else if (quote_open_) {
                ++empty_lines_waiting_;
            }
        } else {
            if (!quote_open_) {
                begin_quote();
                quote_open_ = true;
            }
            for (; empty_lines_waiting_ > 0; --empty_lines_waiting_) {
                pass_quote_line("", 0);
            }
            pass_quote_line(text, length);
        }
    }

    // Only text taken as UTF-8 holds such bytes: a converted one holds none.
    void byte_not_utf8() override { ++not_utf8_; }

    void line_warning(LineWarning warning) override { sink_.line_warning(line_, warning); }

    void end_quote()
    {
        if (quote_open_ && encoded_) {
            encoded_->end_quote();
        }
        start_quote(maker_);
        quote_open_ = false;
        empty_lines_waiting_ = 0;
    }

    void delimiter_line()
    {
        in_preamble_ = false;
        end_quote();
    }

    void next_line()
    {
        if (encoded_) {
            encoded_->end_line(line_, quote_open_);
        }
        ++line_;
        undefined_reported_ = false;
    }

    // A whole line, without its line end; a printable one holds printable
    // ASCII alone, which is the same in every encoding and has no byte to count.
    void whole_line(const char* bytes, std::size_t length, bool printable = false)
    {
        if (format_ == FortuneFormat && is_separator_line(bytes, length)) {
            end_quote();
        } else if (printable) {
            make_printable_line(maker_, *this, bytes, length);
        } else {
            const char* text = encoding_ != nullptr ? text_of(bytes, length) : mend(bytes, length, true);
            if (!encoded_) {
                make_line(maker_, *this, text, length);
            } else if (length <= NEAREST_PART) {
                // Its nearest characters come whole, and the quick ways apply.
                encoded_->write_part(text, length, true, [this](const char* nearest, std::size_t written) {
                    make_line(maker_, *this, nearest, written);
                });
            } else {
                start_line(maker_, *this);
                add_text(text, length, true);
                finish_line(maker_);
            }
        }
    }

    void begin_long_line(const char* bytes, std::size_t length)
    {
        start_line(maker_, *this);
        continue_long_line(bytes, length);
    }

    void continue_long_line(const char* bytes, std::size_t length)
    {
        const char* text = text_of(bytes, length);
        add_text(text, length, false);
    }

    void end_long_line()
    {
        std::size_t length = 0;
        const char* rest = encoding_ == nullptr ? mend(nullptr, length, true) : "";
        add_text(rest, length, true);
        finish_line(maker_);
    }

    bool wants_more() const { return sink_.wants_more() && !(encoded_ && encoded_->out_of_memory()); }

    bool out_of_memory() const { return encoded_ && encoded_->out_of_memory(); }

    // The file was read to its end.
    void finish()
    {
        if (encoded_) {
            // A last line without its line end, and the quote it ends.
            encoded_->end_line(line_, quote_open_);
            end_quote();
            not_utf8_ += encoded_->not_utf8();
        }
        if (encoding_ == nullptr) {
            if (not_utf8_ > 0) {
                sink_.not_utf8(not_utf8_);
            }
            if (mending_.mended + mending_.dropped > 0) {
                sink_.text_mended(first_mended_line_, mending_.mended, mending_.dropped);
            }
        }
        if (encoded_) {
            encoded_->report();
        }
    }

private:
    // A part of the line's text, ending it when at_end, to the line being
    // made: as it stands, or its nearest characters in the output encoding.
    void add_text(const char* text, std::size_t length, bool at_end)
    {
        if (!encoded_) {
            add_to_line(maker_, text, length);
            return;
        }
        encoded_->write_part(text, length, at_end, [this](const char* nearest, std::size_t written) {
            add_to_line(maker_, nearest, written);
        });
    }

    void begin_quote()
    {
        if (encoded_) {
            encoded_->begin_quote(line_);
        } else {
            sink_.quote_begins();
        }
    }

    void pass_quote_line(const char* text, std::size_t length)
    {
        if (encoded_) {
            (void)encoded_->hold(text, length);
        } else {
            sink_.quote_line(text, length);
        }
    }

    // The mended text of bytes[0..length) of the line, whose length it sets;
    // the line of the first mending is kept.
    const char* mend(const char* bytes, std::size_t& length, bool at_end)
    {
        const bool mended_before = mending_.mended + mending_.dropped > 0;
        const char* text = mend_text(mending_, bytes, length, at_end);
        if (!mended_before && mending_.mended + mending_.dropped > 0) {
            first_mended_line_ = line_;
        }
        return text;
    }

    // The UTF-8 text of bytes[0..length) of the line, whose length it sets.
    const char* text_of(const char* bytes, std::size_t& length)
    {
        if (encoding_ == nullptr) {
            return mend(bytes, length, false);
        }
        const Conversion conversion = convert_to_utf8(*encoding_, bytes, length, converted_text);
        if (conversion.undefined > 0 && !undefined_reported_) {
            sink_.line_warning(line_, UndefinedByteReplaced);
            undefined_reported_ = true;
        }
        length = conversion.length;
        return converted_text;
    }

    void preamble_line(const char* text, std::size_t length)
    {
        if (keep_preamble_) {
            sink_.preamble_line(text, length);
        } else if (length > 0 && !preamble_drop_reported_) {
            sink_.preamble_dropped(line_);
            preamble_drop_reported_ = true;
        }
    }

    InputFormat format_;
    bool keep_preamble_;
    bool in_preamble_;
    const TextEncoding* encoding_;  // of the bytes to convert; null: UTF-8, taken as it is
    // The bytes of the made lines that are no part of a UTF-8 character, shown
    // as replacement characters: not those that became a colour code or were
    // dropped.
    unsigned long long not_utf8_ = 0;
    TextMending mending_{};
    long first_mended_line_ = 0;
    bool undefined_reported_ = false;
    bool preamble_drop_reported_ = false;
    bool quote_open_ = false;
    unsigned long long empty_lines_waiting_ = 0;
    long line_ = 1;
    QuoteSink& sink_;
    LineMaker maker_{};
    std::optional<EncodedQuotes> encoded_;  // with an output encoding
};

// A line's end: by_lf when an LF ends it, whose CR LF loses its CR; begun
// when part of the line was passed on already.
void end_line(QuoteAssembly& assembly, const char* bytes, std::size_t length, bool begun, bool by_lf)
{
    if (by_lf && length > 0 && bytes[length - 1] == CARRIAGE_RETURN) {
        --length;
    }
    if (begun) {
        assembly.continue_long_line(bytes, length);
        assembly.end_long_line();
    } else {
        assembly.whole_line(bytes, length);
    }
    assembly.next_line();
}

// The fortune and paragraphs formats: LF or CR LF lines, bytes as they stand.
// The head is the first block; a rotated file is decoded as it is read.
int read_lines(std::FILE* file, const char* head, std::size_t head_length, QuoteAssembly& assembly,
               bool rotated)
{
    char block[READ_BLOCK];
    std::memcpy(block, head, head_length);
    std::size_t kept = 0;     // bytes of the line in progress, moved to the block's start
    bool line_begun = false;  // part of the line in progress was passed on
    std::size_t unread_head = head_length;
    while (assembly.wants_more()) {
        const std::size_t count = unread_head > 0 ? std::exchange(unread_head, 0)
                                                  : read_block(file, block + kept, sizeof block - kept);
        if (rotated) {
            decode_rot13(block + kept, count);
        }
        if (count == 0) {
            if (std::ferror(file) != 0) {
                return last_failure_reason();
            }
            if (kept > 0 || line_begun) {
                end_line(assembly, block, kept, line_begun, false);
            }
            return 0;
        }
        const char* at = block;
        const char* const end = block + kept + count;
        for (;;) {
            // Most lines are printable ASCII to their LF: found and known as such in one look.
            const auto left = static_cast<std::size_t>(end - at);
            const std::size_t printable =
                line_begun ? 0 : printable_ascii_prefix(reinterpret_cast<const unsigned char*>(at), left);
            if (printable < left && at[printable] == '\n') {
                assembly.whole_line(at, printable, true);
                assembly.next_line();
                at += printable + 1;
                continue;
            }
            const void* lf = std::memchr(at + printable, '\n', left - printable);
            if (lf == nullptr) {
                break;
            }
            end_line(assembly, at, static_cast<std::size_t>(static_cast<const char*>(lf) - at), line_begun,
                     true);
            line_begun = false;
            at = static_cast<const char*>(lf) + 1;
        }
        kept = static_cast<std::size_t>(end - at);
        if (kept == sizeof block) {
            // A line longer than the block goes on in parts; a CR at the end
            // waits, as it may be the CR of a CR LF.
            const std::size_t passed = kept - (block[kept - 1] == CARRIAGE_RETURN ? 1 : 0);
            if (line_begun) {
                assembly.continue_long_line(block, passed);
            } else {
                assembly.begin_long_line(block, passed);
            }
            line_begun = true;
            at += passed;
            kept -= passed;
        }
        std::memmove(block, at, kept);
    }
    return 0;
}

// The collection format, read with quimbo's reading rules: every CR is
// dropped, a 0x1A ends the file. A delimiter line is tested at the start of
// a line only, as its writer wrote it, and its text is not kept. A rotated
// file is decoded a chunk at a time: the rules' bytes are no letters.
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
        at_line_start = ends_line;
    }
    if (!at_line_start && !in_delimiter_line && !stream.failed) {
        assembly.end_long_line();
    }
    return stream.failed ? stream.error : 0;
}

}  // namespace

bool finds_delimiter_line(DelimiterSearch& search, const char* bytes, std::size_t length)
{
    std::size_t at = 0;
    for (; !search.ruled_out && at < length; ++at) {
        if (bytes[at] != QUOTE_DELIMITER[search.matched]) {
            search.ruled_out = true;
            break;
        }
        if (++search.matched == QUOTE_DELIMITER_LENGTH) {
            return true;
        }
    }
    if (at == length) {
        return false;
    }
    // Past the line in progress a delimiter line begins after an LF: its
    // '#', a byte rare in text, is looked for, not every line's start.
    const char* const end = bytes + length;
    for (const char* hash = bytes + at; (hash = find_byte(hash, end, DELIMITER_MIDDLE)) != nullptr; ++hash) {
        const auto offset = static_cast<std::size_t>(hash - bytes);
        if (offset >= at + 2 && offset + 1 < length && bytes[offset - 2] == '\n' &&
            bytes[offset - 1] == QUOTE_DELIMITER[0] &&
            bytes[offset + 1] == QUOTE_DELIMITER[QUOTE_DELIMITER_LENGTH - 1]) {
            return true;
        }
    }
    // The line in progress is ruled out by now; one begun too near the end
    // to tell goes on in the next bytes.
    for (std::size_t from = std::max(at, length - std::min(length, QUOTE_DELIMITER_LENGTH)); from < length;
         ++from) {
        if (bytes[from] == '\n') {
            search = DelimiterSearch{};
        } else if (!search.ruled_out) {
            search.ruled_out = bytes[from] != QUOTE_DELIMITER[search.matched];
            search.matched += search.ruled_out ? 0 : 1;
        }
    }
    return false;
}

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

const char* format_name(InputFormat format) { return FORMAT_NAMES[format]; }

bool find_format(const char* name, InputFormat& format)
{
    for (std::size_t known = 0; known < std::size(FORMAT_NAMES); ++known) {
        if (std::strcmp(name, FORMAT_NAMES[known]) == 0) {
            format = static_cast<InputFormat>(known);
            return true;
        }
    }
    return false;
}

int read_quotes(std::FILE* file, const char* head, std::size_t head_length, InputFormat format,
                bool keep_preamble, QuoteSink& sink, bool rotated, const TextEncoding* encoding,
                const OutputEncoding* output)
{
    // Each file has an assembly of its own: its end ends its last quote.
    QuoteAssembly assembly(format, keep_preamble, sink, encoding, output);
    const int error = format == CollectionFormat ? read_collection(file, head, head_length, assembly, rotated)
                                                 : read_lines(file, head, head_length, assembly, rotated);
    if (error == 0 && assembly.wants_more()) {
        assembly.finish();
    }
    return error == 0 && assembly.out_of_memory() ? ENOMEM : error;
}
