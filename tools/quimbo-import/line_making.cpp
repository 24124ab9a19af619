#include "line_making.h"

#include <algorithm>
#include <cstring>

#include "collection_rules.h"

namespace {

constexpr char BLANK = ' ';
constexpr unsigned char TAB = '\t';
constexpr unsigned char BACKSPACE = '\b';
constexpr unsigned char DELETE = 0x7F;
constexpr unsigned char FIRST_PRINTABLE = 0x20;

// The UTF-8 bytes: 10xxxxxx continues a character, and a lead byte 110xxxxx,
// 1110xxxx or 11110xxx announces one, two or three continuation bytes.
constexpr unsigned char CONTINUATION_MASK = 0xC0;
constexpr unsigned char CONTINUATION_BITS = 0x80;
constexpr unsigned char LEAD_OF_TWO = 0xC0;
constexpr unsigned char LEAD_OF_THREE = 0xE0;
constexpr unsigned char LEAD_OF_FOUR = 0xF0;
constexpr unsigned char NO_LEAD_FROM = 0xF8;

bool is_control(unsigned char byte) { return byte < FIRST_PRINTABLE || byte == DELETE; }

bool is_control_byte(char byte) { return is_control(static_cast<unsigned char>(byte)); }

bool is_continuation(unsigned char byte) { return (byte & CONTINUATION_MASK) == CONTINUATION_BITS; }

unsigned int announced_continuations(unsigned char byte)
{
    if (byte >= NO_LEAD_FROM) {
        return 0;
    }
    if (byte >= LEAD_OF_FOUR) {
        return 3;
    }
    if (byte >= LEAD_OF_THREE) {
        return 2;
    }
    return byte >= LEAD_OF_TWO ? 1 : 0;
}

// The lines that quimbo-check would take for mistaken delimiter lines.
void report_look_alike(MadeLineSink& sink, const char* text, std::size_t length, bool guarded)
{
    if (guarded) {
        sink.line_warning(BlankPutBeforeDelimiter);
        return;
    }
    switch (look_alike_delimiter(text, length)) {
        case BlankedDelimiter:
            sink.line_warning(BlanksBeforeDelimiter);
            break;
        case LoneStarHash:
            sink.line_warning(StarHashAlone);
            break;
        case NoLookAlike:
        case NulInDelimiter:  // a made line holds no NUL
            break;
    }
}

void pass_piece(LineMaker& maker, std::size_t length)
{
    maker.sink->made_line(maker.wrap.piece, length);
    report_look_alike(*maker.sink, maker.wrap.piece, length, maker.wrap.guarded);
}

void empty_piece(Wrap& wrap)
{
    wrap.length = 0;
    wrap.leading_blanks = 0;
    wrap.removable = 0;
    wrap.break_at = 0;
    wrap.has_text = false;
    wrap.guarded = false;
}

// The blanks at a break go; the continuation is meant to begin with the
// line's indent, which waits among the pending blanks until text follows.
void start_continuation(Wrap& wrap)
{
    empty_piece(wrap);
    wrap.pending_blanks = wrap.indent;
    wrap.continuation = true;
}

// A piece that would read as a delimiter line gets a blank before it.
void guard_delimiter(Wrap& wrap)
{
    if (wrap.leading_blanks == 0 && is_delimiter_line(wrap.piece, wrap.length)) {
        std::memmove(wrap.piece + 1, wrap.piece, wrap.length);
        wrap.piece[0] = BLANK;
        ++wrap.length;
        wrap.leading_blanks = 1;
        wrap.guarded = true;
    }
}

void place_pending_blanks(Wrap& wrap)
{
    if (wrap.pending_blanks == 0) {
        return;
    }
    if (wrap.has_text) {
        wrap.break_at = wrap.length;
    } else {
        wrap.leading_blanks = wrap.pending_blanks;
        wrap.removable = wrap.continuation ? wrap.pending_blanks : 0;
    }
    std::memset(wrap.piece + wrap.length, BLANK, wrap.pending_blanks);
    wrap.length += wrap.pending_blanks;
    wrap.pending_blanks = 0;
}

void append_text(Wrap& wrap, const char* bytes, std::size_t length)
{
    if (!wrap.line_has_text) {
        wrap.indent = wrap.leading_blanks;
    }
    std::memcpy(wrap.piece + wrap.length, bytes, length);
    wrap.length += length;
    wrap.has_text = true;
    wrap.line_has_text = true;
    guard_delimiter(wrap);
}

void drop_indent(Wrap& wrap)
{
    std::memmove(wrap.piece, wrap.piece + wrap.removable, wrap.length - wrap.removable);
    wrap.length -= wrap.removable;
    wrap.leading_blanks -= wrap.removable;
    wrap.removable = 0;
    guard_delimiter(wrap);
}

// Passes the piece on up to its last blanks; the word after them begins the
// continuation, indented when the indent leaves room for what there is of it.
void break_at_last_blanks(LineMaker& maker)
{
    Wrap& wrap = maker.wrap;
    std::size_t from = wrap.break_at;
    while (wrap.piece[from] == BLANK) {
        ++from;
    }
    char carried[MADE_LINE_LIMIT];
    const std::size_t carried_length = wrap.length - from;
    std::memcpy(carried, wrap.piece + from, carried_length);
    pass_piece(maker, wrap.break_at);
    start_continuation(wrap);
    if (wrap.pending_blanks + carried_length > MADE_LINE_LIMIT) {
        wrap.pending_blanks = 0;
    }
    place_pending_blanks(wrap);
    append_text(wrap, carried, carried_length);
}

void wrap_blank(Wrap& wrap)
{
    // Blanks at the start of a continuation are those of the break: they go.
    if (!wrap.continuation || wrap.has_text) {
        ++wrap.pending_blanks;
    }
}

void wrap_text(LineMaker& maker, const char* bytes, std::size_t length)
{
    Wrap& wrap = maker.wrap;
    for (;;) {
        if (wrap.length + wrap.pending_blanks + length <= MADE_LINE_LIMIT) {
            place_pending_blanks(wrap);
            append_text(wrap, bytes, length);
            return;
        }
        if (!wrap.has_text) {
            wrap.pending_blanks = 0;  // leading blanks that leave no room go
        } else if (wrap.pending_blanks == 0 && wrap.break_at > 0) {
            break_at_last_blanks(maker);
        } else if (wrap.pending_blanks == 0 && wrap.removable > 0) {
            drop_indent(wrap);
        } else {
            // Broken at the blanks just met, or a word longer than the room cut.
            pass_piece(maker, wrap.length);
            start_continuation(wrap);
        }
    }
}

void finish_wrap(LineMaker& maker)
{
    if (maker.wrap.has_text) {
        pass_piece(maker, maker.wrap.length);
    } else if (!maker.wrap.line_has_text) {
        pass_piece(maker, 0);
    }
}

void pass_held(LineMaker& maker, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        const Character& character = maker.held[i];
        if (character.length == 1 && character.bytes[0] == BLANK) {
            wrap_blank(maker.wrap);
        } else {
            wrap_text(maker, character.bytes, character.length);
        }
    }
}

