// Feeds arbitrary bytes through the colour filter, whole, in two pieces at a
// split point taken from the first two bytes, and a byte at a time, in both
// modes, and checks what must hold for every input. A plain byte-at-a-time
// reading of the codes and the control bytes is the yardstick, and no control
// byte reaches a terminal but the filter's own sequences. The characters
// U+0080..U+009F are the C1 controls of their value, as the bytes are. Read
// as CP437 or Latin-1, the input shows as its UTF-8 does, in any pieces.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "colour_filter.h"
#include "text_encoding.h"

namespace {

constexpr char MARK = '\x03';
constexpr unsigned char CARET_BIT = 0x40;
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

// The code point of the UTF-8 character of length bytes at bytes, by the
// arithmetic of the encoding, or -1: malformed, overlong, a surrogate or past
// U+10FFFF.
long decoded(const unsigned char* bytes, std::size_t length)
{
    static const unsigned LEAD_BITS[] = {0, 0, 0x1F, 0x0F, 0x07};
    static const long LEAST[] = {0, 0, 0x80, 0x800, 0x10000};
    if ((bytes[0] >> (7 - length)) != ((0xFFU >> (7 - length)) & ~1U)) {
        return -1;
    }
    long point = bytes[0] & LEAD_BITS[length];
    for (std::size_t i = 1; i < length; ++i) {
        if ((bytes[i] & 0xC0U) != 0x80U) {
            return -1;
        }
        point = point << 6 | (bytes[i] & 0x3F);
    }
    const bool surrogate = point >= 0xD800 && point <= 0xDFFF;
    return point < LEAST[length] || point > 0x10FFFF || surrogate ? -1 : point;
}

bool is_c1_code_point(long point) { return point >= 0x80 && point <= 0x9F; }

// Whether a character U+0080..U+009F begins at text[i].
bool is_c1_character(std::string_view text, std::size_t i)
{
    return i + 2 <= text.size() &&
           is_c1_code_point(decoded(reinterpret_cast<const unsigned char*>(text.data()) + i, 2));
}

// Which bytes of text are bytes of a valid UTF-8 character of two bytes or
// more that is text: no C1 control.
std::vector<bool> in_characters(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::vector<bool> inside(text.size(), false);
    for (std::size_t i = 0; i < text.size(); ++i) {
        for (std::size_t length = 2; length <= 4 && i + length <= text.size(); ++length) {
            const long point = decoded(bytes + i, length);
            if (point >= 0 && !is_c1_code_point(point)) {
                std::fill(inside.begin() + static_cast<long>(i),
                          inside.begin() + static_cast<long>(i + length), true);
                i += length - 1;
                break;
            }
        }
    }
    return inside;
}

bool is_control(unsigned char byte) { return byte < 0x20 || byte == 0x7F || (byte >= 0x80 && byte <= 0x9F); }

// A byte as the filter shows it when colours are shown.
std::string shown_byte(std::string_view input, std::size_t i, bool in_character)
{
    const auto byte = static_cast<unsigned char>(input[i]);
    const bool line_end = byte == '\n' || (byte == '\r' && i + 1 < input.size() && input[i + 1] == '\n');
    if (in_character || line_end || byte == '\t' || !is_control(byte)) {
        return std::string(1, input[i]);
    }
    std::string form = byte >= 0x80 ? "M-^" : "^";
    return form + static_cast<char>((byte & 0x7FU) ^ CARET_BIT);
}

// The codes, one byte at a time: shown as their sequences, or removed; when
// shown, the control bytes in caret notation.
std::string plain_filter(std::string_view input, bool show)
{
    const std::vector<bool> inside = in_characters(input);
    std::string output;
    int colour = 0;
    for (std::size_t i = 0; i < input.size(); ++i) {
        if (input[i] == MARK && i + 1 < input.size() && is_digit(input[i + 1])) {
            colour = input[i + 1] - '0';
            output += show ? SGR[colour] : "";
            ++i;
        } else if (show && is_c1_character(input, i)) {
            // Shown as the byte of its value is.
            output += shown_byte(input, ++i, false);
        } else {
            output += show ? shown_byte(input, i, inside[i]) : std::string(1, input[i]);
        }
    }
    return output + (show && colour != 0 ? std::string(RESET) : "");
}

std::string filtered(ColourMode mode, const std::vector<std::string_view>& pieces,
                     const TextEncoding* encoding = nullptr)
{
    ColourFilter filter = colour_filter(mode, encoding);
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

// Turns the caret forms back into the bytes they show: for text in which
// every ^ and M- comes from one.
std::string caret_forms_decoded(const std::string& bytes)
{
    std::string output;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const bool high = bytes.compare(i, 3, "M-^") == 0 && i + 3 < bytes.size();
        if (high || (bytes[i] == '^' && i + 1 < bytes.size())) {
            i += high ? 3 : 1;
            const auto shown = static_cast<unsigned char>(bytes[i] ^ CARET_BIT);
            output += static_cast<char>(high ? shown | 0x80U : shown);
        } else {
            output += bytes[i];
        }
    }
    return output;
}

// Whether a control byte of the shown text, the filter's own sequences left
// out, would reach the terminal: all but a tab, an LF and a CR before an LF.
bool holds_a_control(const std::string& shown)
{
    const std::string text = without_sgr(shown);
    const std::vector<bool> inside = in_characters(text);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const bool line_end = byte == '\n' || (byte == '\r' && i + 1 < text.size() && text[i + 1] == '\n');
        if (is_control(byte) && !inside[i] && !line_end && byte != '\t') {
            return true;
        }
    }
    return false;
}

