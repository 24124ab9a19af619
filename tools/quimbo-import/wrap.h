// The wrap: the characters of a made line arrive in order, and the line is
// passed on in pieces below 80 bytes, so that quimbo reads each in one chunk.
// Where a line may break and where it may be cut is wrap_breaks.h's to say:
// a piece ends at the last break that leaves at most 79 bytes (the blanks
// there go); failing that, it is cut at the last cluster boundary that
// leaves text before it, and a cluster longer than that between two of its
// characters, never inside one. A continuation begins with the line's indent,
// its leading run of space characters, as its first piece shows it, unless
// its text does not fit then: the indent goes first, before the text is cut.
// Every piece begins in colour 2, so a colour code gives the colour in force
// again where it differs. A piece that would read as a delimiter line gets a
// blank before it. Blanks and no-break spaces alone show nothing: such a line
// is made empty, and no piece of a line is left with them alone. A byte alone
// that would make a character with the bytes alone before it goes, so that
// the line reads back as the terminal showed it.
//
// Characters come one at a time (wrap_character, wrap_blanks) or as a run of
// plain text in one colour (wrap_text), whose characters go on the piece as
// they would one at a time; the break engines see the first and the last of
// a run of letters or of ideographs alone (line_character.h). A line that
// needs no piece passes on as it stands (pass_as_it_stands).
//
// The settings a wrap is started with change what a piece may take and what
// a character takes of it, and nothing else: for a collection written in an
// 8-bit encoding, a character takes one byte whatever its UTF-8, and for a
// DOS screen a piece holds no colour code and at most 77 characters.
#pragma once

#include <cstddef>

#include "line_character.h"
#include "made_line_sink.h"
#include "wrap_breaks.h"

constexpr std::size_t STRAYS_HELD = UTF8_MOST_BYTES - 1;

// A run of letters this long at most is copied onto a piece in one move of
// this length, and the piece has room for it past its end.
constexpr std::size_t RUN_COPY = 8;
static_assert(RUN_COPY >= UTF8_MOST_BYTES);

// What a piece of a line may take, and what its characters take of it.
struct WrapSettings {
    // The most a piece takes: 79, which quimbo reads in one chunk; 77 for a
    // DOS screen, where quimbo's colour code before the line takes 2 columns.
    std::size_t limit = MADE_LINE_LIMIT;
    // A character takes one, whatever its UTF-8 (a byte alone takes one too):
    // the made lines are written afterwards in an 8-bit encoding, a byte a
    // character. Otherwise a character takes its bytes.
    bool one_byte_a_character = false;
    // A piece gives the colour of its text by colour codes; without them
    // every character is taken in colour 2, as a DOS screen shows a code as
    // two characters.
    bool colour_codes = true;
};

// The bytes a piece may hold: as many characters as the most a piece takes,
// each of up to UTF8_MOST_BYTES.
constexpr std::size_t PIECE_ROOM = MADE_LINE_LIMIT * UTF8_MOST_BYTES;

// The characters of text[0..length): valid UTF-8 characters and bytes alone.
std::size_t characters_in(const char* text, std::size_t length);

// What text[0..length) takes of a piece's limit.
inline std::size_t taken_by(const WrapSettings& settings, const char* text, std::size_t length)
{
    return settings.one_byte_a_character ? characters_in(text, length) : length;
}

// Whether a line of at most MADE_LINE_LIMIT bytes that shows as it stands
// may pass on so, as pass_as_it_stands passes it: not where a piece holds
// less, nor where its colour codes go.
inline bool lines_may_pass_as_they_stand(const WrapSettings& settings)
{
    return settings.limit == MADE_LINE_LIMIT && settings.colour_codes;
}

// A place in the piece where it may end, and the colour in force there.
struct CutPoint {
    std::size_t offset;  // 0: none
    char colour;
};

struct Wrap {
    LineOutput* output;
    WrapSettings settings;
    char piece[PIECE_ROOM + RUN_COPY];  // room for a run's copy, or a whole character's, past the end
    std::size_t length;
    std::size_t text_start;      // where the piece's text begins, after its indent: a cut falls after it
    std::size_t removable;       // of the piece's indent, what may go: a continuation's
    std::size_t pending_blanks;  // blanks that arrived after the last text, not placed yet
    // Offsets in the piece, moved with its text when it is cut.
    CutPoint last_break;
    CutPoint last_boundary;  // of a cluster
    CutPoint undecided;      // a break that a number after it withdraws (LB25)
    char piece_colour;       // in force at the piece's end; every piece begins in colour 2
    WrapBreaks breaks;
    char indent[PIECE_ROOM];  // the line's leading space characters, without colour
    std::size_t indent_length;
    bool has_words;     // the piece shows something: more than blanks and no-break spaces
    bool guarded;       // a blank was put before the piece's "*#*"
    bool continuation;  // the piece continues the line's first one
    bool line_has_words;
    // The bytes alone, no part of a character, that the line's characters end
    // with: as many as may begin a character with the next.
    unsigned char stray[STRAYS_HELD];
    std::size_t stray_count;
};

// Readies wrap for a line whose pieces and warnings go to output.
void start_wrap(Wrap& wrap, LineOutput& output, const WrapSettings& settings = {});

// The next character of the line: a blank, or text.
void wrap_character(Wrap& wrap, const Character& character);

// The next count characters of the line are blanks, as a tab writes them.
void wrap_blanks(Wrap& wrap, std::size_t count);

// The next characters of the line, those of bytes[0..length) in colour up
// to the first byte that begins no plain character (printable ASCII or a
// valid UTF-8 character of text). Returns the bytes taken.
std::size_t wrap_text(Wrap& wrap, const unsigned char* bytes, std::size_t length, char colour);

// A whole line of plain text in colour, known to be printable ASCII alone
// when printable is set, with no wrap begun for it: one that fits, in the
// colour every piece begins in, that shows something and reads as no
// delimiter line, passes on to sink as it stands, and true is returned.
bool pass_as_it_stands(MadeLineSink& sink, const unsigned char* bytes, std::size_t length, char colour,
                       bool printable);

// Passes on what is left of the line: a line that shows nothing gives one
// empty line.
void finish_wrap(const Wrap& wrap);
