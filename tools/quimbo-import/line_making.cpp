#include "line_making.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "byte_names.h"
#include "terminal_controls.h"
#include "utf8_decoding.h"

namespace {

// ---- The bytes ----

void write_byte(LineMaker& maker, unsigned char byte)
{
    write_character(maker.line, character_of_byte(byte, colour_digit(maker.colour)));
}

// Bytes to read again, in order: those held after a control that ended, or
// after the lead byte of a UTF-8 character cut short, each read as if it came
// anew. Bytes only move between the held control, the character begun and
// these, so they never outgrow them.
struct Replay {
    unsigned char bytes[CONTROL_HELD + 1 + UTF8_MOST_BYTES + 1];
    std::size_t at;
    std::size_t end;
};

// Puts bytes back before those left to read.
void put_back(Replay& replay, const unsigned char* bytes, std::size_t length)
{
    std::memmove(replay.bytes + length, replay.bytes + replay.at, replay.end - replay.at);
    std::memcpy(replay.bytes, bytes, length);
    replay.end = length + replay.end - replay.at;
    replay.at = 0;
}

// A UTF-8 character cut short is no character: its lead byte is text alone,
// and each byte after it is read again on its own.
void break_partial(LineMaker& maker, Replay& replay)
{
    const std::size_t length = maker.partial_length;
    maker.partial_length = 0;
    write_byte(maker, maker.partial[0]);
    put_back(replay, maker.partial + 1, length - 1);
}

void complete_partial(LineMaker& maker)
{
    const std::uint32_t code_point = utf8_code_point(maker.partial, maker.partial_length);
    write_character(maker.line, character_of(maker.partial, maker.partial_length, code_point,
                                             colour_digit(maker.colour)));
    maker.partial_length = 0;
}

// Whether byte goes on the UTF-8 character begun.
bool continues_partial(const LineMaker& maker, unsigned char byte)
{
    return fits_utf8_shape(utf8_shape(maker.partial[0]), maker.partial_length, byte);
}

// A whole control: a colour sequence sets the colour, any other goes with
// one warning of its kind a line.
void take_control(LineMaker& maker, const unsigned char* bytes, const TerminalControl& control, bool cut)
{
    switch (control.kind) {
        case ControlSequence:
            if (cut || !apply_colour_sequence(maker.colour, bytes, control.length)) {
                warn_once(maker.output, ControlSequenceDropped);
            }
            break;
        case ControlString:
        case EscapeSequence:
            warn_once(maker.output, ControlSequenceDropped);
            break;
        case NoControl:  // begun by a control byte: never so
        case C0Control:
        case C1Control:
            warn_once(maker.output, ControlByteDropped);
            break;
    }
}

// Ends the control held at its recognised length; the bytes held after it
// are read again.
void end_control(LineMaker& maker, const TerminalControl& control, Replay& replay)
{
    take_control(maker, maker.control, control, maker.control_cut);
    put_back(replay, maker.control + control.length, maker.control_length - control.length);
    maker.control_length = 0;
    maker.control_cut = false;
}

// Whether the byte that ends the control is the start of a UTF-8 character
// still cut short, which the recogniser takes whole once it is complete.
bool ends_at_a_cut_character(const LineMaker& maker, const TerminalControl& control)
{
    const std::size_t last = control.length - 1;
    return is_cut_utf8(maker.control + last, maker.control_length - last);
}

// A control that outgrows what is held keeps its introducer and its last
// bytes, from a character's first byte on, and goes on: they tell the
// recogniser where in the control it is (among parameters, among
// intermediates, at its final byte, in a string, after an ESC), which its
// last two bytes always show. Bytes that continue a character cut off here
// are no C1 control: such a byte would have ended the control already.
constexpr std::size_t CONTROL_TAIL = 8;

void cut_control(LineMaker& maker)
{
    const std::size_t introducer = maker.control[0] == ESCAPE ? 2 : 1;
    std::size_t from = maker.control_length - CONTROL_TAIL;
    while (from + 1 < maker.control_length && is_utf8_continuation(maker.control[from])) {
        ++from;
    }
    std::memmove(maker.control + introducer, maker.control + from, maker.control_length - from);
    maker.control_length = introducer + maker.control_length - from;
    maker.control_cut = true;
}

// A control is known to be over once a byte arrives that it does not take.
void add_to_control(LineMaker& maker, unsigned char byte, Replay& replay)
{
    maker.control[maker.control_length++] = byte;
    const TerminalControl control = recognise_control(maker.control, maker.control_length);
    if (control.length < maker.control_length && !ends_at_a_cut_character(maker, control)) {
        end_control(maker, control, replay);
    } else if (maker.control_length > CONTROL_HELD) {
        cut_control(maker);
    }
}

// A control of ASCII bytes that begins with ESC and ends among the bytes at
// hand is taken whole, none of it held: each of its bytes but the last
// continues it, and the last ends it whatever follows, as when it is read a
// byte at a time. Returns the bytes taken; 0 for any other control, which is
// read a byte at a time.
std::size_t take_whole_control(LineMaker& maker, const unsigned char* bytes, std::size_t length)
{
    const std::size_t window = std::min(length, CONTROL_HELD);
    const TerminalControl control = recognise_control(bytes, window);
    if (control.length >= window ||
        std::any_of(bytes, bytes + control.length, [](unsigned char byte) { return byte >= ASCII_END; })) {
        return 0;
    }
    take_control(maker, bytes, control, false);
    return control.length;
}

void begin_control(LineMaker& maker, unsigned char byte)
{
    maker.control[0] = byte;
    maker.control_length = 1;
    maker.control_cut = false;
}

// A collection's colour code gives its colour; a 0x03 before anything else
// is a control byte.
bool took_colour_code(LineMaker& maker, unsigned char byte)
{
    maker.after_colour_mark = false;
    if (byte >= FIRST_COLOUR_DIGIT && byte <= LAST_COLOUR_DIGIT) {
        maker.colour = colour_of_code(static_cast<char>(byte));
        return true;
    }
    warn_once(maker.output, ControlByteDropped);
    return false;
}

void add_fresh_byte(LineMaker& maker, unsigned char byte)
{
    if (maker.after_colour_mark && took_colour_code(maker, byte)) {
        return;
    }
    if (byte == TAB) {
        write_tab(maker.line);
    } else if (byte == BACKSPACE) {
        write_backspace(maker.line);
    } else if (const std::size_t wanted = utf8_shape(byte).length; wanted > 0) {
        maker.partial[0] = byte;
        maker.partial_length = 1;
        maker.partial_wanted = wanted;
    } else if (is_printable_ascii(byte) || byte > LAST_C1) {
        write_byte(maker, byte);
    } else if (maker.reads_colour_codes && byte == static_cast<unsigned char>(COLOUR_CODE_MARK)) {
        maker.after_colour_mark = true;
    } else {
        begin_control(maker, byte);
    }
}

void read_byte(LineMaker& maker, unsigned char byte, Replay& replay)
{
    if (maker.control_length > 0) {
        add_to_control(maker, byte, replay);
    } else if (maker.partial_length == 0) {
        add_fresh_byte(maker, byte);
    } else if (continues_partial(maker, byte)) {
        maker.partial[maker.partial_length++] = byte;
        if (maker.partial_length == maker.partial_wanted) {
            complete_partial(maker);
        }
    } else {
        // The byte that cuts the character short is read after the bytes put back.
        put_back(replay, &byte, 1);
        break_partial(maker, replay);
    }
}

void read_all(LineMaker& maker, Replay& replay)
{
    while (replay.at < replay.end) {
        const unsigned char byte = replay.bytes[replay.at++];
        read_byte(maker, byte, replay);
    }
}

void add_byte(LineMaker& maker, unsigned char byte)
{
    Replay replay;
    replay.bytes[0] = byte;
    replay.at = 0;
    replay.end = 1;
    read_all(maker, replay);
}

// At the line's end, what is begun is over: a cut UTF-8 character, a control
// cut short, a collection's 0x03 alone.
void end_pending(LineMaker& maker)
{
    Replay replay{{}, 0, 0};
    while (maker.partial_length > 0 || maker.control_length > 0) {
        if (maker.partial_length > 0) {
            break_partial(maker, replay);
        } else {
            end_control(maker, recognise_control(maker.control, maker.control_length), replay);
        }
        read_all(maker, replay);
    }
    if (maker.after_colour_mark) {
        maker.after_colour_mark = false;
        warn_once(maker.output, ControlByteDropped);
    }
}

// ---- The quick ways ----

// What a line holds, as far as the quick ways need to know.
struct LineShape {
    bool plain;  // printable ASCII, blanks, tabs and valid UTF-8 characters alone
    bool has_tabs;
    bool has_words;  // something but blanks and no-break spaces
    bool ascii;      // of a plain line: no UTF-8 character in it
};

// The printable ASCII bytes that begin bytes[0..length): eight at a time,
// where a byte below 0x20 borrows, one from 0x7F up carries or has its top
// bit, and either marks the word; a borrow or carry reaches further only
// from such a byte.
constexpr std::size_t WORD_BYTES = 8;
constexpr std::uint64_t EACH_BYTE = 0x0101010101010101U;
constexpr std::uint64_t TOP_BITS = 0x8080808080808080U;

std::size_t printable_ascii_prefix(const unsigned char* bytes, std::size_t length)
{
    std::size_t at = 0;
    for (; at + WORD_BYTES <= length; at += WORD_BYTES) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes + at, WORD_BYTES);
        if ((((word - FIRST_PRINTABLE * EACH_BYTE) | (word + EACH_BYTE) | word) & TOP_BITS) != 0) {
            break;
        }
    }
    while (at < length && is_printable_ascii(bytes[at])) {
        ++at;
    }
    return at;
}

