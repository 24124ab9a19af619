#include "line_making.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "byte_names.h"
#include "terminal_controls.h"
#include "utf8_decoding.h"

namespace {

// ---- The wrap ----

void pass_piece(LineMaker& maker, std::size_t length)
{
    pass_made_line(*maker.output.sink, maker.wrap.piece, length, maker.wrap.guarded);
}

void empty_piece(Wrap& wrap)
{
    wrap.length = 0;
    wrap.leading_blanks = 0;
    wrap.removable = 0;
    wrap.break_at = 0;
    wrap.piece_colour = QUOTE_LINE_COLOUR;
    wrap.has_text = false;
    wrap.has_words = false;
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
    if (wrap.leading_blanks == 0 && wrap.piece[0] == QUOTE_DELIMITER[0] &&
        is_delimiter_line(wrap.piece, wrap.length)) {
        std::memmove(wrap.piece + 1, wrap.piece, wrap.length);
        wrap.piece[0] = static_cast<char>(BLANK);
        ++wrap.length;
        wrap.leading_blanks = 1;
        wrap.guarded = true;
    }
}

void mark_break(Wrap& wrap)
{
    wrap.break_at = wrap.length;
    wrap.break_colour = wrap.piece_colour;
    wrap.words_after_break = false;
}

// Blanks after words are a break when break_at_blanks, that is unless what
// follows them forbids it; blanks before any are the piece's indent.
void place_pending_blanks(Wrap& wrap, bool break_at_blanks)
{
    if (wrap.pending_blanks == 0) {
        return;
    }
    if (wrap.has_words) {
        if (break_at_blanks) {
            mark_break(wrap);
        }
    } else if (!wrap.has_text) {
        wrap.leading_blanks = wrap.pending_blanks;
        wrap.removable = wrap.continuation ? wrap.pending_blanks : 0;
    }
    std::memset(wrap.piece + wrap.length, BLANK, wrap.pending_blanks);
    wrap.length += wrap.pending_blanks;
    wrap.pending_blanks = 0;
}

std::size_t code_bytes(const Wrap& wrap, char colour)
{
    return colour == wrap.piece_colour ? 0 : COLOUR_CODE_LENGTH;
}

void append_code(Wrap& wrap, char colour)
{
    if (colour != wrap.piece_colour) {
        wrap.piece[wrap.length++] = COLOUR_CODE_MARK;
        wrap.piece[wrap.length++] = colour;
        wrap.piece_colour = colour;
    }
}

void begin_text(Wrap& wrap, char colour)
{
    if (!wrap.line_has_text) {
        wrap.indent = wrap.leading_blanks;
    }
    append_code(wrap, colour);
}

void end_text(Wrap& wrap, bool words)
{
    wrap.stray_count = 0;
    wrap.has_text = true;
    wrap.line_has_text = true;
    if (words) {
        wrap.has_words = true;
        wrap.words_after_break = true;
        wrap.line_has_words = true;
    }
    guard_delimiter(wrap);
}

void append_text(Wrap& wrap, const char* bytes, std::size_t length, char colour, bool words)
{
    begin_text(wrap, colour);
    std::memcpy(wrap.piece + wrap.length, bytes, length);
    wrap.length += length;
    end_text(wrap, words);
}

// The piece has room for a character's every byte after its end, so that
// one fixed copy takes it.
void append_character(Wrap& wrap, const Character& character)
{
    begin_text(wrap, character.colour);
    std::memcpy(wrap.piece + wrap.length, character.bytes, UTF8_MOST_BYTES);
    wrap.length += character.length;
    end_text(wrap, !character.no_break_space);
}

void drop_indent(Wrap& wrap)
{
    std::memmove(wrap.piece, wrap.piece + wrap.removable, wrap.length - wrap.removable);
    wrap.length -= wrap.removable;
    wrap.leading_blanks -= wrap.removable;
    wrap.removable = 0;
    guard_delimiter(wrap);
}

// Passes the piece on up to its last break; what follows it begins the
// continuation, indented when the indent leaves room for it, and in the
// colour in force at the break.
void break_at_last_break(LineMaker& maker)
{
    Wrap& wrap = maker.wrap;
    std::size_t from = wrap.break_at;
    while (static_cast<unsigned char>(wrap.piece[from]) == BLANK) {
        ++from;
    }
    char colour = wrap.break_colour;
    if (wrap.piece[from] == COLOUR_CODE_MARK) {
        colour = wrap.piece[from + 1];
        from += COLOUR_CODE_LENGTH;
    }
    char carried[MADE_LINE_LIMIT];
    const std::size_t carried_length = wrap.length - from;
    std::memcpy(carried, wrap.piece + from, carried_length);
    const char end_colour = wrap.piece_colour;
    const bool words = wrap.words_after_break;
    const std::size_t blanks_after = wrap.pending_blanks;  // that may not break: they stay
    pass_piece(maker, wrap.break_at);
    start_continuation(wrap);
    if (wrap.pending_blanks + code_bytes(wrap, colour) + carried_length > MADE_LINE_LIMIT) {
        wrap.pending_blanks = 0;
    }
    place_pending_blanks(wrap, false);  // no words yet: the indent
    append_text(wrap, carried, carried_length, colour, words);
    wrap.piece_colour = end_colour;
    wrap.pending_blanks = blanks_after;
}

void wrap_blank(Wrap& wrap)
{
    wrap.stray_count = 0;
    // Blanks at the start of a continuation are those of the break: they go.
    if (!wrap.continuation || wrap.has_text) {
        ++wrap.pending_blanks;
    }
}

// Most characters of a line follow text of their own colour with no blank
// between and fit: they only go on the piece. Returns whether the character
// of length bytes went so.
inline bool wrapped_quickly(Wrap& wrap, const char* bytes, std::size_t length, BreakClass break_class,
                            char colour, bool no_break_space)
{
    if (wrap.pending_blanks > 0 || !wrap.line_has_text || colour != wrap.piece_colour ||
        wrap.length + length > MADE_LINE_LIMIT) {
        return false;
    }
    if (wrap.has_words && may_break(wrap.breaks, break_class, false)) {
        mark_break(wrap);
    }
    copy_character(wrap.piece + wrap.length, bytes, length);
    wrap.length += length;
    end_text(wrap, !no_break_space);
    note_placed(wrap.breaks, break_class);
    return true;
}

void place_text(LineMaker& maker, const Character& character)
{
    Wrap& wrap = maker.wrap;
    if (wrapped_quickly(wrap, character.bytes, character.length, character.break_class, character.colour,
                        character.no_break_space)) {
        return;
    }
    const std::size_t length = character.length;
    for (;;) {
        const bool after_blanks = wrap.pending_blanks > 0;
        const bool break_here =
            !after_blanks && wrap.has_words && may_break(wrap.breaks, character.break_class, false);
        const bool blank_break = after_blanks && may_break(wrap.breaks, character.break_class, true);
        if (wrap.length + wrap.pending_blanks + code_bytes(wrap, character.colour) + length <=
            MADE_LINE_LIMIT) {
            if (break_here) {
                mark_break(wrap);
            }
            place_pending_blanks(wrap, blank_break);
            append_character(wrap, character);
            note_placed(wrap.breaks, character.break_class);
            return;
        }
        if (!wrap.has_words) {
            // Leading blanks and no-break spaces that leave no room go.
            empty_piece(wrap);
            wrap.pending_blanks = 0;
        } else if (!break_here && !blank_break && wrap.break_at > 0) {
            break_at_last_break(maker);
        } else if (!break_here && !blank_break && wrap.removable > 0) {
            drop_indent(wrap);
        } else {
            // Broken at the break just met, or a word longer than the room cut.
            pass_piece(maker, wrap.length);
            start_continuation(wrap);
        }
    }
}

// Whether byte, a byte alone, would complete with stray bytes that the
// line's characters end with a valid UTF-8 character: read again, the made
// line would not show what the terminal showed. Stray bytes that only begin
// one stay, as the input had them: what follows them cuts it short again.
bool completes_a_character(const Wrap& wrap, unsigned char byte)
{
    for (std::size_t from = 0; from < wrap.stray_count; ++from) {
        unsigned char bytes[UTF8_MOST_BYTES];
        const std::size_t kept = wrap.stray_count - from;
        std::memcpy(bytes, wrap.stray + from, kept);
        bytes[kept] = byte;
        if (utf8_length(bytes, kept + 1) == kept + 1) {
            return true;
        }
    }
    return false;
}

// A byte alone that follows stray bytes with nothing between (a control
// that was dropped, a character written over) must not make a character of
// them: it goes.
void wrap_text(LineMaker& maker, const Character& character)
{
    Wrap& wrap = maker.wrap;
    const auto byte = static_cast<unsigned char>(character.bytes[0]);
    if (character.length > 1 || byte < ASCII_END) {
        place_text(maker, character);
        return;
    }
    if (completes_a_character(wrap, byte)) {
        warn_once(maker.output, StrayByteDropped);
        return;
    }
    const std::size_t count = wrap.stray_count;
    place_text(maker, character);  // which sets no stray byte aside, as no text does
    // The last STRAYS_HELD, which is as many as a character has after its first byte.
    const std::size_t kept = std::min(count, STRAYS_HELD - 1);
    std::memmove(wrap.stray, wrap.stray + count - kept, kept);
    wrap.stray[kept] = byte;
    wrap.stray_count = kept + 1;
}

void finish_wrap(LineMaker& maker)
{
    if (maker.wrap.has_words) {
        pass_piece(maker, maker.wrap.length);
    } else if (!maker.wrap.line_has_words) {
        pass_piece(maker, 0);
    }
}

// ---- The terminal ----

void pass_character(LineMaker& maker, const Character& character)
{
    if (character.length == 1 && static_cast<unsigned char>(character.bytes[0]) == BLANK) {
        wrap_blank(maker.wrap);
    } else {
        wrap_text(maker, character);
    }
}

void pass_held(LineMaker& maker, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        pass_character(maker, maker.held[i]);
    }
}