// The held characters are full: the older half is wrapped and passed on.
// It is a whole number of tab stops, so the tab stops of the held characters
// stay those of the line.
constexpr std::size_t PASSED = HELD_CHARACTERS - OVERSTRIKE_REACH;
static_assert(PASSED % TAB_STOP == 0, "the characters passed on fill whole tab stops");

void make_room(LineMaker& maker)
{
    pass_held(maker, PASSED);
    std::memmove(maker.held, maker.held + PASSED, (maker.held_count - PASSED) * sizeof(Character));
    maker.held_count -= PASSED;
    maker.cursor -= PASSED;
}

void write_character(LineMaker& maker, unsigned char byte)
{
    if (maker.cursor == maker.held_count) {
        if (maker.held_count == HELD_CHARACTERS) {
            make_room(maker);
        }
        ++maker.held_count;
    }
    maker.held[maker.cursor++] = Character{1, {static_cast<char>(byte)}};
}

// A tab moves on to the next tab stop; like a terminal's, it writes blanks
// only where nothing was written yet.
void write_tab(LineMaker& maker)
{
    const std::size_t column = maker.cursor;
    for (std::size_t at = column; at < (column / TAB_STOP + 1) * TAB_STOP; ++at) {
        if (maker.cursor < maker.held_count) {
            ++maker.cursor;
        } else {
            write_character(maker, BLANK);
        }
    }
}

void add_byte(LineMaker& maker, unsigned char byte)
{
    if (maker.continuation_bytes_left > 0 && is_continuation(byte)) {
        Character& character = maker.held[maker.cursor - 1];
        character.bytes[character.length++] = static_cast<char>(byte);
        --maker.continuation_bytes_left;
        return;
    }
    maker.continuation_bytes_left = 0;
    if (byte == TAB) {
        write_tab(maker);
    } else if (byte == BACKSPACE) {
        maker.cursor -= maker.cursor > 0 ? 1 : 0;
    } else if (is_control(byte)) {
        if (!maker.control_reported) {
            maker.sink->line_warning(ControlByteDropped);
            maker.control_reported = true;
        }
    } else {
        write_character(maker, byte);
        maker.continuation_bytes_left = announced_continuations(byte);
    }
}

