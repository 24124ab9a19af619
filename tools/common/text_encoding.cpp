/*
 * Finds an encoding by its name or an alias and converts text in it to UTF-8. The name table gives
 * an index into the table of encodings, and the entry found there drives the conversion, which
 * copies ASCII in runs and looks up each high byte by itself.
 */
#include "text_encoding.h"

#include <algorithm>
#include <cstring>

#include "byte_names.h"

namespace {

// Plain ASCII arithmetic, so the locale has no say and other bytes pass unchanged.
char lower_case(char letter)
{
    return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
}

// Whether name is lower_name (which is in lower case) in any case of its ASCII letters.
bool names_alike(const char* name, const char* lower_name)
{
    // If lower_name ends first, its null differs from the letter in name and stops the loop, so
    // neither is read past its end.
    for (; *name != '\0' && lower_case(*name) == *lower_name; ++name, ++lower_name) {
    }
    // Both must have ended, or "latin" would match "latin1".
    return *name == '\0' && *lower_name == '\0';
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
        // The table starts at 0x80: in iso-8859-1 the byte 0xE9 is entry 0x69, U+00E9, written as
        // C3 A9.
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
