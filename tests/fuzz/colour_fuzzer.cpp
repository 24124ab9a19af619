// Feeds arbitrary bytes through the colour filter, whole, in two pieces at a
// split point taken from the first two bytes, and a byte at a time, in both
// modes, and checks what must hold for every input. A plain byte-at-a-time
// reading of the codes is the yardstick.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "colour_filter.h"

namespace {

constexpr char MARK = '\x03';
constexpr char ESCAPE = '\x1b';
const std::string_view SGR[] = {"\x1b[0m",  "\x1b[34m", "\x1b[32m", "\x1b[36m", "\x1b[31m",
                                "\x1b[35m", "\x1b[33m", "\x1b[37m", "\x1b[90m", "\x1b[94m"};
const std::string_view RESET = SGR[0];

void require(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}

bool is_digit(char byte) { return byte >= '0' && byte <= '9'; }

// The codes, one byte at a time: shown as their sequences, or removed.
std::string plain_filter(std::string_view input, bool show)
{
    std::string output;
    int colour = 0;
    for (std::size_t i = 0; i < input.size(); ++i) {
        if (input[i] == MARK && i + 1 < input.size() && is_digit(input[i + 1])) {
            colour = input[i + 1] - '0';
            output += show ? SGR[colour] : "";
            ++i;
        } else {
            output += input[i];
        }
    }
    return output + (show && colour != 0 ? std::string(RESET) : "");
}

std::string filtered(ColourMode mode, const std::vector<std::string_view>& pieces)
{
    ColourFilter filter = colour_filter(mode);
    std::string output;
    for (const std::string_view piece : pieces) {
        std::vector<char> room(filtered_room(piece.size()));
        output.append(room.data(), filter_colours(filter, piece.data(), piece.size(), room.data()));
    }
    char finish[FINISH_ROOM];
    return output.append(finish, finish_colours(filter, finish));
}

// Drops the ten sequences the filter writes.
std::string without_sgr(const std::string& bytes)
{
    std::string output;
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t skip = 0;
        for (const std::string_view sgr : SGR) {
            skip = std::string_view(bytes).substr(i).starts_with(sgr) ? sgr.size() : skip;
        }
        output += skip == 0 ? std::string(1, bytes[i]) : "";
        i += skip == 0 ? 1 : skip;
    }
    return output;
}

// The colour in force after all of bytes: the last sequence decides.
bool ends_in_a_colour(const std::string& bytes)
{
    std::size_t last = std::string::npos;
    std::string_view last_sgr;
    for (const std::string_view sgr : SGR) {
        const std::size_t at = bytes.rfind(sgr);
        if (at != std::string::npos && (last == std::string::npos || at > last)) {
            last = at;
            last_sgr = sgr;
        }
    }
    return last != std::string::npos && last_sgr != RESET;
}

void check_pieces(ColourMode mode, std::string_view input, std::size_t split)
{
    const std::string whole = filtered(mode, {input});
    require(filtered(mode, {input.substr(0, split), input.substr(split)}) == whole,
            "two pieces give what the whole input gives");
    std::vector<std::string_view> bytes;
    for (std::size_t i = 0; i < input.size(); ++i) {
        bytes.push_back(input.substr(i, 1));
    }
    require(filtered(mode, bytes) == whole, "a byte at a time gives what the whole input gives");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) {
        return 0;
    }
    const std::string_view input(reinterpret_cast<const char*>(data) + 2, size - 2);
    const std::size_t split = (data[0] * 256U + data[1]) % (input.size() + 1);

    const std::string never = filtered(StripColours, {input});
    const std::string always = filtered(ShowColours, {input});
    require(never == plain_filter(input, false), "never: the input with exactly the codes removed");
    require(always == plain_filter(input, true), "always: each code shown as the sequence of its colour");
    check_pieces(StripColours, input, split);
    check_pieces(ShowColours, input, split);

    // An ESC of the input could be taken for the start of a sequence; these
    // two are checked on the input without its ESC bytes.
    std::string plain_input(input);
    std::erase(plain_input, ESCAPE);
    const std::string plain_always = filtered(ShowColours, {plain_input});
    require(without_sgr(plain_always) == filtered(StripColours, {plain_input}),
            "always, its sequences removed, is never");
    require(!ends_in_a_colour(plain_always), "no colour is left in force at the end");
    return 0;
}
