// Feeds arbitrary bytes to the recogniser of terminal control sequences, one
// recognised piece after another, and checks what must hold for every input:
// the pieces cover the input exactly, each begins as its kind begins, and
// text is what a plain decoder of UTF-8 takes for text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "terminal_controls.h"

namespace {

constexpr unsigned char ESCAPE = 0x1b;
constexpr unsigned char LINE_FEED = '\n';

void require(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}

// The code point of the valid UTF-8 character of length bytes, by the
// arithmetic of the encoding, or -1: overlong, a surrogate or past U+10FFFF.
long decoded(const unsigned char* bytes, std::size_t length)
{
    static const unsigned char LEAD_BITS[] = {0, 0, 0x1F, 0x0F, 0x07};
    static const long LEAST[] = {0, 0, 0x80, 0x800, 0x10000};
    if (length < 2 || length > 4) {
        return -1;
    }
    long point = bytes[0] & LEAD_BITS[length];
    if ((bytes[0] >> (7 - length)) != (0xFF >> (7 - length) & ~1)) {
        return -1;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((bytes[i] & 0xC0) != 0x80) {
            return -1;
        }
        point = point << 6 | (bytes[i] & 0x3F);
    }
    const bool surrogate = point >= 0xD800 && point <= 0xDFFF;
    return point < LEAST[length] || point > 0x10FFFF || surrogate ? -1 : point;
}

bool introduces_string(unsigned char byte)
{
    return byte == ']' || byte == 'P' || byte == 'X' || byte == '^' || byte == '_';
}

void check_piece(const unsigned char* piece, std::size_t length, ControlKind kind)
{
    const unsigned char first = piece[0];
    switch (kind) {
        case NoControl:
            require(length == 1 ? first >= 0x20 && first != 0x7F && (first < 0x80 || first > 0x9F)
                                : decoded(piece, length) >= 0,
                    "text is a printable byte or a valid UTF-8 character");
            require(length == 1 || !is_cut_utf8(piece, length), "a whole character is not cut");
            for (std::size_t k = 1; k < length; ++k) {
                require(is_cut_utf8(piece, k), "each start of a character is a cut character");
            }
            break;
        case ControlSequence:
            require(first == 0x9B || (length >= 2 && first == ESCAPE && piece[1] == '['),
                    "a control sequence begins with ESC [ or 0x9B");
            break;
        case ControlString:
            require((first >= 0x90 && first <= 0x9F) ||
                        (length >= 2 && first == ESCAPE && introduces_string(piece[1])),
                    "a control string begins with its introducer");
            break;
        case EscapeSequence:
            require(first == ESCAPE, "an escape sequence begins with ESC");
            break;
        case C0Control:
            require(length == 1 && (first < 0x20 || first == 0x7F) && first != ESCAPE,
                    "a C0 control is one byte");
            break;
        case C1Control:
            require(length == 1 && first >= 0x80 && first <= 0x9F, "a C1 control is one byte 0x80..0x9F");
            break;
    }
    for (std::size_t k = 1; k < length && kind != NoControl; ++k) {
        require(piece[k] != LINE_FEED, "no sequence takes a line end");
        require(piece[k] != ESCAPE || (kind == ControlString && k + 1 >= length - 1),
                "an ESC inside a sequence only begins the ST that ends a string");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::size_t at = 0;
    while (at < size) {
        const TerminalControl control = recognise_control(data + at, size - at);
        require(control.length >= 1, "every piece takes a byte at least");
        require(control.length <= size - at, "no piece runs past the end");
        check_piece(data + at, control.length, control.kind);
        const TerminalControl again = recognise_control(data + at, control.length);
        require(again.kind == control.kind && again.length == control.length,
                "a piece alone is recognised as it was among the bytes after it");
        at += control.length;
    }
    require(at == size, "the pieces cover the input exactly");
    return 0;
}