// The held characters are full: the older half is wrapped and passed on.
constexpr std::size_t PASSED = HELD_CHARACTERS - OVERSTRIKE_REACH;

void make_room(LineMaker& maker)
{
    pass_held(maker, PASSED);
    for (std::size_t i = 0; i < PASSED; ++i) {
        maker.passed_columns += maker.held[i].width;
    }
    std::memmove(maker.held, maker.held + PASSED, (maker.held_count - PASSED) * sizeof(Character));
    maker.held_count -= PASSED;
    maker.cursor -= PASSED;
}

void write_character(LineMaker& maker, const Character& character)
{
    if (maker.streaming) {
        pass_character(maker, character);
        maker.passed_columns += character.width;
        return;
    }
    if (maker.cursor == maker.held_count) {
        if (maker.held_count == HELD_CHARACTERS) {
            make_room(maker);
        }
        ++maker.held_count;
    }
    maker.held[maker.cursor++] = character;
}

void write_byte(LineMaker& maker, unsigned char byte)
{
    write_character(maker, character_of_byte(byte, colour_digit(maker.colour)));
}

std::size_t cursor_column(const LineMaker& maker)
{
    std::size_t column = maker.passed_columns;
    for (std::size_t i = 0; i < maker.cursor; ++i) {
        column += maker.held[i].width;
    }
    return column;
}

