#include "terminal_controls.h"

#include "byte_names.h"
#include "utf8.h"

namespace {

// The C1 values of the introducers, and of the string terminator ST: in a
// byte of their own or in UTF-8 (C2 and the value).
constexpr unsigned char C1_DCS = 0x90;
constexpr unsigned char C1_SOS = 0x98;
constexpr unsigned char C1_ST = 0x9C;
constexpr unsigned char C1_OSC = 0x9D;
constexpr unsigned char C1_PM = 0x9E;
constexpr unsigned char C1_APC = 0x9F;

// The byte ranges of ECMA-48's sequences.
constexpr unsigned char FIRST_PARAMETER = 0x30;
constexpr unsigned char LAST_PARAMETER = 0x3F;
constexpr unsigned char FIRST_INTERMEDIATE = 0x20;
constexpr unsigned char LAST_INTERMEDIATE = 0x2F;
constexpr unsigned char FIRST_CSI_FINAL = 0x40;
constexpr unsigned char FIRST_ESCAPE_FINAL = 0x30;
constexpr unsigned char LAST_FINAL = 0x7E;
constexpr unsigned char STRING_TERMINATOR_FINAL = '\\';

bool in_range(unsigned char byte, unsigned char low, unsigned char high)
{
    return byte >= low && byte <= high;
}

// Where a sequence broken by the byte at `at` ends: after that byte, or after
// the whole UTF-8 character it begins, but before an LF or an ESC.
std::size_t end_at_break(const unsigned char* bytes, std::size_t length, std::size_t at)
{
    const unsigned char byte = bytes[at];
    if (byte == LINE_FEED || byte == ESCAPE) {
        return at;
    }
    const std::size_t character = utf8_character_length(bytes + at, length - at);
    return at + (character > 0 ? character : 1);
}

// The end of a control sequence whose parameters begin at `at`.
std::size_t control_sequence_end(const unsigned char* bytes, std::size_t length, std::size_t at)
{
    while (at < length && in_range(bytes[at], FIRST_PARAMETER, LAST_PARAMETER)) {
        ++at;
    }
    while (at < length && in_range(bytes[at], FIRST_INTERMEDIATE, LAST_INTERMEDIATE)) {
        ++at;
    }
    if (at == length) {
        return length;
    }
    return in_range(bytes[at], FIRST_CSI_FINAL, LAST_FINAL) ? at + 1 : end_at_break(bytes, length, at);
}

// The end of a control string whose text begins at `at`: after its BEL, its
// ST (ESC \, 0x9C or U+009C) or a CAN or SUB, which cancel it; before an LF
// or an ESC that begins anything else. Its text may hold UTF-8 characters,
// whose bytes are text even where one is 0x9C.
std::size_t control_string_end(const unsigned char* bytes, std::size_t length, std::size_t at)
{
    while (at < length) {
        const unsigned char byte = bytes[at];
        if (byte == BELL || byte == CANCEL || byte == SUBSTITUTE) {
            return at + 1;
        }
        const std::size_t c1 = c1_control_length(bytes + at, length - at);
        if (c1 > 0 && bytes[at + c1 - 1] == C1_ST) {
            return at + c1;
        }
        if (byte == LINE_FEED) {
            return at;
        }
        if (byte == ESCAPE) {
            if (at + 1 == length) {
                return length;
            }
            return bytes[at + 1] == STRING_TERMINATOR_FINAL ? at + 2 : at;
        }
        const std::size_t character = byte >= FIRST_C1 ? utf8_character_length(bytes + at, length - at) : 0;
        at += character > 0 ? character : 1;
    }
    return length;
}

// The end of an escape sequence whose intermediates begin at `at`.
std::size_t escape_sequence_end(const unsigned char* bytes, std::size_t length, std::size_t at)
{
    while (at < length && in_range(bytes[at], FIRST_INTERMEDIATE, LAST_INTERMEDIATE)) {
        ++at;
    }
    if (at == length) {
        return length;
    }
    return in_range(bytes[at], FIRST_ESCAPE_FINAL, LAST_FINAL) ? at + 1 : end_at_break(bytes, length, at);
}

bool introduces_string(unsigned char byte)
{
    return byte == ']' || byte == 'P' || byte == 'X' || byte == '^' || byte == '_';
}

bool introduces_c1_string(unsigned char byte)
{
    return byte == C1_OSC || byte == C1_DCS || byte == C1_SOS || byte == C1_PM || byte == C1_APC;
}

TerminalControl recognise_escape(const unsigned char* bytes, std::size_t length)
{
    if (length == 1) {
        return {EscapeSequence, 1};
    }
    if (bytes[1] == '[') {
        return {ControlSequence, control_sequence_end(bytes, length, 2)};
    }
    if (introduces_string(bytes[1])) {
        return {ControlString, control_string_end(bytes, length, 2)};
    }
    return {EscapeSequence, escape_sequence_end(bytes, length, 1)};
}

// A C1 control, in a byte or in UTF-8, is the control of its value; any
// other high byte is text, alone or as the first of a UTF-8 character.
TerminalControl recognise_high_byte(const unsigned char* bytes, std::size_t length)
{
    const std::size_t introducer = c1_control_length(bytes, length);
    if (introducer == 0) {
        const std::size_t character = utf8_character_length(bytes, length);
        return {NoControl, character > 0 ? character : 1};
    }
    const unsigned char code = bytes[introducer - 1];
    if (code == C1_CSI) {
        return {ControlSequence, control_sequence_end(bytes, length, introducer)};
    }
    if (introduces_c1_string(code)) {
        return {ControlString, control_string_end(bytes, length, introducer)};
    }
    return {C1Control, introducer};
}

}  // namespace

TerminalControl recognise_control(const unsigned char* bytes, std::size_t length)
{
    const unsigned char byte = bytes[0];
    if (byte == ESCAPE) {
        return recognise_escape(bytes, length);
    }
    if (byte <= LAST_C0 || byte == DELETE) {
        return {C0Control, 1};
    }
    if (byte >= FIRST_C1) {
        return recognise_high_byte(bytes, length);
    }
    return {NoControl, 1};
}
