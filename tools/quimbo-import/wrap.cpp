#include "wrap.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "byte_names.h"
#include "quote_file.h"
#include "utf8.h"

namespace {

// A colour code: COLOUR_CODE_MARK and a digit.
constexpr std::size_t COLOUR_CODE_LENGTH = 2;

constexpr CutPoint NO_CUT_POINT = {0, QUOTE_LINE_COLOUR};

void pass_piece(const Wrap& wrap, std::size_t length)
{
    pass_made_line(*wrap.output->sink, wrap.piece, length, wrap.guarded);
}

void clear_cut_points(Wrap& wrap)
{
    wrap.breaks.last_break = NO_CUT_POINT;
    wrap.breaks.last_boundary = NO_CUT_POINT;
    wrap.breaks.undecided = NO_CUT_POINT;
}

void empty_piece(Wrap& wrap)
{
    wrap.length = 0;
    wrap.seen = 0;
    wrap.seen_colour = QUOTE_LINE_COLOUR;
    wrap.text_start = 0;
    wrap.removable = 0;
    wrap.piece_colour = QUOTE_LINE_COLOUR;
    wrap.has_words = false;
    wrap.guarded = false;
    clear_cut_points(wrap);
}

// The piece's text moved by shift from offset from on: a cut point there
// moves with it, any other goes.
void move_cut_point(CutPoint& point, std::size_t from, std::size_t to)
{
    point.offset = point.offset > from ? point.offset - from + to : 0;
}

void move_cut_points(Wrap& wrap, std::size_t from, std::size_t to)
{
    move_cut_point(wrap.breaks.last_break, from, to);
    move_cut_point(wrap.breaks.last_boundary, from, to);
    move_cut_point(wrap.breaks.undecided, from, to);
}

// A piece that would read as a delimiter line gets a blank before it.
void guard_delimiter(Wrap& wrap)
{
    if (wrap.text_start == 0 && wrap.length >= QUOTE_DELIMITER_LENGTH &&
        wrap.piece[0] == QUOTE_DELIMITER[0] && is_delimiter_line(wrap.piece, wrap.length)) {
        std::memmove(wrap.piece + 1, wrap.piece, wrap.length);
        wrap.piece[0] = static_cast<char>(BLANK);
        ++wrap.length;
        wrap.text_start = 1;
        wrap.guarded = true;
        move_cut_points(wrap, 0, 1);
        ++wrap.seen;  // the blank is no character of the line
    }
}

// The length of the character that begins bytes[0..length): a valid UTF-8
// one, or a byte alone.
std::size_t character_length(const unsigned char* bytes, std::size_t length)
{
    const std::size_t valid = bytes[0] >= ASCII_END ? utf8_length(bytes, length) : 1;
    return valid > 0 ? valid : 1;
}

// Whether text[from..to) shows something: a character other than a blank
// and a no-break space; colour codes show nothing.
bool shows_something(const char* text, std::size_t from, std::size_t to)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    for (std::size_t at = from; at < to;) {
        if (bytes[at] == BLANK) {
            ++at;
        } else if (text[at] == COLOUR_CODE_MARK) {
            at += COLOUR_CODE_LENGTH;
        } else {
            const std::size_t length = character_length(bytes + at, to - at);
            if (!is_no_break_space(bytes + at, length)) {
                return true;
            }
            at += length;
        }
    }
    return false;
}

// A cut may fall at offset when the piece shows something before it.
bool may_cut_at(const Wrap& wrap, std::size_t offset)
{
    return offset > wrap.text_start && shows_something(wrap.piece, wrap.text_start, offset);
}

void append_code(Wrap& wrap, char colour)
{
    if (colour != wrap.piece_colour) {
        wrap.piece[wrap.length++] = COLOUR_CODE_MARK;
        wrap.piece[wrap.length++] = colour;
        wrap.piece_colour = colour;
    }
}

std::size_t code_bytes(const Wrap& wrap, char colour)
{
    return colour == wrap.piece_colour ? 0 : COLOUR_CODE_LENGTH;
}