// A tab moves on to the next tab stop; like a terminal's, it writes blanks
// only where nothing was written yet.
void write_tab(LineMaker& maker)
{
    std::size_t column = cursor_column(maker);
    const std::size_t stop = (column / TAB_STOP + 1) * TAB_STOP;
    while (column < stop) {
        if (maker.cursor < maker.held_count) {
            column += maker.held[maker.cursor++].width;
        } else {
            write_byte(maker, BLANK);
            ++column;
        }
    }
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
    write_character(
        maker, character_of(maker.partial, maker.partial_length, code_point, colour_digit(maker.colour)));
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
        write_tab(maker);
    } else if (byte == BACKSPACE) {
        maker.cursor -= maker.cursor > 0 ? 1 : 0;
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
        const std::size_t next = tab ? (column / TAB_STOP + 1) * TAB_STOP : column + 1;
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

// A word of printable ASCII, which has no break in it, goes whole when it
// fits with a byte to spare, for the blank that a delimiter may need;
// otherwise a character at a time, as it would from the held characters.
void wrap_word(LineMaker& maker, const char* text, std::size_t length, BreakClass first, BreakClass last)
{
    Wrap& wrap = maker.wrap;
    const char colour = colour_digit(maker.colour);
    if (wrap.length + wrap.pending_blanks + code_bytes(wrap, colour) + length < MADE_LINE_LIMIT) {
        if (wrap.pending_blanks == 0 && wrap.has_words && may_break(wrap.breaks, first, false)) {
            mark_break(wrap);
        }
        place_pending_blanks(wrap, may_break(wrap.breaks, first, true));
        append_text(wrap, text, length, colour, true);
        note_placed(wrap.breaks, last);
        return;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    for (std::size_t at = 0; at < length; ++at) {
        wrap_text(maker, character_of_byte(bytes[at], colour));
    }
}

// A valid UTF-8 character: when none is held and it only follows text, it
// goes on the piece with no more asked of it.
inline void write_utf8_character(LineMaker& maker, const unsigned char* bytes, std::size_t length,
                                 std::uint32_t code_point, char colour)
{
    if (maker.streaming) {
        const CharacterTraits traits = traits_of(code_point);
        if (wrapped_quickly(maker.wrap, reinterpret_cast<const char*>(bytes), length, traits.break_class,
                            colour, is_no_break_space(bytes, length))) {
            maker.passed_columns += traits.width;
            return;
        }
    }
    write_character(maker, character_of(bytes, length, code_point, colour));
}

// Printable ASCII and valid UTF-8 characters that come with nothing begun
// are characters as they stand, taken a whole one at a time; a word of ASCII,
// which has no break in it, goes to the wrap whole when none is held.
// Returns the bytes taken.
std::size_t write_plain_run(LineMaker& maker, const unsigned char* bytes, std::size_t length)
{
    const char colour = colour_digit(maker.colour);
    std::size_t at = 0;
    while (at < length) {
        if (bytes[at] >= ASCII_END) {
            std::uint32_t code_point = 0;
            const std::size_t character = decode_utf8(bytes + at, length - at, code_point);
            if (character == 0) {
                break;
            }
            write_utf8_character(maker, bytes + at, character, code_point, colour);
            at += character;
        } else if (!is_printable_ascii(bytes[at])) {
            break;
        } else if (!maker.streaming) {
            write_character(maker, character_of_byte(bytes[at], colour));
            ++at;
        } else if (bytes[at] == BLANK) {
            wrap_blank(maker.wrap);
            ++maker.passed_columns;
            ++at;
        } else {
            std::size_t end = at + 1;
            while (end < length && is_printable_ascii(bytes[end]) && bytes[end] != BLANK) {
                ++end;
            }
            wrap_word(maker, reinterpret_cast<const char*>(bytes + at), end - at, break_class_of(bytes[at]),
                      break_class_of(bytes[end - 1]));
            maker.passed_columns += end - at;
            at = end;
        }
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
    maker.held_count = 0;
    maker.cursor = 0;
    maker.passed_columns = 0;
    maker.streaming = false;
    maker.partial_length = 0;
    maker.control_length = 0;
    maker.control_cut = false;
    maker.after_colour_mark = false;
    empty_piece(maker.wrap);
    maker.wrap.pending_blanks = 0;
    maker.wrap.indent = 0;
    start_breaks(maker.wrap.breaks);
    maker.wrap.words_after_break = false;
    maker.wrap.continuation = false;
    maker.wrap.line_has_text = false;
    maker.wrap.line_has_words = false;
    maker.wrap.stray_count = 0;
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
    pass_held(maker, maker.held_count);
    finish_wrap(maker);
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
    maker.streaming = std::memchr(bytes, BACKSPACE, length) == nullptr;
    add_to_line(maker, bytes, length);
    finish_line(maker);
}
