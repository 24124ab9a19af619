// What the tools tell the keeper of a collection about it, in the same words
// whichever tool finds it: lines that look like delimiter lines and are not,
// a preamble that outweighs the quotes, quotes that no draw shows and quotes
// too long for a screen.
#pragma once

#include <cstddef>

enum DelimiterLookAlike {
    NoLookAlike,
    BlankedDelimiter,  // blanks, then "*#*"
    LoneStarHash,      // "*#" and nothing after it but blanks
    NulInDelimiter,    // "*#*" with a NUL among its first three characters
};

// Whether a line (or the first chunk of one), which is no delimiter line,
// looks like one to a writer. A tab counts as a blank; a line end may follow.
DelimiterLookAlike look_alike_delimiter(const char* line, std::size_t length);

// The finding of a look-alike: "blank before "*#*": this is no delimiter line".
const char* look_alike_message(DelimiterLookAlike look_alike);

constexpr std::size_t FINDING_SIZE = 200;

// Writes into finding (FINDING_SIZE bytes) what a preamble larger than the
// quotes costs: every run of quimbo reads it.
void describe_large_preamble(char* finding, unsigned long long preamble_bytes,
                             unsigned long long quote_bytes);

// Writes into finding (FINDING_SIZE bytes) that of a collection of the given
// quotes, more than quimbo draws, those past the last drawn are never shown.
void describe_undrawn_quotes(char* finding, unsigned long long quotes);

// The rows of the screen of DOS, and the most lines of a quote that fit it as
// quimbo shows it: below the banner's 3 rows, above the closing empty row and
// the prompt after it.
constexpr unsigned long long SCREEN_ROWS = 25;
constexpr unsigned long long LINES_THAT_FIT_A_SCREEN = SCREEN_ROWS - 3 - 1 - 1;

// Writes into finding (FINDING_SIZE bytes) that count quotes, the first of
// them numbered first and the longest of longest lines, have more lines than
// fit a screen.
void describe_long_quotes(char* finding, unsigned long long count, unsigned long long first,
                          unsigned long long longest);