// Passes the piece on up to point; what follows it begins the continuation,
// after the line's indent when that leaves room for it, in the colour in
// force there. At a break the blanks go; at any other cut those at its end.
// The blanks that wait for the next character go too when the cut falls
// before them, but the last of them when that character is a mark on it.
void cut_at(Wrap& wrap, CutPoint point, bool at_break, bool blank_has_mark)
{
    std::size_t end = point.offset;
    while (end > wrap.text_start && static_cast<unsigned char>(wrap.piece[end - 1]) == BLANK) {
        --end;
    }
    std::size_t from = point.offset;
    while (at_break && from < wrap.length && static_cast<unsigned char>(wrap.piece[from]) == BLANK) {
        ++from;
    }
    char colour = point.colour;
    if (from < wrap.length && wrap.piece[from] == COLOUR_CODE_MARK) {
        colour = wrap.piece[from + 1];
        from += COLOUR_CODE_LENGTH;
    }
    char carried[MADE_LINE_LIMIT];
    const std::size_t carried_length = wrap.length - from;
    std::memcpy(carried, wrap.piece + from, carried_length);
    const bool words = shows_something(carried, 0, carried_length);
    const char end_colour = wrap.piece_colour;
    if (point.offset == wrap.length) {
        wrap.pending_blanks = blank_has_mark ? 1 : 0;
    }
    pass_piece(wrap, end);

    wrap.length = 0;
    wrap.piece_colour = QUOTE_LINE_COLOUR;
    wrap.guarded = false;
    wrap.continuation = true;
    const std::size_t code = carried_length > 0 ? code_bytes(wrap, colour) : 0;
    if (wrap.indent_length + code + carried_length <= MADE_LINE_LIMIT) {
        std::memcpy(wrap.piece, wrap.indent, wrap.indent_length);
        wrap.length = wrap.indent_length;
    }
    wrap.text_start = wrap.length;
    wrap.removable = wrap.length;
    if (carried_length > 0) {
        append_code(wrap, colour);
        std::memcpy(wrap.piece + wrap.length, carried, carried_length);
        move_cut_points(wrap, from, wrap.length);
        wrap.length += carried_length;
        wrap.piece_colour = end_colour;
    } else {
        clear_cut_points(wrap);
    }
    wrap.has_words = words;
    guard_delimiter(wrap);
}

void drop_indent(Wrap& wrap)
{
    std::memmove(wrap.piece, wrap.piece + wrap.removable, wrap.length - wrap.removable);
    wrap.length -= wrap.removable;
    move_cut_points(wrap, wrap.removable, 0);
    wrap.text_start = 0;
    wrap.removable = 0;
    guard_delimiter(wrap);
}

// One step towards room for a character of length bytes in colour, before
// which the flags found fall: the piece that shows nothing goes; else it
// ends at its last break; else the continuation's indent goes; else it is
// cut at its last cluster boundary, or before this character.
void make_room(Wrap& wrap, unsigned int found)
{
    if (!wrap.has_words) {
        empty_piece(wrap);
        wrap.pending_blanks = 0;
        return;
    }
    if (may_cut_at(wrap, wrap.breaks.last_break.offset)) {
        cut_at(wrap, wrap.breaks.last_break, true, false);
        return;
    }
    if (wrap.removable > 0) {
        drop_indent(wrap);
        return;
    }
    const bool at_boundary = (found & BoundaryBefore) != 0;
    const CutPoint end{wrap.length, wrap.piece_colour};
    const CutPoint point =
        at_boundary || !may_cut_at(wrap, wrap.breaks.last_boundary.offset) ? end : wrap.breaks.last_boundary;
    cut_at(wrap, point, false, !at_boundary && wrap.pending_blanks > 0);
}

// A break that waits for what follows it, found here, or one that waited
// and stands.
void note_undecided(PieceBreaks& breaks, unsigned int found, CutPoint here)
{
    if ((found & UndecidedBefore) != 0) {
        breaks.undecided = (found & BoundaryBefore) != 0 ? here : NO_CUT_POINT;
    }
    if ((found & UndecidedStands) != 0 && breaks.undecided.offset > 0) {
        breaks.last_break = breaks.undecided;
        breaks.undecided = NO_CUT_POINT;
    }
}

