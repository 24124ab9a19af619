// The import's mapping between a terminal's colours and quimbo's colour
// codes: the colour a terminal shows becomes the code of quimbo's nearest
// colour, and a collection's colour code the colour quimbo shows for it.
// Inline: every line asks for the colour in force.
#pragma once

#include "quote_file.h"
#include "sgr_colours.h"

// The digits of quimbo's colours by the SGR number of a foreground: 30..37
// and their bright forms 90..97 in the order black, red, green, yellow, blue,
// magenta, cyan, white; and the foreground of each colour code 0..9. A
// collection's code 0 ends the colour: it gives the terminal's own colour,
// which no SGR foreground gives here (a reset gives the colour of the quote
// lines).
constexpr char DARK_DIGITS[SGR_COLOURS] = {'8', '4', '2', '6', '1', '5', '3', '7'};
constexpr char BRIGHT_DIGITS[SGR_COLOURS] = {'8', '4', '2', '6', '9', '5', '3', '7'};
constexpr unsigned char TERMINAL_OWN_FOREGROUND = 0xFF;
constexpr char END_OF_COLOUR_DIGIT = '0';
constexpr char FIRST_COLOUR_DIGIT = END_OF_COLOUR_DIGIT;
constexpr char LAST_COLOUR_DIGIT = '9';
constexpr unsigned char FOREGROUND_OF_DIGIT[] = {TERMINAL_OWN_FOREGROUND, 34, 0, 36, 31, 35, 33, 37, 90, 94};

constexpr unsigned char SGR_BLUE = 34;
constexpr unsigned char SGR_BRIGHT_BLUE = 94;

// The digit of quimbo's colour nearest to what the terminal shows.
inline char colour_digit(TerminalColour colour)
{
    if (colour.foreground >= SGR_BRIGHT_FIRST && colour.foreground < SGR_BRIGHT_FIRST + SGR_COLOURS) {
        return BRIGHT_DIGITS[colour.foreground - SGR_BRIGHT_FIRST];
    }
    if (colour.foreground >= SGR_DARK_FIRST && colour.foreground < SGR_DARK_FIRST + SGR_COLOURS) {
        // A bold blue is shown bright on most terminals, the other bold colours close enough to their own.
        return colour.bold && colour.foreground == SGR_BLUE
                   ? BRIGHT_DIGITS[SGR_BRIGHT_BLUE - SGR_BRIGHT_FIRST]
                   : DARK_DIGITS[colour.foreground - SGR_DARK_FIRST];
    }
    return colour.foreground == TERMINAL_OWN_FOREGROUND ? END_OF_COLOUR_DIGIT : QUOTE_LINE_COLOUR;
}

// The colour quimbo shows for a colour code of digit, FIRST_COLOUR_DIGIT to
// LAST_COLOUR_DIGIT.
inline TerminalColour colour_of_code(char digit)
{
    return TerminalColour{FOREGROUND_OF_DIGIT[digit - FIRST_COLOUR_DIGIT], false};
}
