#include "wrap.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "byte_names.h"
#include "quote_file.h"
#include "utf8.h"

namespace {

// A colour code: COLOUR_CODE_MARK and a digit.
constexpr std::size_t COLOUR_CODE_LENGTH = 2;

void pass_piece(const Wrap& wrap, std::size_t length)
{
    pass_made_line(*wrap.output->sink, wrap.piece, length, wrap.guarded);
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
void break_at_last_break(Wrap& wrap)
{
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
    pass_piece(wrap, wrap.break_at);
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
// between and fit: they only go on the piece. Places the character of length
// bytes so when it is one of them, and returns whether it was.
inline bool place_after_text(Wrap& wrap, const char* bytes, std::size_t length, BreakClass break_class,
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

void place_text(Wrap& wrap, const Character& character)
{
    if (place_after_text(wrap, character.bytes, character.length, character.break_class, character.colour,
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
            break_at_last_break(wrap);
        } else if (!break_here && !blank_break && wrap.removable > 0) {
            drop_indent(wrap);
        } else {
            // Broken at the break just met, or a word longer than the room cut.
            pass_piece(wrap, wrap.length);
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
void wrap_text(Wrap& wrap, const Character& character)
{
    const auto byte = static_cast<unsigned char>(character.bytes[0]);
    if (character.length > 1 || byte < ASCII_END) {
        place_text(wrap, character);
        return;
    }
    if (completes_a_character(wrap, byte)) {
        warn_once(*wrap.output, StrayByteDropped);
        return;
    }
    const std::size_t count = wrap.stray_count;
    place_text(wrap, character);  // which sets no stray byte aside, as no text does
    // The last STRAYS_HELD, which is as many as a character has after its first byte.
    const std::size_t kept = std::min(count, STRAYS_HELD - 1);
    std::memmove(wrap.stray, wrap.stray + count - kept, kept);
    wrap.stray[kept] = byte;
    wrap.stray_count = kept + 1;
}

// A word of printable ASCII, which has no break in it, goes whole when it
// fits with a byte to spare, for the blank that a delimiter may need;
// otherwise a character at a time, as it would come from the terminal.
void wrap_ascii_word(Wrap& wrap, const char* text, std::size_t length, char colour)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    if (wrap.length + wrap.pending_blanks + code_bytes(wrap, colour) + length < MADE_LINE_LIMIT) {
        const BreakClass first = break_class_of(bytes[0]);
        if (wrap.pending_blanks == 0 && wrap.has_words && may_break(wrap.breaks, first, false)) {
            mark_break(wrap);
        }
        place_pending_blanks(wrap, may_break(wrap.breaks, first, true));
        append_text(wrap, text, length, colour, true);
        note_placed(wrap.breaks, break_class_of(bytes[length - 1]));
        return;
    }
    for (std::size_t at = 0; at < length; ++at) {
        place_text(wrap, character_of_byte(bytes[at], colour));
    }
}

// A valid UTF-8 character of plain text, which most often only follows text.
void wrap_utf8_character(Wrap& wrap, const unsigned char* bytes, std::size_t length, std::uint32_t code_point,
                         char colour, std::size_t& columns)
{
    const CharacterTraits traits = traits_of(code_point);
    if (!place_after_text(wrap, reinterpret_cast<const char*>(bytes), length, traits.break_class, colour,
                          is_no_break_space(bytes, length))) {
        wrap_text(wrap, character_of(bytes, length, code_point, colour));
    }
    columns += traits.width;
}

}  // namespace

void start_wrap(Wrap& wrap, LineOutput& output)
{
    wrap.output = &output;
    empty_piece(wrap);
    wrap.pending_blanks = 0;
    wrap.indent = 0;
    start_breaks(wrap.breaks);
    wrap.words_after_break = false;
    wrap.continuation = false;
    wrap.line_has_text = false;
    wrap.line_has_words = false;
    wrap.stray_count = 0;
}

void wrap_character(Wrap& wrap, const Character& character)
{
    if (character.length == 1 && static_cast<unsigned char>(character.bytes[0]) == BLANK) {
        wrap_blank(wrap);
    } else {
        wrap_text(wrap, character);
    }
}

std::size_t wrap_plain_text(Wrap& wrap, const unsigned char* bytes, std::size_t length, char colour,
                            std::size_t& columns)
{
    std::size_t at = 0;
    while (at < length) {
        std::uint32_t code_point = 0;
        const std::size_t character = plain_character(bytes + at, length - at, code_point);
        if (character == 0) {
            break;
        }
        if (bytes[at] >= ASCII_END) {
            wrap_utf8_character(wrap, bytes + at, character, code_point, colour, columns);
            at += character;
        } else if (bytes[at] == BLANK) {
            wrap_blank(wrap);
            ++columns;
            ++at;
        } else {
            std::size_t end = at + 1;
            while (end < length && is_printable_ascii(bytes[end]) && bytes[end] != BLANK) {
                ++end;
            }
            wrap_ascii_word(wrap, reinterpret_cast<const char*>(bytes + at), end - at, colour);
            columns += end - at;
            at = end;
        }
    }
    return at;
}

void finish_wrap(const Wrap& wrap)
{
    if (wrap.has_words) {
        pass_piece(wrap, wrap.length);
    } else if (!wrap.line_has_words) {
        pass_piece(wrap, 0);
    }
}