// The engines step over a character of text of traits, which follows here
// the last text before it: a break falls before the blanks between. Returns
// what they found before it.
unsigned int see_text(PieceBreaks& breaks, BreakTraits traits, CutPoint here)
{
    const unsigned int found = breaks_before(breaks.engines, traits);
    if ((found & BreakBefore) != 0) {
        breaks.last_break = here;
    }
    if ((found & (UndecidedBefore | UndecidedStands)) != 0) {
        note_undecided(breaks, found, here);
    }
    return found;
}

// The engines step over blanks after text, which begin at here: a cut at a
// cluster boundary before them falls before them all. The blanks after the
// first change nothing: a blank after a blank is no break and no boundary
// that the first did not give, and leaves the engines as they were
// (line_breaking.cpp).
void see_blanks(PieceBreaks& breaks, CutPoint here)
{
    const unsigned int found = breaks_before(breaks.engines, ascii_break_traits(BLANK));
    if ((found & UndecidedStands) != 0) {
        note_undecided(breaks, found, here);
    }
    if ((found & BoundaryBefore) != 0) {
        breaks.last_boundary = here;
    }
}

void place_pending_blanks(Wrap& wrap)
{
    std::memset(wrap.piece + wrap.length, BLANK, wrap.pending_blanks);
    wrap.length += wrap.pending_blanks;
    wrap.pending_blanks = 0;
}

// The line's indent is its leading space characters as its first piece
// holds them before end, without their colour codes; the blank before a
// "*#*" is none of them, and the text begins at end.
void keep_indent(Wrap& wrap, std::size_t end)
{
    wrap.indent_length = 0;
    for (std::size_t at = wrap.text_start; at < end; ++at) {
        if (wrap.piece[at] == COLOUR_CODE_MARK) {
            ++at;
        } else {
            wrap.indent[wrap.indent_length++] = wrap.piece[at];
        }
    }
    wrap.text_start = end;
}

// What the engines found before a character of text at here, its colour
// code's place if it has one, when it ends the line's leading run of space
// characters or not.
void note_character(Wrap& wrap, PieceBreaks& breaks, unsigned int found, bool ends_leading_run, CutPoint here)
{
    if (ends_leading_run && !wrap.continuation) {
        keep_indent(wrap, here.offset);
    }
    if ((found & BoundaryBefore) != 0) {
        breaks.last_boundary = here;
    }
}

// The traits of the character that begins bytes[0..length) of the piece: a
// valid UTF-8 one, or a byte alone, which shows as U+FFFD.
BreakTraits traits_at(const unsigned char* bytes, std::size_t length, std::size_t& character)
{
    if (bytes[0] < ASCII_END) {
        character = 1;
        return ascii_break_traits(bytes[0]);
    }
    std::uint32_t code_point = REPLACEMENT_CHARACTER;
    character = decode_utf8(bytes, length, code_point);
    character = character > 0 ? character : 1;
    return break_traits_of(code_point);
}

// Where the engines look next after the character at bytes[at], of
// character bytes: at the last of the run of its kind that it begins, if it
// has more than one, else past it. A character of no kind has no run.
std::size_t next_to_see(const unsigned char* bytes, std::size_t at, std::size_t character, std::size_t end)
{
    std::size_t last = at;
    if (letter_length(bytes + at, end - at) > 0) {
        for (std::size_t next = at + character, each = 0;
             next < end && (each = letter_length(bytes + next, end - next)) > 0; next += each) {
            last = next;
        }
    } else if (is_ideograph(bytes + at, end - at)) {
        for (std::size_t next = at + IDEOGRAPH_BYTES; is_ideograph(bytes + next, end - next);
             next += IDEOGRAPH_BYTES) {
            last = next;
        }
    }
    return last > at ? last : at + character;
}

