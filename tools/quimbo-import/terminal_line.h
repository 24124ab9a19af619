// The terminal's line: characters are written as a terminal writes them,
// and passed on to the wrap in the order they stand. A tab moves on to the
// next multiple of TAB_STOP columns, writing blanks only where nothing was
// written yet; a backspace steps back one character, and the character
// written last in a place is the one kept. A line with no backspace is passed
// through: each character goes to the wrap as it comes.
#pragma once

#include <cstddef>

#include "line_character.h"
#include "wrap.h"

constexpr std::size_t TAB_STOP = 8;

constexpr std::size_t next_tab_stop(std::size_t column) { return (column / TAB_STOP + 1) * TAB_STOP; }

// A line with a backspace in it, or one given in parts, is held this many
// characters at a time: when a longer one goes on, its first half is wrapped
// and passed on, so a backspace reaches back at least OVERSTRIKE_REACH
// characters and a line of any length takes the same memory.
constexpr std::size_t HELD_CHARACTERS = 4096;
constexpr std::size_t OVERSTRIKE_REACH = HELD_CHARACTERS / 2;

struct TerminalLine {
    Wrap* wrap;
    Character held[HELD_CHARACTERS];
    std::size_t held_count;
    std::size_t cursor;          // the character written next, within the held characters
    std::size_t passed_columns;  // of the characters passed on before the held ones
    bool passes_through;         // the line has no backspace: no character is held
};

// Readies line for a line whose characters go to wrap.
void start_terminal_line(TerminalLine& line, Wrap& wrap, bool passes_through);

void write_character(TerminalLine& line, const Character& character);

void write_tab(TerminalLine& line);

void write_backspace(TerminalLine& line);

// Counts the columns of characters that the line making put on the wrap
// itself, when the line passes through.
inline void count_passed_columns(TerminalLine& line, std::size_t columns) { line.passed_columns += columns; }

// Passes on the characters held at the line's end.
void finish_terminal_line(TerminalLine& line);
