// Feeds arbitrary bytes to the recogniser of terminal control sequences, one
// recognised piece after another, and checks what must hold for every input:
// the pieces cover the input exactly, each begins as its kind begins, and
// text is what a plain decoder of UTF-8 takes for text, but for the C1
// controls U+0080..U+009F, which are controls as the bytes 0x80..0x9F are.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "terminal_controls.h"
#include "utf8.h"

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

bool is_c1(long value) { return value >= 0x80 && value <= 0x9F; }

// The C1 control that begins the piece, a byte or a character of two, and
// the bytes it takes; -1 for none.
long c1_at(const unsigned char* piece, std::size_t length, std::size_t& bytes)
{
    bytes = is_c1(piece[0]) ? 1 : 2;
    if (bytes == 1) {
        return piece[0];
    }
    const long point = length >= 2 ? decoded(piece, 2) : -1;
    return is_c1(point) ? point : -1;
}

void check_piece(const unsigned char* piece, std::size_t length, ControlKind kind)
{
    const unsigned char first = piece[0];
    std::size_t c1_bytes = 0;
    const long c1 = c1_at(piece, length, c1_bytes);
    switch (kind) {
        case NoControl:
            require(length == 1 ? first >= 0x20 && first != 0x7F && !is_c1(first)
                                : decoded(piece, length) >= 0 && !is_c1(decoded(piece, length)),
                    "text is a printable byte or a valid UTF-8 character, no C1 control");
            require(length == 1 || !is_cut_utf8(piece, length), "a whole character is not cut");
            for (std::size_t k = 1; k < length; ++k) {
                require(is_cut_utf8(piece, k), "each start of a character is a cut character");
            }
            break;
        case ControlSequence:
            require(c1 == 0x9B || (length >= 2 && first == ESCAPE && piece[1] == '['),
                    "a control sequence begins with ESC [ or the CSI, 0x9B or U+009B");
            break;
        case ControlString:
            require(c1 == 0x90 || c1 == 0x98 || c1 >= 0x9D ||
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
            require(c1 >= 0 && length == c1_bytes,
                    "a C1 control is a byte 0x80..0x9F or a character U+0080..U+009F");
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