// The break engines see what they have not seen yet: the piece's characters
// after seen, then the pending blanks, as the characters came. Of a run of
// ASCII letters and digits or of ideographs they see the first and the
// last: those between make no break that the last does not move on, and
// leave the engines as each of them would (line_breaking.cpp). What they
// find is held in locals: a store of a byte of the piece could change any
// member of the wrap, as far as a compiler knows, but none of these.
void catch_up(Wrap& wrap)
{
    const auto* piece = reinterpret_cast<const unsigned char*>(wrap.piece);
    const std::size_t length = wrap.length;
    PieceBreaks breaks = wrap.breaks;
    std::size_t at = wrap.seen;
    char colour = wrap.seen_colour;
    while (at < length) {
        const std::size_t blanks_from = at;
        if (piece[at] == BLANK) {
            see_blanks(breaks, CutPoint{at, colour});
            while (at < length && piece[at] == BLANK) {
                ++at;
            }
            if (at == length) {
                break;  // never so: blanks go on the piece before text alone
            }
        }
        const std::size_t character_at = at;
        const char before = colour;
        if (wrap.piece[at] == COLOUR_CODE_MARK) {
            colour = static_cast<char>(piece[at + 1]);
            at += COLOUR_CODE_LENGTH;
        }
        std::size_t character = 0;
        const BreakTraits traits = traits_at(piece + at, length - at, character);
        const bool ends_leading_run = breaks.engines.in_leading_run && !traits.space;
        const unsigned int found = see_text(breaks, traits, CutPoint{blanks_from, before});
        note_character(wrap, breaks, found, ends_leading_run, CutPoint{character_at, before});
        at = next_to_see(piece, at, character, length);
    }
    if (wrap.pending_blanks > 0) {
        see_blanks(breaks, CutPoint{length, wrap.piece_colour});
    }
    wrap.breaks = breaks;
}

// Puts text on the piece, whole characters in colour that fit there after
// the blanks pending before them, the first and the last of them no blank.
void put_text(Wrap& wrap, const unsigned char* bytes, std::size_t length, char colour)
{
    if (wrap.pending_blanks > 0) {
        place_pending_blanks(wrap);
    }
    const std::size_t from = wrap.length;
    append_code(wrap, colour);
    std::memcpy(wrap.piece + wrap.length, bytes, length);
    wrap.length += length;
    wrap.stray_count = 0;
    if (!wrap.has_words && shows_something(wrap.piece, from, wrap.length)) {
        wrap.has_words = true;
        wrap.line_has_words = true;
    }
    if (from < QUOTE_DELIMITER_LENGTH && wrap.length >= QUOTE_DELIMITER_LENGTH) {
        guard_delimiter(wrap);
    }
}

// The bytes that text of length bytes in colour needs on the piece, with
// the blanks pending before it.
std::size_t bytes_needed(const Wrap& wrap, std::size_t length, char colour)
{
    return wrap.length + wrap.pending_blanks + code_bytes(wrap, colour) + length;
}

// A character of text of traits that does not fit: the engines see what
// came before it and it, the piece makes room, and it goes on the piece.
void place_beyond_room(Wrap& wrap, const unsigned char* bytes, std::size_t length, BreakTraits traits,
                       char colour)
{
    catch_up(wrap);
    const bool ends_leading_run = wrap.breaks.engines.in_leading_run && !traits.space;
    const unsigned int found = see_text(wrap.breaks, traits, CutPoint{wrap.length, wrap.piece_colour});
    while (bytes_needed(wrap, length, colour) > MADE_LINE_LIMIT) {
        make_room(wrap, found);
    }
    if (wrap.pending_blanks > 0) {
        place_pending_blanks(wrap);
    }
    note_character(wrap, wrap.breaks, found, ends_leading_run, CutPoint{wrap.length, wrap.piece_colour});
    put_text(wrap, bytes, length, colour);
    wrap.seen = wrap.length;
    wrap.seen_colour = wrap.piece_colour;
}