// The bytes of the character that begins bytes[0..length).
std::size_t character_length(const char* bytes, std::size_t length)
{
    std::size_t count = 1;
    for (unsigned int left = announced_continuations(static_cast<unsigned char>(bytes[0]));
         left > 0 && count < length && is_continuation(static_cast<unsigned char>(bytes[count])); --left) {
        ++count;
    }
    return count;
}

// A word goes whole when it fits with a byte to spare, for the blank that a
// delimiter may need; otherwise a character at a time, as it would from the
// held characters.
void wrap_word(LineMaker& maker, const char* bytes, std::size_t length)
{
    Wrap& wrap = maker.wrap;
    if (wrap.length + wrap.pending_blanks + length < MADE_LINE_LIMIT) {
        place_pending_blanks(wrap);
        append_text(wrap, bytes, length);
        return;
    }
    for (std::size_t at = 0; at < length;) {
        const std::size_t character = character_length(bytes + at, length - at);
        wrap_text(maker, bytes + at, character);
        at += character;
    }
}

// A line without backspaces and without control bytes but tabs shows as its
// bytes with the tabs expanded: its words go to the wrap whole, and none of
// it is held. Only a tab needs the column, counted in characters.
void wrap_plain_line(LineMaker& maker, const char* bytes, std::size_t length, bool has_tabs)
{
    unsigned long long column = 0;
    for (std::size_t at = 0; at < length;) {
        if (bytes[at] == BLANK || bytes[at] == TAB) {
            const unsigned long long next =
                bytes[at] == TAB ? (column / TAB_STOP + 1) * TAB_STOP : column + 1;
            for (; column < next; ++column) {
                wrap_blank(maker.wrap);
            }
            ++at;
            continue;
        }
        std::size_t end = at;
        if (has_tabs) {
            while (end < length && bytes[end] != BLANK && bytes[end] != TAB) {
                end += character_length(bytes + end, length - end);
                ++column;
            }
        } else {
            const void* blank = std::memchr(bytes + at, BLANK, length - at);
            end =
                blank == nullptr ? length : static_cast<std::size_t>(static_cast<const char*>(blank) - bytes);
        }
        wrap_word(maker, bytes + at, end - at);
        at = end;
    }
}

}  // namespace

const char* line_warning_text(LineWarning warning)
{
    switch (warning) {
        case ControlByteDropped:
            return "control byte dropped";
        case BlankPutBeforeDelimiter:
            return "line begins with \"*#*\": a blank put before it, so that it is no delimiter line";
        case BlanksBeforeDelimiter:
            return look_alike_message(BlankedDelimiter);
        case StarHashAlone:
            return look_alike_message(LoneStarHash);
    }
    return "";
}

void start_line(LineMaker& maker, MadeLineSink& sink)
{
    maker.sink = &sink;
    maker.held_count = 0;
    maker.cursor = 0;
    maker.continuation_bytes_left = 0;
    maker.control_reported = false;
    empty_piece(maker.wrap);
    maker.wrap.pending_blanks = 0;
    maker.wrap.indent = 0;
    maker.wrap.continuation = false;
    maker.wrap.line_has_text = false;
}

void add_to_line(LineMaker& maker, const char* bytes, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i) {
        add_byte(maker, static_cast<unsigned char>(bytes[i]));
    }
}

void finish_line(LineMaker& maker)
{
    pass_held(maker, maker.held_count);
    finish_wrap(maker);
}

void make_line(LineMaker& maker, MadeLineSink& sink, const char* bytes, std::size_t length)
{
    std::size_t end = length;
    while (end > 0 && bytes[end - 1] == BLANK) {
        --end;
    }
    const char* control = std::find_if(bytes, bytes + end, is_control_byte);
    if (control == bytes + end && end <= MADE_LINE_LIMIT && !is_delimiter_line(bytes, end)) {
        sink.made_line(bytes, end);
        report_look_alike(sink, bytes, end, false);
        return;
    }
    start_line(maker, sink);
    if (std::all_of(control, bytes + end, [](char byte) { return byte == TAB || !is_control_byte(byte); })) {
        wrap_plain_line(maker, bytes, end, control != bytes + end);
    } else {
        add_to_line(maker, bytes, length);
    }
    finish_line(maker);
}
