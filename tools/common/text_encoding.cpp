#include "text_encoding.h"

#include <algorithm>
#include <cstring>

#include "byte_names.h"

namespace {

char lower_case(char letter)
{
    return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
}

// Whether name is lower_name (which is in lower case) in any case of its ASCII letters.
bool names_alike(const char* name, const char* lower_name)
{
    for (; *name != '\0' && lower_case(*name) == *lower_name; ++name, ++lower_name) {
    }
    return *name == '\0' && *lower_name == '\0';
}

// The bytes of the character that the last block ended in go on in in[0..length).
// Returns how many of those bytes are taken.
std::size_t go_on_begun(Utf8Count& count, const unsigned char* in, std::size_t length)
{
    unsigned char character[UTF8_MOST_BYTES];
    const std::size_t begun = count.begun_length;
    const std::size_t added = std::min(length, UTF8_MOST_BYTES - begun);
    std::memcpy(character, count.begun, begun);
    std::memcpy(character + begun, in, added);
    const Utf8Shape shape = utf8_shape(character[0]);
    const std::size_t present = utf8_bytes_present(character, begun + added, shape);
    count.begun_length = 0;
    if (present == shape.length) {
        return present - begun;
    }
    if (present == begun + added) {
        // Still cut short by the end of the block.
        std::memcpy(count.begun, character, present);
        count.begun_length = present;
        return added;
    }
    // Cut short by a byte that cannot go on with it, which is read again.
    count.invalid += present;
    return present - begun;
}

}  // namespace

const TextEncoding* find_encoding(const char* name)
{
    for (std::size_t i = 0; i < ENCODING_NAME_COUNT; ++i) {
        if (names_alike(name, ENCODING_NAMES[i].name)) {
            return &TEXT_ENCODINGS[ENCODING_NAMES[i].encoding];
        }
    }
    return nullptr;
}

Conversion convert_to_utf8(const TextEncoding& encoding, const char* bytes, std::size_t length, char* output)
{
    if (length == 0) {
        return Conversion{0, 0};  // bytes and output may then be null, which memcpy never takes
    }
    if (!converts(encoding)) {
        std::memcpy(output, bytes, length);
        return Conversion{length, 0};
    }
    const auto* in = reinterpret_cast<const unsigned char*>(bytes);
    Conversion done{0, 0};
    std::size_t at = 0;
    while (at < length) {
        const unsigned char byte = in[at];
        if (byte < ASCII_END) {
            const std::size_t run = ascii_prefix(in + at, length - at);
            std::memcpy(output + done.length, bytes + at, run);
            done.length += run;
            at += run;
            continue;
        }
        const std::uint16_t code_point = encoding.high_bytes[byte - ASCII_END];
        if (code_point <= LAST_C1) {
            output[done.length++] = static_cast<char>(byte);  // a C1 control stays its byte
        } else {
            done.length += put_utf8(code_point, output + done.length);
            done.undefined += code_point == REPLACEMENT_CHARACTER ? 1 : 0;
        }
        ++at;
    }
    return done;
}

void count_utf8(Utf8Count& count, const char* bytes, std::size_t length)
{
    if (length == 0) {
        return;  // bytes may then be null, which memcpy never takes
    }
    const auto* in = reinterpret_cast<const unsigned char*>(bytes);
    std::size_t at = count.begun_length > 0 ? go_on_begun(count, in, length) : 0;
    while (at < length) {
        if (in[at] < ASCII_END) {
            at += ascii_prefix(in + at, length - at);
            continue;
        }
        // Most characters are valid and all there: one look at their lead's shape.
        if (const std::size_t valid = utf8_character_length(in + at, length - at); valid > 0) {
            at += valid;
            continue;
        }
        const Utf8Shape shape = utf8_shape(in[at]);
        const std::size_t present = utf8_bytes_present(in + at, length - at, shape);
        if (present == 0) {
            ++count.invalid;  // a byte that begins no character
            ++at;
        } else if (present == shape.length) {
            at += present;
        } else if (at + present == length) {
            // Cut short by the end of the block: the next may go on with it.
            std::memcpy(count.begun, in + at, present);
            count.begun_length = present;
            at = length;
        } else {
            // Cut short by a byte that cannot go on with it, which is read again.
            count.invalid += present;
            at += present;
        }
    }
}

unsigned long long end_utf8_count(Utf8Count& count)
{
    count.invalid += count.begun_length;
    count.begun_length = 0;
    return count.invalid;
}
