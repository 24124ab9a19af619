#include "colour_filter.h"

#include <cstring>
#include <string_view>

#include "quote_file.h"

namespace {

// The ten colours of the DOS text palette that the codes come from, as SGR
// sequences. Code 0, black there, would hide the text on a terminal, so it
// ends the colour instead and gives the terminal's own back.
constexpr std::string_view SGR_OF_CODE[] = {
    "\x1b[0m",   // 0: the terminal's default
    "\x1b[34m",  // 1: blue
    "\x1b[32m",  // 2: green
    "\x1b[36m",  // 3: cyan
    "\x1b[31m",  // 4: red
    "\x1b[35m",  // 5: magenta
    "\x1b[33m",  // 6: brown
    "\x1b[37m",  // 7: light grey
    "\x1b[90m",  // 8: dark grey
    "\x1b[94m",  // 9: light blue
};
constexpr int DEFAULT_COLOUR = 0;

constexpr char WHEN_AUTO[] = "auto";
constexpr char WHEN_ALWAYS[] = "always";
constexpr char WHEN_NEVER[] = "never";
constexpr char DUMB_TERMINAL[] = "dumb";

bool is_code_digit(char byte) { return byte >= '0' && byte <= '9'; }

char* put(char* output, std::string_view bytes)
{
    std::memcpy(output, bytes.data(), bytes.size());
    return output + bytes.size();
}

// The code of the digit: the colour it names comes into force.
char* put_code(ColourFilter& filter, char digit, char* output)
{
    filter.colour = digit - '0';
    if (filter.mode == StripColours) {
        return output;
    }
    return put(output, SGR_OF_CODE[filter.colour]);
}

bool is_set(const char* variable) { return variable != nullptr && variable[0] != '\0'; }

}  // namespace

std::size_t filter_colours(ColourFilter& filter, const char* input, std::size_t length, char* output)
{
    const char* read = input;
    const char* const end = input + length;
    char* write = output;
    if (filter.mark_held && read != end) {
        filter.mark_held = false;
        if (is_code_digit(*read)) {
            write = put_code(filter, *read++, write);
        } else {
            *write++ = COLOUR_CODE_MARK;
        }
    }
    // The text between two codes is copied whole: quimbo's lines are tens of
    // bytes long, each behind one code.
    while (read != end) {
        const auto* mark = static_cast<const char*>(
            std::memchr(read, COLOUR_CODE_MARK, static_cast<std::size_t>(end - read)));
        const char* const text_end = mark == nullptr ? end : mark;
        write = put(write, std::string_view(read, static_cast<std::size_t>(text_end - read)));
        if (mark == nullptr) {
            break;
        }
        if (mark + 1 == end) {
            filter.mark_held = true;
            break;
        }
        if (is_code_digit(mark[1])) {
            write = put_code(filter, mark[1], write);
            read = mark + 2;
        } else {
            *write++ = COLOUR_CODE_MARK;
            read = mark + 1;
        }
    }
    return static_cast<std::size_t>(write - output);
}

std::size_t finish_colours(ColourFilter& filter, char* output)
{
    char* write = output;
    if (filter.mark_held) {
        *write++ = COLOUR_CODE_MARK;
    }
    if (filter.mode == ShowColours && filter.colour != DEFAULT_COLOUR) {
        write = put(write, SGR_OF_CODE[DEFAULT_COLOUR]);
    }
    filter = colour_filter(filter.mode);
    return static_cast<std::size_t>(write - output);
}

bool parse_colour_when(const char* word, ColourWhen& when)
{
    if (std::strcmp(word, WHEN_AUTO) == 0) {
        when = ColourAuto;
    } else if (std::strcmp(word, WHEN_ALWAYS) == 0) {
        when = ColourAlways;
    } else if (std::strcmp(word, WHEN_NEVER) == 0) {
        when = ColourNever;
    } else {
        return false;
    }
    return true;
}

ColourMode colour_mode(ColourWhen when, bool output_is_terminal, const char* no_color, const char* term)
{
    if (when == ColourAuto) {
        const bool shows =
            output_is_terminal && !is_set(no_color) && is_set(term) && std::strcmp(term, DUMB_TERMINAL) != 0;
        return shows ? ShowColours : StripColours;
    }
    return when == ColourAlways ? ShowColours : StripColours;
}
