#include "nearest_bytes.h"

#include <algorithm>
#include <cstring>

#include "byte_names.h"
#include "text_forms.h"
#include "utf8.h"

namespace {

// What stands for a character that has no nearest.
constexpr char UNKNOWN = '?';

struct Writer {
    const NearestEncoding& encoding;
    char* write;
    NearestCount count;
};

void put(Writer& writer, const void* bytes, std::size_t length)
{
    std::memcpy(writer.write, bytes, length);
    writer.write += length;
}

void put_unknown(Writer& writer)
{
    *writer.write++ = UNKNOWN;
    ++writer.count.unknown;
}

// The byte of a character in the encoding, ASCII as it is: found, or not.
bool byte_in(const NearestEncoding& encoding, std::uint32_t character, unsigned char& byte)
{
    if (character < ASCII_END) {
        byte = static_cast<unsigned char>(character);
        return true;
    }
    if (character < TWO_BYTE_CHARACTERS_END) {
        byte = encoding.byte_of[character];
        return byte != 0;
    }
    const ByteOfCharacter* end = encoding.bytes + encoding.count;
    const ByteOfCharacter* found = std::lower_bound(
        encoding.bytes, end, character,
        [](const ByteOfCharacter& each, std::uint32_t wanted) { return each.character < wanted; });
    if (found == end || found->character != character) {
        return false;
    }
    byte = found->byte;
    return true;
}

// The compatibility decomposition of a character, whole where the encoding
// has every character of it, or the letter it begins with; false for none.
bool write_decomposition(Writer& writer, std::uint32_t character)
{
    std::uint32_t decomposed[LONGEST_COMPATIBILITY_DECOMPOSITION];
    const CompatibilityDecomposition decomposition = decompose_compatibly(character, decomposed);
    unsigned char bytes[LONGEST_COMPATIBILITY_DECOMPOSITION];
    std::size_t found = 0;
    while (found < decomposition.length && byte_in(writer.encoding, decomposed[found], bytes[found])) {
        ++found;
    }
    if (found > 0 && found == decomposition.length) {
        put(writer, bytes, found);
        return true;
    }
    if (found > 0 && decomposition.begins_with_letter) {
        *writer.write++ = static_cast<char>(bytes[0]);
        return true;
    }
    return false;
}

// The table's nearest of a character that stands in it.
const char* replacement_of(std::uint32_t character)
{
    return std::lower_bound(
               NEAREST_REPLACEMENTS, NEAREST_REPLACEMENTS + NEAREST_REPLACEMENT_COUNT, character,
               [](const NearestReplacement& each, std::uint32_t wanted) { return each.code_point < wanted; })
        ->text;
}

// The nearest of a character that the encoding lacks; false for none.
bool write_nearest_of(Writer& writer, std::uint32_t character)
{
    const NearestTraits traits = nearest_traits_of(character);
    if (traits.decomposes && write_decomposition(writer, character)) {
        return true;
    }
    if (traits.replaced) {
        const char* text = replacement_of(character);
        put(writer, text, std::strlen(text));
        return true;
    }
    return traits.unwritten;
}

void write_character(Writer& writer, std::uint32_t character)
{
    unsigned char byte = 0;
    if (byte_in(writer.encoding, character, byte)) {
        *writer.write++ = static_cast<char>(byte);
    } else if (write_nearest_of(writer, character)) {
        ++writer.count.changed;
    } else {
        put_unknown(writer);
    }
}

// Writes a piece of text, composed.
std::size_t write_composed(Writer& writer, const unsigned char* bytes, std::size_t length)
{
    ComposedPiece piece{};
    compose_piece(bytes, length, piece);
    for (std::size_t i = 0; i < piece.count; ++i) {
        write_character(writer, piece.code_points[i]);
    }
    return piece.length;
}

// Writes the text that begins bytes[0..length), whose first character is
// given, up to the next ASCII that no mark follows, and returns how many
// bytes it took. Most characters are a piece of their own, composed
// already, and are written at once, each looked at once; a byte that begins
// no character is written as '?'.
std::size_t write_run(Writer& writer, const unsigned char* bytes, std::size_t length,
                      PieceCharacter character)
{
    std::size_t at = 0;
    for (;;) {
        if (character.length == 0) {
            put_unknown(writer);
            return at + 1;
        }
        const std::size_t next = at + character.length;
        const PieceCharacter after =
            next < length ? read_character(bytes + next, length - next) : PieceCharacter{0, 0, true};
        if (!character.begins_piece || !after.begins_piece) {
            return at + write_composed(writer, bytes + at, length - at);
        }
        write_character(writer, character.code_point);
        if (next == length || bytes[next] < ASCII_END) {
            return next;
        }
        at = next;
        character = after;
    }
}

}  // namespace

NearestEncoding nearest_encoding(const TextEncoding& encoding)
{
    NearestEncoding nearest{};
    for (std::size_t byte = ASCII_END; byte < BYTE_VALUES; ++byte) {
        const std::uint32_t character = character_of(encoding, static_cast<unsigned char>(byte));
        if (character == REPLACEMENT_CHARACTER) {
            continue;
        }
        nearest.bytes[nearest.count++] = {static_cast<std::uint16_t>(character),
                                          static_cast<unsigned char>(byte)};
        if (character < TWO_BYTE_CHARACTERS_END && nearest.byte_of[character] == 0) {
            nearest.byte_of[character] = static_cast<unsigned char>(byte);
        }
    }
    // By character, and of one character by byte, as they were added: a sort
    // that allocates nothing, as the tools link no C++ library.
    std::sort(nearest.bytes, nearest.bytes + nearest.count,
              [](const ByteOfCharacter& one, const ByteOfCharacter& other) {
                  return one.character != other.character ? one.character < other.character
                                                          : one.byte < other.byte;
              });
    return nearest;
}

NearestWritten write_nearest(const NearestEncoding& encoding, const char* utf8, std::size_t length,
                             char* output)
{
    Writer writer{encoding, output, {0, 0}};
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8);
    std::size_t at = 0;
    while (at < length) {
        // ASCII passes as it is, but for the last of a run when what follows
        // may compose with it.
        const std::size_t ascii = ascii_prefix(bytes + at, length - at);
        if (at + ascii == length) {
            put(writer, utf8 + at, ascii);
            break;
        }
        const PieceCharacter after = read_character(bytes + at + ascii, length - at - ascii);
        const std::size_t passed = ascii > 0 && !after.begins_piece ? ascii - 1 : ascii;
        put(writer, utf8 + at, passed);
        at += passed;
        // The first character of the run: the one after the ASCII, or the
        // last of it, held.
        const PieceCharacter first = passed == ascii ? after : PieceCharacter{bytes[at], 1, true};
        at += write_run(writer, bytes + at, length - at, first);
    }
    return {static_cast<std::size_t>(writer.write - output), writer.count};
}

std::size_t write_bytes(const NearestEncoding& encoding, const char* utf8, std::size_t length, char* output)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8);
    char* write = output;
    std::size_t at = 0;
    while (at < length) {
        const std::size_t ascii = ascii_prefix(bytes + at, length - at);
        std::memcpy(write, utf8 + at, ascii);
        write += ascii;
        at += ascii;
        if (at == length) {
            break;
        }
        const std::size_t character = utf8_character_length(bytes + at, length - at);
        unsigned char byte = 0;
        const bool found = character > 0 && byte_in(encoding, utf8_code_point(bytes + at, character), byte);
        *write++ = found ? static_cast<char>(byte) : UNKNOWN;
        at += character > 0 ? character : 1;
    }
    return static_cast<std::size_t>(write - output);
}