LineShape shape_of(const char* text, std::size_t length)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    // Most lines are printable ASCII alone, and end in no blank: they hold words.
    std::size_t at = printable_ascii_prefix(bytes, length);
    LineShape shape{true, false, at == length && at > 0, true};
    shape.has_words =
        shape.has_words || std::any_of(bytes, bytes + at, [](unsigned char byte) { return byte != BLANK; });
    while (at < length) {
        const unsigned char byte = bytes[at];
        if (is_printable_ascii(byte)) {
            shape.has_words = shape.has_words || byte != BLANK;
            ++at;
        } else if (byte == TAB) {
            shape.has_tabs = true;
            ++at;
        } else if (const std::size_t character = utf8_length(bytes + at, length - at); character > 0) {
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
// the length with the blanks at its end gone, or 0 when it does not fit.
std::size_t expand_ascii_tabs(const char* text, std::size_t length, char* line)
{
    std::size_t column = 0;
    for (std::size_t at = 0; at < length; ++at) {
        const bool tab = static_cast<unsigned char>(text[at]) == TAB;
        const std::size_t next = tab ? next_tab_stop(column) : column + 1;
        if (next > MADE_LINE_LIMIT) {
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

// Printable ASCII and valid UTF-8 characters that come with nothing begun
// are characters as they stand, taken a whole one at a time, or, when the
// line passes through, put on the wrap at once. Returns the bytes taken.
std::size_t write_plain_run(LineMaker& maker, const unsigned char* bytes, std::size_t length)
{
    const char colour = colour_digit(maker.colour);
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

}  // namespace

void start_quote(LineMaker& maker) { maker.colour = DEFAULT_TERMINAL_COLOUR; }

void start_line(LineMaker& maker, MadeLineSink& sink)
{
    // quimbo shows every line of a collection from colour 2: its colours end with the line.
    if (maker.reads_colour_codes) {
        start_quote(maker);
    }
    maker.output = LineOutput{&sink, 0};
    maker.partial_length = 0;
    maker.control_length = 0;
    maker.control_cut = false;
    maker.after_colour_mark = false;
    start_wrap(maker.wrap, maker.output);
    start_terminal_line(maker.line, maker.wrap, false);
}

void add_to_line(LineMaker& maker, const char* bytes, std::size_t length)
{
    const auto* in = reinterpret_cast<const unsigned char*>(bytes);
    std::size_t at = 0;
    while (at < length) {
        if (maker.control_length == 0 && maker.partial_length == 0 && !maker.after_colour_mark) {
            at += write_plain_run(maker, in + at, length - at);
            if (at == length) {
                break;
            }
            if (in[at] == ESCAPE) {
                if (const std::size_t taken = take_whole_control(maker, in + at, length - at); taken > 0) {
                    at += taken;
                    continue;
                }
            }
        }
        add_byte(maker, in[at++]);
    }
}

void finish_line(LineMaker& maker)
{
    end_pending(maker);
    finish_terminal_line(maker.line);
    finish_wrap(maker.wrap);
}

namespace {

// A short line that shows as it stands, or as its tabs expanded, is passed
// on straight: most lines are such. Returns whether the line was.
bool made_straight(const LineMaker& maker, MadeLineSink& sink, const char* bytes, std::size_t end)
{
    const bool default_colour = maker.reads_colour_codes || colour_digit(maker.colour) == QUOTE_LINE_COLOUR;
    if (end > MADE_LINE_LIMIT || !default_colour) {
        return false;
    }
    const LineShape shape = shape_of(bytes, end);
    if (shape.plain && !shape.has_tabs && (shape.has_words || end == 0) && !is_delimiter_line(bytes, end)) {
        pass_made_line(sink, bytes, end, false);
        return true;
    }
    if (shape.plain && shape.has_tabs && shape.ascii && shape.has_words) {
        char expanded[MADE_LINE_LIMIT];
        const std::size_t made = expand_ascii_tabs(bytes, end, expanded);
        if (made > 0 && !is_delimiter_line(expanded, made)) {
            pass_made_line(sink, expanded, made, false);
            return true;
        }
    }
    return false;
}

}  // namespace

void make_line(LineMaker& maker, MadeLineSink& sink, const char* bytes, std::size_t length)
{
    std::size_t end = length;
    while (end > 0 && static_cast<unsigned char>(bytes[end - 1]) == BLANK) {
        --end;
    }
    if (made_straight(maker, sink, bytes, end)) {
        return;
    }
    start_line(maker, sink);
    // With no backspace in the line nothing is written over: each character goes to the wrap at once.
    maker.line.passes_through = std::memchr(bytes, BACKSPACE, length) == nullptr;
    add_to_line(maker, bytes, length);
    finish_line(maker);
}
