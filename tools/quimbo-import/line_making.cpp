#include "line_making.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "byte_names.h"
#include "colour_codes.h"
#include "line_character.h"
#include "quote_file.h"
#include "utf8.h"

namespace {

// What a line holds, as far as the quick ways need to know.
struct LineShape {
    bool plain;  // printable ASCII, blanks, tabs and valid UTF-8 characters alone
    bool has_tabs;
    bool has_words;  // something but blanks and no-break spaces
    bool ascii;      // of a plain line: no UTF-8 character in it
};

// Whether bytes[0..length), printable ASCII, hold a byte other than a blank.
bool has_non_blank(const unsigned char* bytes, std::size_t length)
{
    return std::any_of(bytes, bytes + length, [](unsigned char byte) { return byte != BLANK; });
}

LineShape shape_of(const char* text, std::size_t length)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    LineShape shape{true, false, false, true};
    std::uint32_t code_point = 0;
    std::size_t at = 0;
    while (at < length) {
        // Most lines are printable ASCII, or runs of it between other characters.
        if (const std::size_t run = printable_ascii_prefix(bytes + at, length - at); run > 0) {
            shape.has_words = shape.has_words || has_non_blank(bytes + at, run);
            at += run;
        } else if (bytes[at] == TAB) {
            shape.has_tabs = true;
            ++at;
        } else if (const std::size_t character = plain_character(bytes + at, length - at, code_point);
                   character > 0) {
            shape.has_words = shape.has_words || !is_no_break_space(bytes + at, character);
            shape.ascii = false;
            at += character;
        } else {
            shape.plain = false;
            return shape;
        }
    }
    return shape;
}

// A plain ASCII line with tabs, expanded: every byte takes a column. Returns
// the length with the blanks at its end gone, or 0 when it does not fit in
// limit, at most MADE_LINE_LIMIT.
std::size_t expand_ascii_tabs(const char* text, std::size_t length, std::size_t limit, char* line)
{
    std::size_t column = 0;
    for (std::size_t at = 0; at < length; ++at) {
        const bool tab = static_cast<unsigned char>(text[at]) == TAB;
        const std::size_t next = tab ? next_tab_stop(column) : column + 1;
        if (next > limit) {
            return 0;
        }
        if (tab) {
            std::memset(line + column, BLANK, next - column);
        } else {
            line[column] = text[at];
        }
        column = next;
    }
    while (column > 0 && static_cast<unsigned char>(line[column - 1]) == BLANK) {
        --column;
    }
    return column;
}

// A short line that shows as it stands, or as its tabs expanded, is passed
// on so: most lines are such. A printable line, known to hold printable
// ASCII alone, has its shape without a look. Returns whether the line was.
bool pass_line_as_it_stands(const LineMaker& maker, MadeLineSink& sink, const char* bytes, std::size_t end,
                            bool printable)
{
    const WrapSettings& settings = maker.wrap_settings;
    const bool default_colour =
        maker.reads_colour_codes || colour_digit(maker.reader.colour) == QUOTE_LINE_COLOUR;
    if (taken_by(settings, bytes, end) > settings.limit || !default_colour) {
        return false;
    }
    // Its trailing blanks gone, a printable line that holds a byte holds a word.
    const LineShape shape = printable ? LineShape{true, false, end > 0, true} : shape_of(bytes, end);
    if (shape.plain && !shape.has_tabs && (shape.has_words || end == 0) && !is_delimiter_line(bytes, end)) {
        pass_made_line(sink, bytes, end, false);
        return true;
    }
    if (shape.plain && shape.has_tabs && shape.ascii && shape.has_words) {
        char expanded[MADE_LINE_LIMIT];
        const std::size_t made = expand_ascii_tabs(bytes, end, settings.limit, expanded);
        if (made > 0 && !is_delimiter_line(expanded, made)) {
            pass_made_line(sink, expanded, made, false);
            return true;
        }
    }
    return false;
}

// Printable ASCII and valid UTF-8 characters that come with nothing begun
// are characters as they stand, taken a whole one at a time, or, when the
// line passes through, put on the wrap at once. Returns the bytes taken.
std::size_t write_plain_run(LineMaker& maker, const unsigned char* bytes, std::size_t length)
{
    const char colour = colour_digit(maker.reader.colour);
    if (maker.line.passes_through) {
        std::size_t columns = 0;
        const std::size_t taken = wrap_plain_text(maker.wrap, bytes, length, colour, columns);
        count_passed_columns(maker.line, columns);
        return taken;
    }
    std::size_t at = 0;
    std::uint32_t code_point = 0;
    for (std::size_t character = 0; at < length; at += character) {
        character = plain_character(bytes + at, length - at, code_point);
        if (character == 0) {
            break;
        }
        write_character(maker.line, character_of(bytes + at, character, code_point, colour));
    }
    return at;
}

void begin_line(LineMaker& maker, MadeLineSink& sink, bool passes_through)
{
    maker.output = LineOutput{&sink, 0};
    maker.byte_alone_above_ascii = false;
    start_wrap(maker.wrap, maker.output, maker.wrap_settings);
    start_terminal_line(maker.line, maker.wrap, passes_through);
    start_reading(maker.reader, maker.line, maker.output, maker.reads_colour_codes);
}

// make_line, of a line known to hold printable ASCII alone or not.
bool make_line_known(LineMaker& maker, MadeLineSink& sink, const char* bytes, std::size_t length,
                     bool printable)
{
    std::size_t end = length;
    while (end > 0 && static_cast<unsigned char>(bytes[end - 1]) == BLANK) {
        --end;
    }
    // A line that passes as it stands holds valid characters alone.
    maker.byte_alone_above_ascii = false;
    if (pass_line_as_it_stands(maker, sink, bytes, end, printable)) {
        return true;
    }
    // With no backspace in the line nothing is written over: each character goes to the wrap at once.
    begin_line(maker, sink, std::memchr(bytes, BACKSPACE, length) == nullptr);
    add_to_line(maker, bytes, length);
    finish_line(maker);
    return !maker.byte_alone_above_ascii;
}

}  // namespace

void start_quote(LineMaker& maker) { maker.reader.colour = DEFAULT_TERMINAL_COLOUR; }

void start_line(LineMaker& maker, MadeLineSink& sink) { begin_line(maker, sink, false); }

void add_to_line(LineMaker& maker, const char* bytes, std::size_t length)
{
    const auto* in = reinterpret_cast<const unsigned char*>(bytes);
    std::size_t at = 0;
    while (at < length) {
        if (nothing_begun(maker.reader)) {
            at += write_plain_run(maker, in + at, length - at);
            if (at == length) {
                break;
            }
            if (in[at] == ESCAPE) {
                if (const std::size_t taken = read_whole_control(maker.reader, in + at, length - at);
                    taken > 0) {
                    at += taken;
                    continue;
                }
            }
        }
        maker.byte_alone_above_ascii = maker.byte_alone_above_ascii || in[at] >= ASCII_END;
        read_byte(maker.reader, in[at++]);
    }
}

void finish_line(LineMaker& maker)
{
    finish_reading(maker.reader);
    finish_terminal_line(maker.line);
    finish_wrap(maker.wrap);
}

bool make_line(LineMaker& maker, MadeLineSink& sink, const char* bytes, std::size_t length)
{
    return make_line_known(maker, sink, bytes, length, false);
}

void make_printable_line(LineMaker& maker, MadeLineSink& sink, const char* bytes, std::size_t length)
{
    (void)make_line_known(maker, sink, bytes, length, true);
}