void check_pieces(ColourMode mode, std::string_view input, std::size_t split,
                  const TextEncoding* encoding = nullptr)
{
    const std::string whole = filtered(mode, {input}, encoding);
    require(filtered(mode, {input.substr(0, split), input.substr(split)}, encoding) == whole,
            "two pieces give what the whole input gives");
    std::vector<std::string_view> bytes;
    for (std::size_t i = 0; i < input.size(); ++i) {
        bytes.push_back(input.substr(i, 1));
    }
    require(filtered(mode, bytes, encoding) == whole, "a byte at a time gives what the whole input gives");
}

// The input in an 8-bit encoding: shown as its UTF-8 is, in any pieces.
void check_encoding(const char* name, std::string_view input, std::size_t split)
{
    const TextEncoding* encoding = find_encoding(name);
    std::vector<char> utf8(UTF8_PER_BYTE * input.size() + 1);
    const Conversion conversion = convert_to_utf8(*encoding, input.data(), input.size(), utf8.data());
    const std::string_view converted(utf8.data(), conversion.length);
    for (const ColourMode mode : {StripColours, ShowColours}) {
        require(filtered(mode, {input}, encoding) == filtered(mode, {converted}),
                "an 8-bit encoding: shown as its UTF-8 is");
        check_pieces(mode, input, split, encoding);
    }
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

    require(!holds_a_control(always), "always: no control byte reaches the terminal but the filter's own");
    for (const char* name : {"cp437", "iso-8859-1"}) {
        check_encoding(name, input, split);
    }
    require(!ends_in_a_colour(always), "no colour is left in force at the end");

    // A ^ or an M of the input could be taken for the start of a caret form;
    // this is checked on the input without them. A C1 control in UTF-8 shows
    // as the byte of its value does, which its caret form gives back: the
    // input has no lead byte before such a value.
    std::string plain_input;
    for (const char byte : input) {
        while ((static_cast<unsigned char>(byte) & 0xE0U) == 0x80U && !plain_input.empty() &&
               plain_input.back() == '\xC2') {
            plain_input.pop_back();
        }
        if (byte != '^' && byte != 'M') {
            plain_input += byte;
        }
    }
    require(caret_forms_decoded(without_sgr(filtered(ShowColours, {plain_input}))) ==
                filtered(StripColours, {plain_input}),
            "always, its sequences removed and its caret forms decoded, is never");
    return 0;
}
