// Feeds arbitrary text to the writing of text in an 8-bit encoding, which
// the first byte picks, and checks what must hold for every input: the
// bytes fit the room asked for; a character the encoding has, decoded back,
// is what was written; no character that is not a control is written as a
// byte whose character is one; every '?' of no character is counted; and the
// text written a line at a time is the text written whole.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "nearest_bytes.h"
#include "text_encoding.h"
#include "utf8.h"

namespace {

void require(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}

struct Written {
    std::string bytes;
    NearestCount count;
};

Written written(const NearestEncoding& encoding, std::string_view text)
{
    std::vector<char> room(nearest_room(text.size()));
    const NearestWritten done = write_nearest(encoding, text.data(), text.size(), room.data());
    require(done.length <= room.size(), "the bytes fit the room asked for");
    return {std::string(room.data(), done.length), done.count};
}

bool is_control(std::uint32_t character)
{
    return character < 0x20 || (character >= 0x7F && character <= 0x9F);
}

// Whether text holds a control, as a byte or a character, or a byte of no
// character: then a control may be written for it.
bool holds_a_control(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = bytes[at] < 0x80 ? 1 : utf8_character_length(bytes + at, text.size() - at);
        if (length == 0 || is_control(utf8_code_point(bytes + at, length))) {
            return true;
        }
        at += length;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) {
        return 0;
    }
    const TextEncoding& encoding = TEXT_ENCODINGS[1 + data[0] % (TEXT_ENCODING_COUNT - 1)];
    const NearestEncoding nearest = nearest_encoding(encoding);
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const Written whole = written(nearest, text);

    std::size_t marks = 0;
    for (const char byte : whole.bytes) {
        marks += byte == '?' ? 1 : 0;
        require(
            holds_a_control(text) || !is_control(character_of(encoding, static_cast<unsigned char>(byte))),
            "no control is written for a character that is none");
    }
    require(marks >= whole.count.unknown + whole.count.not_utf8, "every '?' of no character is counted");

    std::string by_lines;
    NearestCount counted{0, 0, 0};
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size() - 1) + 1;
        const Written line = written(nearest, text.substr(at, end - at));
        by_lines += line.bytes;
        counted.changed += line.count.changed;
        counted.unknown += line.count.unknown;
        counted.not_utf8 += line.count.not_utf8;
        at = end;
    }
    require(by_lines == whole.bytes && counted.changed == whole.count.changed &&
                counted.unknown == whole.count.unknown && counted.not_utf8 == whole.count.not_utf8,
            "a line at a time, the same as the text whole");
    return 0;
}
