#include "wrap.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "byte_names.h"
#include "colour_codes.h"
#include "quote_file.h"
#include "utf8.h"

namespace {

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

// Where text[from..to) ends without the blanks at its end: they go, at a
// cut and at the line's end.
std::size_t end_before_blanks(const char* text, std::size_t from, std::size_t to)
{
    while (to > from && static_cast<unsigned char>(text[to - 1]) == BLANK) {
        --to;
    }
    return to;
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
    const std::size_t end = end_before_blanks(wrap.piece, wrap.text_start, point.offset);
    std::size_t from = point.offset;
    while (at_break && from < wrap.length && static_cast<unsigned char>(wrap.piece[from]) == BLANK) {
        ++from;
    }
    char colour = point.colour;
    if (from < wrap.length && wrap.piece[from] == COLOUR_CODE_MARK) {
        colour = wrap.piece[from + 1];
        from += COLOUR_CODE_LENGTH;
    }
    const std::size_t carried_length = wrap.length - from;
    const bool words = shows_something(wrap.piece, from, wrap.length);
    const char end_colour = wrap.piece_colour;
    if (point.offset == wrap.length) {
        wrap.pending_blanks = blank_has_mark ? 1 : 0;
    }
    pass_piece(wrap, end);

    // The text carried moves to its place after the indent and its code.
    wrap.piece_colour = QUOTE_LINE_COLOUR;
    wrap.guarded = false;
    wrap.continuation = true;
    const std::size_t code = carried_length > 0 ? code_bytes(wrap, colour) : 0;
    const std::size_t taken = taken_by(wrap.settings, wrap.indent, wrap.indent_length) + code +
                              taken_by(wrap.settings, wrap.piece + from, carried_length);
    const std::size_t indent = taken <= wrap.settings.limit ? wrap.indent_length : 0;
    std::memmove(wrap.piece + indent + code, wrap.piece + from, carried_length);
    std::memcpy(wrap.piece, wrap.indent, indent);
    wrap.length = indent;
    wrap.text_start = indent;
    wrap.removable = indent;
    if (carried_length > 0) {
        append_code(wrap, colour);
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

// What placing text changes of the piece, in offsets: a run of characters
// holds it in a local while it places them, where no store of a byte of the
// piece changes it, as far as a compiler knows, as it may the wrap's members.
struct Placing {
    std::size_t end;          // of the piece
    std::size_t pending;      // blanks that arrived after the last text, not placed yet
    std::size_t break_at;     // the last break found, or 0
    std::size_t boundary_at;  // the last cluster boundary found, or 0
    std::size_t limit;        // the most the piece takes: here a character takes its bytes
};

inline Placing placing_of(const Wrap& wrap)
{
    return Placing{wrap.length, wrap.pending_blanks, 0, 0, wrap.settings.limit};
}

// Takes what placing found and changed, in the colour in force at its breaks.
inline void take_placing(Wrap& wrap, const Placing& placing, char colour)
{
    wrap.length = placing.end;
    wrap.pending_blanks = placing.pending;
    if (placing.break_at > 0) {
        wrap.last_break = CutPoint{placing.break_at, colour};
    }
    if (placing.boundary_at > 0) {
        wrap.last_boundary = CutPoint{placing.boundary_at, colour};
    }
}

// A break before a character of text falls before the blanks before it.
inline void note_break(Placing& placing, unsigned int found)
{
    placing.break_at = (found & BreakBefore) != 0 ? placing.end : placing.break_at;
}

// A blank waits for the text after it; a cut at a cluster boundary before
// it falls before the blanks.
inline void place_blank_at(Placing& placing, unsigned int found)
{
    placing.boundary_at =
        (found & BoundaryBefore) != 0 && placing.pending == 0 ? placing.end : placing.boundary_at;
    ++placing.pending;
}

// Puts a character of text that fits on the piece where the blanks before
// it end, with its colour code, when code is one, and the boundary before it
// that found says. The piece has room for a character's every byte past its
// end: all four go when at hand, and the next takes those after it again.
inline void put_character(Placing& placing, char* piece, unsigned int found, char code, const char* bytes,
                          std::size_t length, std::size_t at_hand)
{
    placing.boundary_at = (found & BoundaryBefore) != 0 ? placing.end : placing.boundary_at;
    if (code != '\0') {
        piece[placing.end++] = COLOUR_CODE_MARK;
        piece[placing.end++] = code;
    }
    if (at_hand >= UTF8_MOST_BYTES) {
        std::memcpy(piece + placing.end, bytes, UTF8_MOST_BYTES);
    } else {
        copy_character(piece + placing.end, bytes, length);
    }
    placing.end += length;
}

// Puts a character of text that fits on the piece after the blanks before
// it, as put_character puts it: the one placement of any character.
inline void place_fitting(Placing& placing, char* piece, unsigned int found, char code, const char* bytes,
                          std::size_t length, std::size_t at_hand)
{
    // No blank or one, most often: written with no branch, the byte written
    // in vain taken again by the character.
    piece[placing.end] = static_cast<char>(BLANK);
    if (placing.pending > 1) {
        std::memset(piece + placing.end, BLANK, placing.pending);
    }
    placing.end += placing.pending;
    placing.pending = 0;
    put_character(placing, piece, found, code, bytes, length, at_hand);
}

// What breaks_before found before a character of text that may wait for a
// number after it, or settle one that waited.
void note_undecided(Wrap& wrap, unsigned int found)
{
    if ((found & UndecidedBefore) != 0) {
        wrap.undecided =
            (found & BoundaryBefore) != 0 ? CutPoint{wrap.length, wrap.piece_colour} : NO_CUT_POINT;
    }
    settle_undecided(wrap, found);
}

// The line's indent is its leading space characters as its first piece
// holds them before end, without their colour codes; the text begins there.
void keep_indent(Wrap& wrap, std::size_t end)
{
    wrap.indent_length = 0;
    for (std::size_t at = 0; at < end; ++at) {
        if (wrap.piece[at] == COLOUR_CODE_MARK) {
            ++at;
        } else {
            wrap.indent[wrap.indent_length++] = wrap.piece[at];
        }
    }
    wrap.text_start = end;
}

// Places a character of text, before which breaks_before found found, with
// every rule: the piece makes room for it; when it ends the line's leading
// run of space characters, that run is the line's indent; it shows
// something unless it is a no-break space; a piece of a delimiter's length
// may read as one.
void place_found(Wrap& wrap, unsigned int found, bool ends_leading_run, const char* bytes, std::size_t length,
                 char colour)
{
    Placing breaking = placing_of(wrap);
    note_break(breaking, found);
    take_placing(wrap, breaking, wrap.piece_colour);
    note_undecided(wrap, found);
    while (!fits(wrap, length, colour)) {
        make_room(wrap, found);
    }
    Placing placing = placing_of(wrap);
    const char code = colour != wrap.piece_colour ? colour : '\0';
    place_fitting(placing, wrap.piece, found, code, bytes, length, length);
    take_placing(wrap, placing, wrap.piece_colour);
    wrap.piece_colour = colour;
    if (ends_leading_run && !wrap.continuation) {
        keep_indent(wrap, placing.end - length - (code != '\0' ? COLOUR_CODE_LENGTH : 0));
    }
    wrap.stray_count = 0;
    if (!is_no_break_space(reinterpret_cast<const unsigned char*>(bytes), length)) {
        wrap.has_words = true;
        wrap.line_has_words = true;
    }
    if (wrap.length == QUOTE_DELIMITER_LENGTH) {
        guard_delimiter(wrap);
    }
}

void place_text(Wrap& wrap, const char* bytes, std::size_t length, BreakTraits traits, char colour)
{
    const bool ends_leading_run = wrap.breaks.in_leading_run && !traits.space;
    place_found(wrap, breaks_before(wrap.breaks, traits), ends_leading_run, bytes, length, colour);
}

// A blank, before which breaks_before found found.
void place_blank(Wrap& wrap, unsigned int found)
{
    settle_undecided(wrap, found);
    Placing placing = placing_of(wrap);
    place_blank_at(placing, found);
    take_placing(wrap, placing, wrap.piece_colour);
}

void wrap_blank(Wrap& wrap)
{
    wrap.stray_count = 0;
    place_blank(wrap, breaks_before(wrap.breaks, ascii_break_traits(BLANK)));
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
    place_text(wrap, character.bytes, character.length, character.traits, character.colour);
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
    wrap.output->sink->byte_not_utf8();
    // The last STRAYS_HELD, which is as many as a character has after its first byte.
    const std::size_t kept = std::min(count, STRAYS_HELD - 1);
    std::memmove(wrap.stray, wrap.stray + count - kept, kept);
    wrap.stray[kept] = byte;
    wrap.stray_count = kept + 1;
}

BreakTraits traits_of_plain(const unsigned char* bytes, std::uint32_t code_point)
{
    return bytes[0] < ASCII_END ? ascii_break_traits(bytes[0]) : break_traits_of(code_point);
}

// What the engines find before a letter after a letter, and before an
// ideograph after an ideograph: no break but a boundary, and a break and a
// boundary (line_breaking.cpp, cluster_breaking.cpp); and before a blank
// after a letter, and before a letter after blanks after one: no break but
// a boundary, and a break and a boundary.
constexpr unsigned int FOUND_AMONG_LETTERS = WRAP_BREAK_FLAGS[NoBreak][1];
constexpr unsigned int FOUND_AMONG_IDEOGRAPHS = WRAP_BREAK_FLAGS[Break][1];
constexpr unsigned int FOUND_AFTER_WORD = WRAP_BREAK_FLAGS[NoBreak][1];
constexpr unsigned int FOUND_BEFORE_WORD = WRAP_BREAK_FLAGS[Break][1];

// The characters of a kind that follow the first of a run, as many as the
// room left on the piece holds: where they end, and where the last of them
// begins (null when none follows).
struct RunEnd {
    const unsigned char* end;
    const unsigned char* last;
};

// The run of the characters whose bytes length_of gives (0 for any other)
// that begins at from, within room bytes.
template <typename LengthOf>
inline RunEnd find_run(const unsigned char* from, const unsigned char* stop, std::size_t room,
                       LengthOf length_of)
{
    const unsigned char* const limit = from + std::min(room, static_cast<std::size_t>(stop - from));
    RunEnd run{from, nullptr};
    for (std::size_t character = 0;
         run.end < limit && (character = length_of(run.end, static_cast<std::size_t>(limit - run.end))) > 0;
         run.end += character) {
        run.last = run.end;
    }
    return run;
}

// Copies the run's bytes[0..length) to the piece at to, at_hand of them
// readable: a run no longer than RUN_COPY, as most runs of letters are, in
// one move of that length with no call, the bytes past it written in vain.
inline void copy_run(char* to, const unsigned char* bytes, std::size_t length, std::size_t at_hand)
{
    if (length <= RUN_COPY && at_hand >= RUN_COPY) {
        std::memcpy(to, bytes, RUN_COPY);
    } else {
        std::memcpy(to, bytes, length);
    }
}

// Places the run that follows the first of its characters, before each of
// which the engines find found, as put_character would place them one at a
// time: no blank nor colour code stands inside a run, so only the last
// character's break and boundary stand.
inline void place_found_run(Placing& placing, char* piece, unsigned int found, const unsigned char* from,
                            const RunEnd& run, const unsigned char* stop)
{
    if (run.last == nullptr) {
        return;
    }
    const std::size_t last_at = placing.end + static_cast<std::size_t>(run.last - from);
    placing.break_at = (found & BreakBefore) != 0 ? last_at : placing.break_at;
    placing.boundary_at = (found & BoundaryBefore) != 0 ? last_at : placing.boundary_at;
    copy_run(piece + placing.end, from, static_cast<std::size_t>(run.end - from),
             static_cast<std::size_t>(stop - from));
    placing.end += static_cast<std::size_t>(run.end - from);
}

// The blanks that begin bytes[at..stop).
std::size_t blanks_at(const unsigned char* at, const unsigned char* stop)
{
    const unsigned char* end = at;
    while (end < stop && *end == BLANK) {
        ++end;
    }
    return static_cast<std::size_t>(end - at);
}

// Places the letters that follow a letter, and the words of letters after
// blanks that follow them, as long as they fit, as one run: the blanks and
// the first letter of each word as place_blank_at and place_fitting place
// them one at a time, before which the engines find what they find among
// words. Returns where they end, and the last letter.
RunEnd place_words(Placing& placing, char* piece, const unsigned char* from, const unsigned char* stop)
{
    RunEnd words{from, nullptr};
    for (;;) {
        const RunEnd letters = find_run(words.end, stop, placing.limit - placing.end, letter_length);
        place_found_run(placing, piece, FOUND_AMONG_LETTERS, words.end, letters, stop);
        words = RunEnd{letters.end, letters.last != nullptr ? letters.last : words.last};
        const std::size_t blanks = blanks_at(words.end, stop);
        const unsigned char* const word = words.end + blanks;
        const std::size_t letter =
            blanks > 0 && word < stop ? letter_length(word, static_cast<std::size_t>(stop - word)) : 0;
        if (letter == 0 || placing.end + blanks + letter > placing.limit) {
            return words;
        }
        place_blank_at(placing, FOUND_AFTER_WORD);
        placing.pending += blanks - 1;
        note_break(placing, FOUND_BEFORE_WORD);
        place_fitting(placing, piece, FOUND_BEFORE_WORD, '\0', reinterpret_cast<const char*>(word), letter,
                      static_cast<std::size_t>(stop - word));
        words = RunEnd{word + letter, word};
    }
}

// Places the letters or the ideographs that follow at a letter or an
// ideograph that the engines saw, as long as they fit, and returns where
// they end; letters go on in the words after them. Each finds what the one
// before it found, and the engines step over the last as over each of them
// (line_breaking.cpp): a few instructions a character, and no look in a
// table.
const unsigned char* place_run(Placing& placing, WrapBreaks& breaks, char* piece, const unsigned char* first,
                               std::size_t first_length, BreakTraits first_traits, const unsigned char* stop)
{
    const unsigned char* const from = first + first_length;
    if (letter_length(first, first_length) == first_length) {
        const RunEnd run = place_words(placing, piece, from, stop);
        // A letter or a digit: of ASCII, known by the table of ASCII alone.
        if (run.last != nullptr && run.last[0] < ASCII_END) {
            (void)breaks_past_leading_run(breaks, ascii_break_traits(run.last[0]));
        } else if (run.last != nullptr) {
            std::uint32_t code_point = 0;
            (void)plain_character(run.last, static_cast<std::size_t>(run.end - run.last), code_point);
            (void)breaks_past_leading_run(breaks, break_traits_of(code_point));
        }
        return run.end;
    }
    if (first_length == IDEOGRAPH_BYTES && is_ideograph(first, first_length)) {
        const RunEnd run = find_run(from, stop, placing.limit - placing.end,
                                    [](const unsigned char* bytes, std::size_t length) {
                                        return is_ideograph(bytes, length) ? IDEOGRAPH_BYTES : 0;
                                    });
        place_found_run(placing, piece, FOUND_AMONG_IDEOGRAPHS, from, run, stop);
        // Ideographs have the traits of each other.
        if (run.last != nullptr) {
            (void)breaks_past_leading_run(breaks, first_traits);
        }
        return run.end;
    }
    return from;
}

// Places the characters that begin bytes[0..length) in colour as long as
// they follow text, past the line's leading run and the bytes where a
// delimiter could begin the piece, fit and wait for no number after them,
// as place_found would; returns the bytes taken. Of a run of
// letters or of ideographs the engines see the first and the last alone.
std::size_t place_quickly(Wrap& wrap, const unsigned char* bytes, std::size_t length, char colour)
{
    // Blanks wait for the text after them, in the leading run too; the
    // first text in another colour takes its code. A piece that shows
    // something and begins with no '*' reads as no delimiter line.
    const bool text_follows = !wrap.breaks.in_leading_run && wrap.has_words &&
                              (wrap.length >= QUOTE_DELIMITER_LENGTH || wrap.piece[0] != QUOTE_DELIMITER[0]);
    char code = colour != wrap.piece_colour ? colour : '\0';
    const BreakTraits blank = ascii_break_traits(BLANK);
    char* const piece = wrap.piece;
    Placing placing = placing_of(wrap);
    WrapBreaks breaks = wrap.breaks;
    const unsigned char* at = bytes;
    const unsigned char* const stop = bytes + length;
    unsigned int undecided = 0;  // what breaks_before found before the character at, which ends the run
    std::size_t undecided_length = 0;
    while (at < stop) {
        if (*at == BLANK) {
            const unsigned int found = breaks_before(breaks, blank);
            if ((found & UndecidedStands) != 0) {
                undecided = found;
                undecided_length = 1;
                break;
            }
            // A blank after a blank finds no break nor boundary that matters,
            // and leaves the engines as they were (line_breaking.cpp).
            do {
                place_blank_at(placing, found);
                ++at;
            } while (at < stop && *at == BLANK);
            continue;
        }
        std::uint32_t code_point = 0;
        const auto left = static_cast<std::size_t>(stop - at);
        const std::size_t character = text_follows ? plain_character(at, left, code_point) : 0;
        const std::size_t code_length = code != '\0' ? COLOUR_CODE_LENGTH : 0;
        if (character == 0 || placing.end + placing.pending + code_length + character > placing.limit) {
            break;
        }
        const BreakTraits traits = traits_of_plain(at, code_point);
        const unsigned int found = breaks_past_leading_run(breaks, traits);
        if ((found & (UndecidedBefore | UndecidedStands)) != 0) {
            undecided = found;
            undecided_length = character;
            break;
        }
        note_break(placing, found);
        place_fitting(placing, piece, found, code, reinterpret_cast<const char*>(at), character, left);
        if (code != '\0') {
            // What was found before the code stands in the colour before it.
            take_placing(wrap, placing, wrap.piece_colour);
            wrap.piece_colour = colour;
            placing = placing_of(wrap);
            code = '\0';
        }
        at = place_run(placing, breaks, piece, at, character, traits, stop);
    }
    take_placing(wrap, placing, colour);
    wrap.breaks = breaks;
    if (undecided_length > 0 && *at == BLANK) {
        place_blank(wrap, undecided);
    } else if (undecided_length > 0) {
        place_found(wrap, undecided, false, reinterpret_cast<const char*>(at), undecided_length, colour);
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
        wrap_text_character(wrap, plain);
    } else {
        wrap_text_character(wrap, character);
    }
}

// A blank after a blank finds no break nor boundary that matters, and leaves
// the engines as they were (line_breaking.cpp): the engines see the first.
void wrap_blanks(Wrap& wrap, std::size_t count)
{
    if (count > 0) {
        wrap_blank(wrap);
        wrap.pending_blanks += count - 1;
    }
}

std::size_t wrap_text(Wrap& wrap, const unsigned char* bytes, std::size_t length, char colour)
{
    colour = wrap.settings.colour_codes ? colour : QUOTE_LINE_COLOUR;
    // The quick way counts a character's bytes: one that takes one byte
    // whatever its bytes is placed with every rule.
    const bool quickly = !wrap.settings.one_byte_a_character;
    std::size_t at = 0;
    while (at < length) {
        at += quickly ? place_quickly(wrap, bytes + at, length - at, colour) : 0;
        if (at == length) {
            break;
        }
        if (bytes[at] == BLANK) {
            wrap_blank(wrap);
            ++at;
            continue;
        }
        std::uint32_t code_point = 0;
        const std::size_t character = plain_character(bytes + at, length - at, code_point);
        if (character == 0) {
            break;
        }
        place_text(wrap, reinterpret_cast<const char*>(bytes + at), character,
                   traits_of_plain(bytes + at, code_point), colour);
        at += character;
    }
    if (at > 0) {
        wrap.stray_count = 0;
    }
    return at;
}

bool pass_as_it_stands(MadeLineSink& sink, const unsigned char* bytes, std::size_t length, char colour,
                       bool printable)
{
    const auto* text = reinterpret_cast<const char*>(bytes);
    const std::size_t end = end_before_blanks(text, 0, length);
    // Of printable ASCII, a byte that is no blank shows something.
    if (colour != QUOTE_LINE_COLOUR || end > MADE_LINE_LIMIT ||
        (!printable && plain_text_length(bytes, end) < end) ||
        !(printable ? end > 0 : shows_something(text, 0, end)) || is_delimiter_line(text, end)) {
        return false;
    }
    pass_made_line(sink, text, end, false);
    return true;
}

void finish_wrap(const Wrap& wrap)
{
    if (wrap.has_words) {
        pass_piece(wrap, wrap.length);
    } else if (!wrap.line_has_words) {
        pass_piece(wrap, 0);
    }
}
