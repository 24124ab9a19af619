#include "terminal_line.h"

#include <cstring>

#include "byte_names.h"
#include "quote_file.h"
#include "utf8.h"

namespace {

void pass_held(TerminalLine& line, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        wrap_character(*line.wrap, line.held[i]);
    }
}

// The held characters are full: the older half is wrapped and passed on.
constexpr std::size_t PASSED = HELD_CHARACTERS - OVERSTRIKE_REACH;

// Called only with cursor and held_count both at 4096, so taking PASSED (2048) from each cannot
// wrap below zero.
void make_room(TerminalLine& line)
{
    pass_held(line, PASSED);
    for (std::size_t i = 0; i < PASSED; ++i) {
        line.passed_columns += line.held[i].traits.width;
    }
    std::memmove(line.held, line.held + PASSED, (line.held_count - PASSED) * sizeof(Character));
    line.held_count -= PASSED;
    line.cursor -= PASSED;
}

std::size_t cursor_column(const TerminalLine& line)
{
    std::size_t column = line.passed_columns;
    for (std::size_t i = 0; i < line.cursor; ++i) {
        column += line.held[i].traits.width;
    }
    return column;
}

// The columns that the plain text bytes[0..length) takes: ASCII, looked at
// eight bytes at a time, and ideographs, most of any text, are known by
// their bytes.
std::size_t columns_of(const unsigned char* bytes, std::size_t length)
{
    std::size_t columns = 0;
    std::size_t at = 0;
    while (at < length) {
        const std::size_t ascii = ascii_prefix(bytes + at, length - at);
        columns += ascii;
        at += ascii;
        if (at == length) {
            break;
        }
        if (is_ideograph(bytes + at, length - at)) {
            columns += IDEOGRAPH_COLUMNS;
            at += IDEOGRAPH_BYTES;
        } else {
            std::uint32_t code_point = 0;
            at += decode_utf8(bytes + at, length - at, code_point);
            columns += break_traits_of(code_point).width;
        }
    }
    return columns;
}

void start(TerminalLine& line, Wrap& wrap, bool passes_through, bool counts_columns)
{
    line.wrap = &wrap;
    line.held_count = 0;
    line.cursor = 0;
    line.passed_columns = 0;
    line.passes_through = passes_through;
    line.counts_columns = counts_columns;
}

// A line of plain text and tabs passes on as it stands with its tabs as the
// blanks they write, when they leave it within a made line: the text
// between two tabs is copied whole, and takes its columns.
bool pass_expanded(MadeLineSink& sink, const unsigned char* bytes, std::size_t length, char colour)
{
    unsigned char expanded[MADE_LINE_LIMIT];
    std::size_t written = 0;
    std::size_t column = 0;
    bool printable = true;
    for (std::size_t at = 0; at < length;) {
        if (bytes[at] == TAB) {
            const std::size_t blanks = next_tab_stop(column) - column;
            if (written + blanks > MADE_LINE_LIMIT) {
                return false;
            }
            std::memset(expanded + written, BLANK, blanks);
            written += blanks;
            column += blanks;
            ++at;
            continue;
        }
        const std::size_t ascii = printable_ascii_prefix(bytes + at, length - at);
        const std::size_t text = ascii + plain_text_length(bytes + at + ascii, length - at - ascii);
        if (text == 0 || written + text > MADE_LINE_LIMIT) {
            return false;
        }
        std::memcpy(expanded + written, bytes + at, text);
        written += text;
        column += text == ascii ? text : columns_of(bytes + at, text);
        printable = printable && text == ascii;
        at += text;
    }
    return pass_as_it_stands(sink, expanded, written, colour, printable);
}

}  // namespace

void start_terminal_line(TerminalLine& line, Wrap& wrap, const char* bytes, std::size_t length)
{
    start(line, wrap, std::memchr(bytes, BACKSPACE, length) == nullptr,
          std::memchr(bytes, TAB, length) != nullptr);
}

void start_plain_terminal_line(TerminalLine& line, Wrap& wrap) { start(line, wrap, true, false); }

void start_held_terminal_line(TerminalLine& line, Wrap& wrap) { start(line, wrap, false, true); }

void write_character(TerminalLine& line, const Character& character)
{
    if (line.passes_through) {
        wrap_character(*line.wrap, character);
        line.passed_columns += character.traits.width;
        return;
    }
    // Behind held_count, after a backspace, the character replaces a held one and the count stays.
    if (line.cursor == line.held_count) {
        if (line.held_count == HELD_CHARACTERS) {
            make_room(line);
        }
        ++line.held_count;
    }
    line.held[line.cursor++] = character;
}

std::size_t write_text(TerminalLine& line, const unsigned char* bytes, std::size_t length, char colour)
{
    if (line.passes_through) {
        const std::size_t taken = wrap_text(*line.wrap, bytes, length, colour);
        if (line.counts_columns) {
            line.passed_columns += columns_of(bytes, taken);
        }
        return taken;
    }
    std::uint32_t code_point = 0;
    std::size_t at = 0;
    for (std::size_t character = 0;
         at < length && (character = plain_character(bytes + at, length - at, code_point)) > 0;
         at += character) {
        write_character(line, character_of(bytes + at, character, code_point, colour));
    }
    return at;
}

bool pass_through_as_it_stands(MadeLineSink& sink, const unsigned char* bytes, std::size_t length,
                               char colour, bool printable)
{
    // Plain text holds no backspace and no tab. A line with tabs is no longer than its expansion.
    if (pass_as_it_stands(sink, bytes, length, colour, printable)) {
        return true;
    }
    return !printable && length <= MADE_LINE_LIMIT && std::memchr(bytes, TAB, length) != nullptr &&
           pass_expanded(sink, bytes, length, colour);
}

// Like a terminal's, a tab writes blanks only where nothing was written yet.
// A blank takes no colour: the wrap gives the colour of the text after it.
void write_tab(TerminalLine& line)
{
    std::size_t column = cursor_column(line);
    const std::size_t stop = next_tab_stop(column);
    if (line.passes_through) {
        wrap_blanks(*line.wrap, stop - column);
        line.passed_columns = stop;
        return;
    }
    const Character blank = character_of_byte(BLANK, QUOTE_LINE_COLOUR);
    while (column < stop) {
        // A held character wider than one column may carry column past stop, hence the test for
        // less.
        if (line.cursor < line.held_count) {
            column += line.held[line.cursor++].traits.width;
        } else {
            // This may call make_room, but column counts from the line's start and stays right.
            write_character(line, blank);
            ++column;
        }
    }
}

void write_backspace(TerminalLine& line) { line.cursor -= line.cursor > 0 ? 1 : 0; }

// Goes by held_count, not cursor: "ab" and a backspace still passes on both.
void finish_terminal_line(TerminalLine& line) { pass_held(line, line.held_count); }
