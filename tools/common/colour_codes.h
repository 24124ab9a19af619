// quimbo's colour codes as the tools read them, and the colours they stand
// for. A colour code is the byte 0x03 and one ASCII digit, 0 to 9; any other
// 0x03 is a control byte like any other. Each digit names a colour of the DOS
// text palette, here as the SGR foreground a terminal shows it in:
// quimbo-colour writes it, and quimbo-import gives what a terminal shows the
// code of the nearest of them. Inline: every character of a line asks for
// the code of its colour.
#pragma once

#include <cstddef>

#include "quote_file.h"

constexpr unsigned char COLOUR_MARK = static_cast<unsigned char>(COLOUR_CODE_MARK);
constexpr char FIRST_COLOUR_DIGIT = '0';
constexpr char LAST_COLOUR_DIGIT = '9';
constexpr std::size_t COLOUR_CODES = 10;
// The bytes of a colour code, and the columns a DOS screen shows it in.
constexpr std::size_t COLOUR_CODE_LENGTH = 2;

constexpr bool is_colour_digit(unsigned char byte)
{
    return byte >= FIRST_COLOUR_DIGIT && byte <= LAST_COLOUR_DIGIT;
}

// Whether bytes[0..length) begin with a colour code.
constexpr bool begins_colour_code(const unsigned char* bytes, std::size_t length)
{
    return length >= COLOUR_CODE_LENGTH && bytes[0] == COLOUR_MARK && is_colour_digit(bytes[1]);
}

// The SGR parameters of the colours: the reset, and the foregrounds, dark and
// bright, SGR_HUES from each first in the order black, red, green, yellow,
// blue, magenta, cyan, white.
constexpr unsigned char SGR_RESET = 0;
constexpr unsigned char SGR_DARK_FIRST = 30;
constexpr unsigned char SGR_BRIGHT_FIRST = 90;
constexpr unsigned char SGR_HUES = 8;

// The palette: the SGR parameter of each code's colour. Codes 1 to 9 are the
// DOS palette's blue, green, cyan, red, magenta, brown, light grey, dark grey
// and light blue; code 0, black there, would hide the text on a terminal, so
// it ends the colour instead and gives the terminal's own back.
constexpr unsigned char SGR_OF_CODE[COLOUR_CODES] = {SGR_RESET, 34, 32, 36, 31, 35, 33, 37, 90, 94};

// The way back, which quimbo-import takes: the colour of a terminal that
// follows the colour sequences (SGR) it is given, as the foreground's SGR
// number (30..37, 90..97; 0 the default, which a reset gives) and bold. A
// collection's code 0 gives the terminal's own colour, which no SGR
// foreground gives.
struct TerminalColour {
    unsigned char foreground;
    bool bold;
};

constexpr TerminalColour DEFAULT_TERMINAL_COLOUR{0, false};
constexpr unsigned char TERMINAL_OWN_FOREGROUND = 0xFF;

constexpr bool is_sgr_foreground(unsigned int value)
{
    return (value >= SGR_DARK_FIRST && value < SGR_DARK_FIRST + SGR_HUES) ||
           (value >= SGR_BRIGHT_FIRST && value < SGR_BRIGHT_FIRST + SGR_HUES);
}

// The digit of the code whose colour is the SGR parameter's, or '\0' when
// none is.
constexpr char code_of_parameter(unsigned int parameter)
{
    for (std::size_t each = 1; each < COLOUR_CODES; ++each) {
        if (SGR_OF_CODE[each] == parameter) {
            return static_cast<char>(FIRST_COLOUR_DIGIT + each);
        }
    }
    return '\0';
}

// The digit of the code whose colour is nearest to each foreground, dark and
// bright, by hue: many foregrounds share a code. It is the code of that very
// foreground, else of its hue in the other intensity, which the palette has
// for every hue (so dark black is dark grey, bright red red).
struct NearestCodes {
    char dark[SGR_HUES];
    char bright[SGR_HUES];
};

constexpr char nearest_code(unsigned int foreground, unsigned int other_intensity)
{
    const char exact = code_of_parameter(foreground);
    return exact != '\0' ? exact : code_of_parameter(other_intensity);
}

constexpr NearestCodes nearest_codes()
{
    constexpr unsigned int INTENSITY_STEP = SGR_BRIGHT_FIRST - SGR_DARK_FIRST;
    NearestCodes codes{};
    for (unsigned int hue = 0; hue < SGR_HUES; ++hue) {
        const unsigned int dark = SGR_DARK_FIRST + hue;
        codes.dark[hue] = nearest_code(dark, dark + INTENSITY_STEP);
        codes.bright[hue] = nearest_code(dark + INTENSITY_STEP, dark);
    }
    return codes;
}

constexpr NearestCodes NEAREST_CODES = nearest_codes();

constexpr bool has_every_hue(const NearestCodes& codes)
{
    for (std::size_t hue = 0; hue < SGR_HUES; ++hue) {
        if (codes.dark[hue] == '\0' || codes.bright[hue] == '\0') {
            return false;
        }
    }
    return true;
}
static_assert(has_every_hue(NEAREST_CODES), "the palette has each hue, dark or bright");

// The digit of the code nearest to what the terminal shows. Most terminals
// show a bold colour bright; the default colour, after a reset, is that of
// quote lines; the terminal's own is code 0.
constexpr char colour_digit(TerminalColour colour)
{
    if (colour.foreground >= SGR_BRIGHT_FIRST && colour.foreground < SGR_BRIGHT_FIRST + SGR_HUES) {
        return NEAREST_CODES.bright[colour.foreground - SGR_BRIGHT_FIRST];
    }
    if (colour.foreground >= SGR_DARK_FIRST && colour.foreground < SGR_DARK_FIRST + SGR_HUES) {
        const unsigned int hue = colour.foreground - SGR_DARK_FIRST;
        return colour.bold ? NEAREST_CODES.bright[hue] : NEAREST_CODES.dark[hue];
    }
    return colour.foreground == TERMINAL_OWN_FOREGROUND ? FIRST_COLOUR_DIGIT : QUOTE_LINE_COLOUR;
}

// The colour quimbo shows for the colour code of digit.
constexpr TerminalColour colour_of_code(char digit)
{
    const unsigned char parameter = SGR_OF_CODE[digit - FIRST_COLOUR_DIGIT];
    return TerminalColour{parameter == SGR_RESET ? TERMINAL_OWN_FOREGROUND : parameter, false};
}