void place_character(Wrap& wrap, const Character& character)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(character.bytes);
    if (bytes_needed(wrap, character.length, character.colour) <= MADE_LINE_LIMIT) {
        put_text(wrap, bytes, character.length, character.colour);
    } else {
        place_beyond_room(wrap, bytes, character.length, character.traits, character.colour);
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
void wrap_text_character(Wrap& wrap, const Character& character)
{
    const auto byte = static_cast<unsigned char>(character.bytes[0]);
    if (character.length > 1 || byte < ASCII_END) {
        place_character(wrap, character);
        return;
    }
    if (completes_a_character(wrap, byte)) {
        warn_once(*wrap.output, StrayByteDropped);
        return;
    }
    const std::size_t count = wrap.stray_count;
    place_character(wrap, character);  // which sets no stray byte aside, as no text does
    // The last STRAYS_HELD, which is as many as a character has after its first byte.
    const std::size_t kept = std::min(count, STRAYS_HELD - 1);
    std::memmove(wrap.stray, wrap.stray + count - kept, kept);
    wrap.stray[kept] = byte;
    wrap.stray_count = kept + 1;
}

// How many of the plain text bytes[0..length) go on the piece as they stand:
// its characters up to the last that fits, after the blanks pending, in
// colour, without the blanks at their end. Until the piece holds as many
// bytes as a delimiter, a byte is kept for the blank that may guard one.
std::size_t text_that_fits(const Wrap& wrap, const unsigned char* bytes, std::size_t length, char colour)
{
    const std::size_t limit = MADE_LINE_LIMIT - (wrap.length < QUOTE_DELIMITER_LENGTH ? 1 : 0);
    const std::size_t needed = bytes_needed(wrap, length, colour);
    std::size_t end = length;
    if (needed > limit) {
        end = needed - length < limit ? limit - (needed - length) : 0;
        while (end > 0 && is_utf8_continuation(bytes[end])) {
            --end;
        }
    }
    while (end > 0 && bytes[end - 1] == BLANK) {
        --end;
    }
    return end;
}

}  // namespace

void start_wrap(Wrap& wrap, LineOutput& output)
{
    wrap.output = &output;
    empty_piece(wrap);
    wrap.pending_blanks = 0;
    wrap.breaks.engines = WrapBreaks{};
    wrap.indent_length = 0;
    wrap.continuation = false;
    wrap.line_has_words = false;
    wrap.stray_count = 0;
}

void wrap_character(Wrap& wrap, const Character& character)
{
    if (character.length == 1 && static_cast<unsigned char>(character.bytes[0]) == BLANK) {
        wrap_blanks(wrap, 1);
    } else {
        wrap_text_character(wrap, character);
    }
}

void wrap_blanks(Wrap& wrap, std::size_t count)
{
    wrap.pending_blanks += count;
    wrap.stray_count = 0;
}

void wrap_text(Wrap& wrap, const unsigned char* bytes, std::size_t length, char colour)
{
    std::size_t at = 0;
    while (at < length) {
        if (bytes[at] == BLANK) {
            const std::size_t from = at;
            while (at < length && bytes[at] == BLANK) {
                ++at;
            }
            wrap_blanks(wrap, at - from);
        } else if (const std::size_t fits = text_that_fits(wrap, bytes + at, length - at, colour); fits > 0) {
            put_text(wrap, bytes + at, fits, colour);
            at += fits;
        } else {
            std::size_t character = 0;
            const BreakTraits traits = traits_at(bytes + at, length - at, character);
            place_beyond_room(wrap, bytes + at, character, traits, colour);
            at += character;
        }
    }
}

void wrap_line(Wrap& wrap, const unsigned char* bytes, std::size_t length, char colour)
{
    std::size_t end = length;
    while (end > 0 && bytes[end - 1] == BLANK) {
        --end;
    }
    const auto* text = reinterpret_cast<const char*>(bytes);
    if (colour == QUOTE_LINE_COLOUR && end <= MADE_LINE_LIMIT && shows_something(text, 0, end) &&
        !is_delimiter_line(text, end)) {
        pass_made_line(*wrap.output->sink, text, end, false);
        wrap.line_has_words = true;
    } else {
        wrap_text(wrap, bytes, length, colour);
    }
}

void finish_wrap(const Wrap& wrap)
{
    if (wrap.has_words) {
        pass_piece(wrap, wrap.length);
    } else if (!wrap.line_has_words) {
        pass_piece(wrap, 0);
    }
}
