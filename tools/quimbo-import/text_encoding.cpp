#include "text_encoding.h"

#include <cstring>

namespace {

constexpr unsigned char ASCII_END = 0x80;
constexpr std::uint16_t C1_END = 0xA0;  // the C1 controls are U+0080..U+009F

// Eight bytes are looked at in one: the most of a quote file is ASCII.
constexpr std::size_t WORD_SIZE = sizeof(std::uint64_t);
constexpr std::uint64_t HIGH_BITS = 0x8080808080808080U;

bool has_high_byte(const unsigned char* bytes)
{
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, WORD_SIZE);
    return (word & HIGH_BITS) != 0;
}

// How many bytes from the start are ASCII.
std::size_t ascii_run(const unsigned char* bytes, std::size_t length)
{
    std::size_t run = 0;
    while (length - run >= WORD_SIZE && !has_high_byte(bytes + run)) {
        run += WORD_SIZE;
    }
    while (run < length && bytes[run] < ASCII_END) {
        ++run;
    }
    return run;
}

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

// Whether byte goes on the character that count holds begun.
bool continues_begun(const Utf8Count& count, unsigned char byte)
{
    if (count.begun == 1) {
        return byte >= count.begun_shape.second_low && byte <= count.begun_shape.second_high;
    }
    return byte >= UTF8_CONTINUATION_LOW && byte <= UTF8_CONTINUATION_HIGH;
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
            const std::size_t run = ascii_run(in + at, length - at);
            std::memcpy(output + done.length, bytes + at, run);
            done.length += run;
            at += run;
            continue;
        }
        const std::uint16_t code_point = encoding.high_bytes[byte - FIRST_HIGH_BYTE];
        if (code_point < C1_END) {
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
    const auto* in = reinterpret_cast<const unsigned char*>(bytes);
    std::size_t at = 0;
    while (at < length) {
        const unsigned char byte = in[at];
        if (count.begun > 0) {
            if (!continues_begun(count, byte)) {
                // The character is cut short: its bytes are invalid, and this
                // byte is read again on its own.
                count.invalid += count.begun;
                count.begun = 0;
                continue;
            }
            ++count.begun;
            if (count.begun == count.begun_shape.length) {
                count.begun = 0;
            }
            ++at;
        } else if (byte < ASCII_END) {
            at += ascii_run(in + at, length - at);
        } else {
            const Utf8Shape shape = utf8_shape(byte);
            if (shape.length == 0) {
                ++count.invalid;
            } else {
                count.begun_shape = shape;
                count.begun = 1;
            }
            ++at;
        }
    }
}

unsigned long long end_utf8_count(Utf8Count& count)
{
    count.invalid += count.begun;
    count.begun = 0;
    return count.invalid;
}
