#include "encoded_quotes.h"

#include "byte_names.h"
#include "colour_codes.h"
#include "text_forms.h"
#include "utf8.h"

namespace {

// The characters for DOS's screen: quimbo writes a colour code before each
// line.
constexpr std::size_t DOS_LINE_LIMIT = MADE_LINE_LIMIT - COLOUR_CODE_LENGTH;

// A part's nearest characters: as the encoding's bytes, between its C1
// controls, and as UTF-8 again.
char nearest_bytes_of_part[nearest_room(NEAREST_PART)];
char nearest_text_of_part[UTF8_PER_BYTE * nearest_room(NEAREST_PART)];

// The first C1 control in [from, end), as the line making takes one, or
// end: a character U+0080..U+009F, or a byte 0x80..0x9F that is no part of
// a character (an ISO 8859 encoding's C1 control stays such a byte); its
// bytes go in length. A lead byte that begins no character is one byte of
// its own, and the byte after it is read afresh, as the line making reads it.
const char* find_c1_control(const char* from, const char* end, std::size_t& length)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(from);
    const auto size = static_cast<std::size_t>(end - from);
    std::size_t at = 0;
    while (at < size) {
        if (bytes[at] < ASCII_END) {
            at += ascii_prefix(bytes + at, size - at);
            continue;
        }
        length = c1_control_length(bytes + at, size - at);
        if (length == 2 || (length == 1 && utf8_character_length(bytes + at, size - at) == 0)) {
            return from + at;
        }
        const std::size_t character = utf8_character_length(bytes + at, size - at);
        at += character > 0 ? character : 1;
    }
    length = 0;
    return end;
}

// Adds what some text came to, on line, or from its own first lines when
// line is 0, to tally.
void add_tally(NearestTally& tally, const NearestTally& more, long line)
{
    if (more.changed > 0 && tally.first_changed == 0) {
        tally.first_changed = line != 0 ? line : more.first_changed;
    }
    if (more.unknown > 0 && tally.first_unknown == 0) {
        tally.first_unknown = line != 0 ? line : more.first_unknown;
    }
    tally.changed += more.changed;
    tally.unknown += more.unknown;
}

// The characters of an encoded line other than blanks, its colour codes left out.
unsigned long long shown_characters(const char* bytes, std::size_t length)
{
    const auto* in = reinterpret_cast<const unsigned char*>(bytes);
    unsigned long long shown = 0;
    for (std::size_t at = 0; at < length; ++at) {
        if (begins_colour_code(in + at, length - at)) {
            ++at;
        } else if (in[at] != BLANK) {
            ++shown;
        }
    }
    return shown;
}

}  // namespace

OutputEncoding output_encoding(const TextEncoding& encoding, bool for_dos)
{
    WrapSettings wrap{};
    wrap.one_byte_a_character = true;
    if (for_dos) {
        wrap.limit = DOS_LINE_LIMIT;
        wrap.colour_codes = false;
    }
    return OutputEncoding{&encoding, nearest_encoding(encoding), wrap};
}

std::size_t nearest_cut(const char* text, std::size_t length)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    const std::size_t half = length / 2;
    for (std::size_t at = length - 1; at > half; --at) {
        if (bytes[at] < ASCII_END) {
            return at;
        }
    }
    for (std::size_t at = length - 1; at > 0; --at) {
        if (!is_utf8_continuation(bytes[at]) && read_character(bytes + at, length - at).begins_piece) {
            return at;
        }
    }
    for (std::size_t at = length - 1; at > 0; --at) {
        if (!is_utf8_continuation(bytes[at])) {
            return at;
        }
    }
    return length;
}

const char* EncodedQuotes::map(const char* text, std::size_t& length)
{
    const char* const end = text + length;
    char* utf8 = nearest_text_of_part;
    for (const char* from = text; from < end;) {
        std::size_t control_length = 0;
        const char* const control = find_c1_control(from, end, control_length);
        const auto piece = static_cast<std::size_t>(control - from);
        const NearestWritten written = write_nearest(output_.nearest, from, piece, nearest_bytes_of_part);
        utf8 += convert_to_utf8(*output_.encoding, nearest_bytes_of_part, written.length, utf8).length;
        line_.changed += written.count.changed;
        line_.unknown += written.count.unknown;
        line_not_utf8_ += written.count.not_utf8;
        not_utf8_ += written.count.not_utf8;
        if (control == end) {
            break;
        }
        std::memcpy(utf8, control, control_length);
        utf8 += control_length;
        from = control + control_length;
    }
    length = static_cast<std::size_t>(utf8 - nearest_text_of_part);
    return nearest_text_of_part;
}

void EncodedQuotes::end_line(long line, bool in_quote)
{
    add_tally(in_quote ? quote_ : file_, line_, line);
    if (in_quote) {
        quote_not_utf8_ += line_not_utf8_;
    }
    line_ = NearestTally{};
    line_not_utf8_ = 0;
}

const EncodedLine& EncodedQuotes::encode(const char* text, std::size_t length)
{
    encoded_.length = write_bytes(output_.nearest, text, length, encoded_.bytes);
    return encoded_;
}

void EncodedQuotes::begin_quote(long line)
{
    hold_new_quote(held_);
    quote_line_ = line;
    shown_ = 0;
    quote_ = NearestTally{};
    quote_not_utf8_ = 0;
}

void EncodedQuotes::hold(const char* text, std::size_t length)
{
    shown_ += shown_characters(text, length);
    if (hold_line(held_, text, length) == HoldFailed) {
        out_of_memory_ = true;
    }
}

void EncodedQuotes::end_quote()
{
    if (!held_.open) {
        return;
    }
    if (2 * (quote_.unknown + quote_not_utf8_) > shown_) {
        first_left_out_ = left_out_ == 0 ? quote_line_ : first_left_out_;
        ++left_out_;
    } else {
        sink_.quote_begins();
        for_each_kept_line(held_.quote,
                           [this](const char* text, std::size_t length) { sink_.quote_line(text, length); });
        add_tally(file_, quote_, 0);
    }
    close_held_quote(held_);
}

void EncodedQuotes::report() const
{
    if (file_.changed + file_.unknown > 0) {
        sink_.characters_changed(file_);
    }
    if (left_out_ > 0) {
        sink_.quotes_left_out(left_out_, first_left_out_);
    }
}
