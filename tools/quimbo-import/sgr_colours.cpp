#include "sgr_colours.h"

#include <algorithm>

#include "byte_names.h"
#include "utf8.h"

namespace {

// The parameters of a colour sequence that change its foreground.
constexpr unsigned int SGR_BOLD = 1;
constexpr unsigned int SGR_NORMAL_INTENSITY = 22;
constexpr unsigned int SGR_DEFAULT_FOREGROUND = 39;
constexpr unsigned int SGR_EXTENDED_FOREGROUND = 38;
constexpr unsigned int SGR_EXTENDED_BACKGROUND = 48;
constexpr unsigned int SGR_INDEXED = 5;  // 38;5;N: one parameter follows
constexpr unsigned int SGR_DIRECT = 2;   // 38;2;R;G;B: three follow
constexpr unsigned int SGR_DIRECT_PARAMETERS = 3;
constexpr unsigned int SGR_PARAMETER_CAP = 10000;  // a larger one means nothing
constexpr unsigned char SGR_FINAL = 'm';
constexpr unsigned char CSI_7BIT = '[';

// The parameters of a colour sequence, between its introducer and its final
// byte: numbers separated by ';' (a ':' joins the parts of one).
struct SgrParameters {
    const unsigned char* at;
    const unsigned char* end;
};

// The next parameter's value; sub_parameters is set when ':' parts follow it.
bool next_parameter(SgrParameters& parameters, unsigned int& value, bool& sub_parameters)
{
    if (parameters.at > parameters.end) {
        return false;
    }
    value = 0;
    sub_parameters = false;
    while (parameters.at < parameters.end && *parameters.at != ';') {
        if (*parameters.at == ':') {
            sub_parameters = true;
        } else if (!sub_parameters) {
            value = std::min(value * 10 + static_cast<unsigned int>(*parameters.at - '0'), SGR_PARAMETER_CAP);
        }
        ++parameters.at;
    }
    ++parameters.at;  // past the ';', or past the end: none is left
    return true;
}

// 38;5;N and 38;2;R;G;B (and 48, the background) take the parameters after them.
void skip_extended_colour(SgrParameters& parameters)
{
    unsigned int form = 0;
    bool sub_parameters = false;
    if (!next_parameter(parameters, form, sub_parameters)) {
        return;
    }
    const unsigned int count = form == SGR_INDEXED ? 1 : form == SGR_DIRECT ? SGR_DIRECT_PARAMETERS : 0;
    unsigned int ignored = 0;
    for (unsigned int i = 0; i < count && next_parameter(parameters, ignored, sub_parameters); ++i) {
    }
}

// 38:5:N and 38:2::R:G:B hold their colour in their own ':' parts.
void apply_parameter(TerminalColour& colour, unsigned int value, bool sub_parameters,
                     SgrParameters& parameters)
{
    if (value == SGR_RESET) {
        colour = DEFAULT_TERMINAL_COLOUR;
    } else if (value == SGR_BOLD) {
        colour.bold = true;
    } else if (value == SGR_NORMAL_INTENSITY) {
        colour.bold = false;
    } else if (value == SGR_DEFAULT_FOREGROUND) {
        colour.foreground = 0;
    } else if (is_sgr_foreground(value)) {
        colour.foreground = static_cast<unsigned char>(value);
    } else if ((value == SGR_EXTENDED_FOREGROUND || value == SGR_EXTENDED_BACKGROUND) && !sub_parameters) {
        skip_extended_colour(parameters);
    }
}

// The bytes of ESC [ or CSI (a byte, or U+009B) that begin a control
// sequence; 0: neither.
std::size_t introducer_of(const unsigned char* bytes, std::size_t length)
{
    const std::size_t c1 = length >= 1 ? c1_control_length(bytes, length) : 0;
    if (c1 > 0 && bytes[c1 - 1] == C1_CSI) {
        return c1;
    }
    if (length >= 2 && bytes[0] == ESCAPE && bytes[1] == CSI_7BIT) {
        return 2;
    }
    return 0;
}

void apply_parameters(TerminalColour& colour, SgrParameters parameters)
{
    TerminalColour result = colour;
    unsigned int value = 0;
    bool sub_parameters = false;
    while (next_parameter(parameters, value, sub_parameters)) {
        apply_parameter(result, value, sub_parameters, parameters);
    }
    colour = result;
}

}  // namespace

bool apply_colour_sequence(TerminalColour& colour, const unsigned char* bytes, std::size_t length)
{
    const std::size_t introducer = introducer_of(bytes, length);
    if (introducer == 0 || length <= introducer || bytes[length - 1] != SGR_FINAL) {
        return false;
    }
    const SgrParameters parameters{bytes + introducer, bytes + length - 1};
    if (!std::all_of(parameters.at, parameters.end, is_colour_parameter)) {
        return false;
    }
    apply_parameters(colour, parameters);
    return true;
}

void apply_found_colour_sequence(TerminalColour& colour, const unsigned char* bytes, std::size_t length)
{
    apply_parameters(colour, SgrParameters{bytes + introducer_of(bytes, length), bytes + length - 1});
}

std::size_t colour_sequence_length(const unsigned char* bytes, std::size_t length)
{
    const std::size_t end = std::min(length, LONGEST_COLOUR_SEQUENCE);
    const std::size_t introducer = introducer_of(bytes, end);
    if (introducer == 0) {
        return 0;
    }
    std::size_t at = introducer;
    while (at < end && is_colour_parameter(bytes[at])) {
        ++at;
    }
    return at < end && bytes[at] == SGR_FINAL ? at + 1 : 0;
}
