/*
 * Keeps a line's characters in a buffer with a cursor, so that a later one can replace an earlier
 * one before the wrap gets them. Between calls, cursor <= held_count <= HELD_CHARACTERS. A line
 * begins with start_terminal_line and ends with finish_terminal_line, without which the characters
 * still held never reach the wrap.
 */
#include "terminal_line.h"

#include <cstring>

#include "byte_names.h"
#include "quote_file.h"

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

}  // namespace

void start_terminal_line(TerminalLine& line, Wrap& wrap, bool passes_through)
{
    line.wrap = &wrap;
    line.held_count = 0;
    line.cursor = 0;
    line.passed_columns = 0;
    line.passes_through = passes_through;
}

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
