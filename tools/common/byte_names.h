// The bytes the tools tell apart by name, and what printable ASCII is: the
// bytes 0x20..0x7E, which every terminal shows as they stand. (DELETE is also
// a macro of <winnt.h>: no file that includes <windows.h> includes this one.)
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

constexpr unsigned char BELL = 0x07;
constexpr unsigned char BACKSPACE = '\b';
constexpr unsigned char TAB = '\t';
constexpr unsigned char LINE_FEED = '\n';
constexpr unsigned char CANCEL = 0x18;      // CAN
constexpr unsigned char SUBSTITUTE = 0x1A;  // SUB
constexpr unsigned char ESCAPE = 0x1B;
constexpr unsigned char LAST_C0 = 0x1F;  // the C0 controls are 0x00..0x1F
constexpr unsigned char BLANK = ' ';
constexpr unsigned char FIRST_PRINTABLE = BLANK;
constexpr unsigned char DELETE = 0x7F;
constexpr unsigned char ASCII_END = 0x80;
// The C1 controls, 0x80..0x9F, and the one that begins a control sequence
// (CSI, the 8-bit form of ESC [).
constexpr unsigned char FIRST_C1 = 0x80;
constexpr unsigned char LAST_C1 = 0x9F;
constexpr unsigned char C1_CSI = 0x9B;

constexpr bool is_printable_ascii(unsigned char byte) { return byte >= FIRST_PRINTABLE && byte < DELETE; }

// How many bytes from the start of bytes[0..length) are of a kind, looked
// at eight at a time: the most of any text is. marks(word) sets the top bit
// of the bytes of a word that are not of the kind, and of none below the
// lowest such byte; is_of_kind(byte) says the same of a byte.
template <typename Marks, typename IsOfKind>
inline std::size_t prefix_of_kind(const unsigned char* bytes, std::size_t length, Marks marks,
                                  IsOfKind is_of_kind)
{
    constexpr std::size_t WORD_BYTES = sizeof(std::uint64_t);
    constexpr int BITS_PER_BYTE = 8;
    const auto marks_at = [bytes, marks](std::size_t at) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes + at, WORD_BYTES);
        return marks(word);
    };
    const auto first_marked = [](std::uint64_t marked) {
        return static_cast<std::size_t>(std::countr_zero(marked) / BITS_PER_BYTE);
    };
    std::size_t at = 0;
    for (; length - at >= WORD_BYTES; at += WORD_BYTES) {
        if (const std::uint64_t marked = marks_at(at); marked != 0) {
            // Where the first byte in memory is the low one of the word, the
            // lowest mark is that byte; elsewhere the bytes are looked at one by one.
            if constexpr (std::endian::native == std::endian::little) {
                return at + first_marked(marked);
            }
            break;
        }
    }
    if constexpr (std::endian::native == std::endian::little) {
        // The bytes after the last whole word, in the word that ends the
        // text: the bytes of the kind before them in it mark nothing.
        if (at < length && length >= WORD_BYTES) {
            const std::uint64_t marked = marks_at(length - WORD_BYTES);
            return marked != 0 ? length - WORD_BYTES + first_marked(marked) : length;
        }
    }
    while (at < length && is_of_kind(bytes[at])) {
        ++at;
    }
    return at;
}

constexpr std::uint64_t TOP_BITS = 0x8080808080808080U;

// How many bytes from the start of bytes[0..length) are printable ASCII. Of
// a word, a byte below 0x20 borrows its top bit when 0x20 is taken from it,
// and one from 0x7F up has its top bit once 1 is added, or already; a borrow
// or a carry reaches a higher byte only from such a byte, so the lowest byte
// marked is the lowest that is not printable.
inline std::size_t printable_ascii_prefix(const unsigned char* bytes, std::size_t length)
{
    constexpr std::uint64_t EACH_BYTE = 0x0101010101010101U;
    const auto not_printable = [](std::uint64_t word) {
        return ((word - FIRST_PRINTABLE * EACH_BYTE) | (word + EACH_BYTE) | word) & TOP_BITS;
    };
    return prefix_of_kind(bytes, length, not_printable, is_printable_ascii);
}

// How many bytes from the start of bytes[0..length) are ASCII.
inline std::size_t ascii_prefix(const unsigned char* bytes, std::size_t length)
{
    const auto high = [](std::uint64_t word) { return word & TOP_BITS; };
    return prefix_of_kind(bytes, length, high, [](unsigned char byte) { return byte < ASCII_END; });
}
