// The terminal's line: characters are written as a terminal writes them,
// and passed on to the wrap in the order they stand. A tab moves on to the
// next multiple of TAB_STOP columns, writing blanks only where nothing was
// written yet; a backspace steps back one character, and the character
// written last in a place is the one kept. A line with no backspace is passed
// through: each character goes to the wrap as it comes, a run of plain text
// at once.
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
    bool counts_columns;         // the line has a tab, whose stop the columns before it give
};

// Readies line for a line whose characters go to wrap, given whole, as
// bytes[0..length) before they are read: one with no backspace passes
// through, and one with no tab needs no count of its columns.
void start_terminal_line(TerminalLine& line, Wrap& wrap, const char* bytes, std::size_t length);

// Readies line for a line given whole and known to hold no backspace and
// no tab: it passes through.
void start_plain_terminal_line(TerminalLine& line, Wrap& wrap);

// Readies line for a line given in parts: every character of it is held.
void start_held_terminal_line(TerminalLine& line, Wrap& wrap);

void write_character(TerminalLine& line, const Character& character);

// Writes the characters of bytes[0..length) in colour up to the first byte
// that begins no plain character (printable ASCII or a valid UTF-8
// character of text), as they would go one at a time. Returns the bytes
// taken.
std::size_t write_text(TerminalLine& line, const unsigned char* bytes, std::size_t length, char colour);

// A whole line, bytes[0..length) as read, in colour, known to be printable
// ASCII alone when printable is set, with no terminal's line begun for it:
// plain text alone passes through as the wrap passes a line as it stands,
// and so does plain text with tabs (bytes TAB), its tabs as the blanks they
// write, when they leave it within a made line; then true is returned.
bool pass_through_as_it_stands(MadeLineSink& sink, const unsigned char* bytes, std::size_t length,
                               char colour, bool printable);

void write_tab(TerminalLine& line);

void write_backspace(TerminalLine& line);

// Passes on the characters held at the line's end.
void finish_terminal_line(TerminalLine& line);
