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
    wrap.last_break = NO_CUT_POINT;
    wrap.last_boundary = NO_CUT_POINT;
    wrap.undecided = NO_CUT_POINT;
}

void empty_piece(Wrap& wrap)
{
    wrap.length = 0;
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
    move_cut_point(wrap.last_break, from, to);
    move_cut_point(wrap.last_boundary, from, to);
    move_cut_point(wrap.undecided, from, to);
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
    char carried[PIECE_ROOM];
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
    if (taken_by(wrap.settings, wrap.indent, wrap.indent_length) + code +
            taken_by(wrap.settings, carried, carried_length) <=
        wrap.settings.limit) {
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

// Whether a character of length bytes in colour fits on the piece after the
// blanks that wait for it: it takes its bytes, or one.
bool fits(const Wrap& wrap, std::size_t length, char colour)
{
    const std::size_t before = wrap.pending_blanks + code_bytes(wrap, colour);
    if (wrap.settings.one_byte_a_character) {
        return characters_in(wrap.piece, wrap.length) + before + 1 <= wrap.settings.limit;
    }
    return wrap.length + before + length <= wrap.settings.limit;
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
    if (may_cut_at(wrap, wrap.last_break.offset)) {
        cut_at(wrap, wrap.last_break, true, false);
        return;
    }
    if (wrap.removable > 0) {
        drop_indent(wrap);
        return;
    }
    const bool at_boundary = (found & BoundaryBefore) != 0;
    const CutPoint end{wrap.length, wrap.piece_colour};
    const CutPoint point =
        at_boundary || !may_cut_at(wrap, wrap.last_boundary.offset) ? end : wrap.last_boundary;
    cut_at(wrap, point, false, !at_boundary && wrap.pending_blanks > 0);
}

// A break that waited for what follows it stands when found says so.
void settle_undecided(Wrap& wrap, unsigned int found)
{
    if ((found & UndecidedStands) != 0 && wrap.undecided.offset > 0) {
        wrap.last_break = wrap.undecided;
        wrap.undecided = NO_CUT_POINT;
    }
}

void note_breaks(Wrap& wrap, unsigned int found)
{
    const CutPoint here{wrap.length, wrap.piece_colour};
    if ((found & BreakBefore) != 0) {
        wrap.last_break = here;
    }
    if ((found & UndecidedBefore) != 0) {
        wrap.undecided = (found & BoundaryBefore) != 0 ? here : NO_CUT_POINT;
    }
    settle_undecided(wrap, found);
}

void place_pending_blanks(Wrap& wrap)
{
    std::memset(wrap.piece + wrap.length, BLANK, wrap.pending_blanks);
    wrap.length += wrap.pending_blanks;
    wrap.pending_blanks = 0;
}

// The line's indent is its leading space characters as its first piece
// holds them, without their colour codes.
void keep_indent(Wrap& wrap)
{
    wrap.indent_length = 0;
    for (std::size_t at = 0; at < wrap.length; ++at) {
        if (wrap.piece[at] == COLOUR_CODE_MARK) {
            ++at;
        } else {
            wrap.indent[wrap.indent_length++] = wrap.piece[at];
        }
    }
    wrap.text_start = wrap.length;
}

// Places a character of text, before which breaks_before found found. The
// piece has room for a character's every byte after its end.
void place_found(Wrap& wrap, unsigned int found, bool ends_leading_run, const char* bytes, std::size_t length,
                 char colour, bool shows)
{
    note_breaks(wrap, found);
    while (!fits(wrap, length, colour)) {
        make_room(wrap, found);
    }
    if (wrap.pending_blanks > 0) {
        place_pending_blanks(wrap);
    }
    if (ends_leading_run && !wrap.continuation) {
        keep_indent(wrap);
    }
    if ((found & BoundaryBefore) != 0) {
        wrap.last_boundary = CutPoint{wrap.length, wrap.piece_colour};
    }
    append_code(wrap, colour);
    copy_character(wrap.piece + wrap.length, bytes, length);
    wrap.length += length;
    wrap.stray_count = 0;
    if (shows) {
        wrap.has_words = true;
        wrap.line_has_words = true;
    }
    if (wrap.length == QUOTE_DELIMITER_LENGTH) {
        guard_delimiter(wrap);
    }
}

void place_text(Wrap& wrap, const char* bytes, std::size_t length, BreakTraits traits, char colour,
                bool shows)
{
    const bool ends_leading_run = wrap.breaks.in_leading_run && !traits.space;
    place_found(wrap, breaks_before(wrap.breaks, traits), ends_leading_run, bytes, length, colour, shows);
}

// Most characters of a line follow text of their own colour and fit, past
// the line's leading space characters and the bytes where a delimiter could
// begin the piece: they only go on it after the blanks before them, as
// place_found would put them.
inline bool follows_text(const Wrap& wrap, char colour)
{
    return colour == wrap.piece_colour && !wrap.breaks.in_leading_run &&
           wrap.length >= QUOTE_DELIMITER_LENGTH;
}

// A blank, before which breaks_before found found, waits for the text after
// it; a cut at a cluster boundary before it falls before the blanks.
void place_blank(Wrap& wrap, unsigned int found)
{
    settle_undecided(wrap, found);
    if ((found & BoundaryBefore) != 0 && wrap.pending_blanks == 0) {
        wrap.last_boundary = CutPoint{wrap.length, wrap.piece_colour};
    }
    ++wrap.pending_blanks;
}

void wrap_blank(Wrap& wrap)
{
    wrap.stray_count = 0;
    place_blank(wrap, breaks_before(wrap.breaks, break_traits_of(BLANK)));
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

void place_character(Wrap& wrap, const Character& character)
{
    place_text(wrap, character.bytes, character.length, character.traits, character.colour,
               !character.no_break_space);
}

// A byte alone that follows stray bytes with nothing between (a control
// that was dropped, a character written over) must not make a character of
// them: it goes.
void wrap_text(Wrap& wrap, const Character& character)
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

// Places the characters that begin bytes[0..length) as long as they follow
// text and fit (follows_text) and the piece shows something, as place_found
// would, and the first whose break waits for what follows it with
// place_found itself; returns the bytes taken, and adds the columns they
// take to columns. What they change is held in locals whose address no call
// takes: a store of a byte of the piece could change any member of the wrap,
// as far as a compiler knows, but none of these.
std::size_t place_quickly(Wrap& wrap, const unsigned char* bytes, std::size_t length, char colour,
                          std::size_t& columns)
{
    // A character that takes one byte whatever its bytes is placed by place_found.
    if (!follows_text(wrap, colour) || !wrap.has_words || wrap.settings.one_byte_a_character) {
        return 0;
    }
    const std::size_t limit = wrap.settings.limit;
    const BreakTraits blank = ascii_break_traits(BLANK);
    char* const piece = wrap.piece;
    std::size_t end = wrap.length;
    std::size_t pending = wrap.pending_blanks;
    std::size_t break_at = 0;  // 0: none found here
    std::size_t boundary_at = 0;
    WrapBreaks breaks = wrap.breaks;
    std::size_t shown = 0;
    const unsigned char* at = bytes;
    const unsigned char* const stop = bytes + length;
    unsigned int undecided = 0;  // what breaks_before found before the character at, which ends the run
    std::size_t undecided_length = 0;
    while (at < stop) {
        if (*at == BLANK) {
            const unsigned int found = breaks_past_leading_run(breaks, blank);
            if ((found & UndecidedStands) != 0) {
                undecided = found;
                undecided_length = 1;
                break;
            }
            boundary_at = (found & BoundaryBefore) != 0 && pending == 0 ? end : boundary_at;
            ++pending;
            ++shown;
            ++at;
            continue;
        }
        std::uint32_t code_point = 0;
        const std::size_t character = plain_character(at, static_cast<std::size_t>(stop - at), code_point);
        if (character == 0 || end + pending + character > limit) {
            break;
        }
        const BreakTraits traits = *at < ASCII_END ? ascii_break_traits(*at) : break_traits_of(code_point);
        const unsigned int found = breaks_past_leading_run(breaks, traits);
        shown += traits.width;
        if ((found & (UndecidedBefore | UndecidedStands)) != 0) {
            undecided = found;
            undecided_length = character;
            break;
        }
        break_at = (found & BreakBefore) != 0 ? end : break_at;
        // No blank or one, most often: written with no branch, the byte
        // written in vain taken again by the character.
        piece[end] = static_cast<char>(BLANK);
        if (pending > 1) {
            std::memset(piece + end, BLANK, pending);
        }
        end += pending;
        pending = 0;
        boundary_at = (found & BoundaryBefore) != 0 ? end : boundary_at;
        // The piece has room for a character's every byte past its end.
        if (stop - at >= static_cast<std::ptrdiff_t>(UTF8_MOST_BYTES)) {
            std::memcpy(piece + end, at, UTF8_MOST_BYTES);
        } else {
            copy_character(piece + end, reinterpret_cast<const char*>(at), character);
        }
        end += character;
        at += character;
    }
    wrap.length = end;
    wrap.pending_blanks = pending;
    wrap.last_break = break_at > 0 ? CutPoint{break_at, colour} : wrap.last_break;
    wrap.last_boundary = boundary_at > 0 ? CutPoint{boundary_at, colour} : wrap.last_boundary;
    wrap.breaks = breaks;
    columns += shown;
    if (undecided_length > 0 && *at == BLANK) {
        place_blank(wrap, undecided);
        ++columns;
    } else if (undecided_length > 0) {
        place_found(wrap, undecided, false, reinterpret_cast<const char*>(at), undecided_length, colour,
                    undecided_length == 1 || !is_no_break_space(at, undecided_length));
    }
    at += undecided_length;
    return static_cast<std::size_t>(at - bytes);
}

}  // namespace

// Out of line: only a character that takes one byte asks for it, and inlined
// it grows the wrap's way for every other line, which the compiler then
// makes slower.
[[gnu::noinline]] std::size_t characters_in(const char* text, std::size_t length)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    std::size_t characters = 0;
    for (std::size_t at = 0; at < length; ++characters) {
        const std::size_t valid = utf8_character_length(bytes + at, length - at);
        at += valid > 0 ? valid : 1;
    }
    return characters;
}

void start_wrap(Wrap& wrap, LineOutput& output, const WrapSettings& settings)
{
    wrap.output = &output;
    wrap.settings = settings;
    empty_piece(wrap);
    wrap.pending_blanks = 0;
    wrap.breaks = WrapBreaks{};
    wrap.indent_length = 0;
    wrap.continuation = false;
    wrap.line_has_words = false;
    wrap.stray_count = 0;
}

void wrap_character(Wrap& wrap, const Character& character)
{
    if (character.length == 1 && static_cast<unsigned char>(character.bytes[0]) == BLANK) {
        wrap_blank(wrap);
    } else if (!wrap.settings.colour_codes) {
        Character plain = character;
        plain.colour = QUOTE_LINE_COLOUR;
        wrap_text(wrap, plain);
    } else {
        wrap_text(wrap, character);
    }
}

void wrap_blanks(Wrap& wrap, std::size_t count)
{
    for (std::size_t blank = 0; blank < count; ++blank) {
        wrap_blank(wrap);
    }
}

std::size_t wrap_plain_text(Wrap& wrap, const unsigned char* bytes, std::size_t length, char colour,
                            std::size_t& columns)
{
    colour = wrap.settings.colour_codes ? colour : QUOTE_LINE_COLOUR;
    std::size_t at = 0;
    while (at < length) {
        at += place_quickly(wrap, bytes + at, length - at, colour, columns);
        if (at == length) {
            break;
        }
        if (bytes[at] == BLANK) {
            wrap_blank(wrap);
            ++columns;
            ++at;
            continue;
        }
        std::uint32_t code_point = 0;
        const std::size_t character = plain_character(bytes + at, length - at, code_point);
        if (character == 0) {
            break;
        }
        const BreakTraits traits = break_traits_of(code_point);
        place_text(wrap, reinterpret_cast<const char*>(bytes + at), character, traits, colour,
                   !is_no_break_space(bytes + at, character));
        columns += traits.width;
        at += character;
    }
    if (at > 0) {
        wrap.stray_count = 0;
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
