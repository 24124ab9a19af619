#include "colour_filter.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "byte_names.h"
#include "colour_codes.h"
#include "quote_file.h"
#include "text_encoding.h"
#include "text_reader.h"
#include "utf8.h"

namespace {

// The SGR sequence of each code's colour, ESC [ parameter m, made from the
// palette.
struct SgrSequence {
    char bytes[LONGEST_SGR];
    std::size_t length;
};

constexpr unsigned int DECIMAL_BASE = 10;

constexpr SgrSequence sgr_sequence(unsigned int parameter)
{
    SgrSequence sequence{{static_cast<char>(ESCAPE), '['}, 2};
    if (parameter >= DECIMAL_BASE) {
        sequence.bytes[sequence.length++] = static_cast<char>('0' + parameter / DECIMAL_BASE);
    }
    sequence.bytes[sequence.length++] = static_cast<char>('0' + parameter % DECIMAL_BASE);
    sequence.bytes[sequence.length++] = 'm';
    return sequence;
}

struct SgrSequences {
    SgrSequence of_code[COLOUR_CODES];
};

constexpr SgrSequences sgr_sequences()
{
    SgrSequences sequences{};
    for (std::size_t code = 0; code < COLOUR_CODES; ++code) {
        sequences.of_code[code] = sgr_sequence(SGR_OF_CODE[code]);
    }
    return sequences;
}

constexpr SgrSequences SGR_SEQUENCES = sgr_sequences();
constexpr int DEFAULT_COLOUR = 0;

constexpr char DUMB_TERMINAL[] = "dumb";

constexpr auto CARRIAGE_RETURN_BYTE = static_cast<unsigned char>(CARRIAGE_RETURN);
// A control byte c shows as "^" and c with this bit flipped: 0x1B as "^[",
// 0x7F as "^?"; a C1 byte as "M-" and the form of the C0 byte without its
// top bit, 0x80 below it.
constexpr unsigned char CARET_BIT = 0x40;
constexpr unsigned char META_BIT = 0x80;
// The most bytes that one step looks at: a UTF-8 character of four.
constexpr std::size_t LONGEST_STEP = 4;
// The bytes of an 8-bit encoding converted to UTF-8 at a time, on the stack.
constexpr std::size_t CONVERTED_PIECE = 4096;

// The bytes that pass as they are when colours are shown, the bulk of any
// text: printable ASCII, tab, LF, and the 8-bit bytes that neither act on a
// terminal nor begin a UTF-8 character whose later bytes might look as if
// they did.
constexpr bool passes_as_it_is(unsigned char byte)
{
    if (byte < ASCII_END) {
        return is_printable_ascii(byte) || byte == TAB || byte == LINE_FEED;
    }
    return byte > LAST_C1 && utf8_shape(byte).length == 0;
}

struct PassTable {
    bool passes[256];
};

constexpr PassTable pass_table()
{
    PassTable table{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        table.passes[byte] = passes_as_it_is(static_cast<unsigned char>(byte));
    }
    return table;
}

constexpr PassTable PASSES = pass_table();

char* put(char* output, std::string_view bytes)
{
    std::memcpy(output, bytes.data(), bytes.size());
    return output + bytes.size();
}

// All LONGEST_SGR bytes are copied, a copy of one size, which needs no call:
// a code, two bytes of input, has room for more.
char* put_sequence(char* output, const SgrSequence& sequence)
{
    std::memcpy(output, sequence.bytes, LONGEST_SGR);
    return output + sequence.length;
}

// The code of the digit: the colour it names comes into force.
char* put_code(ColourFilter& filter, unsigned char digit, char* output)
{
    filter.colour = digit - FIRST_COLOUR_DIGIT;
    if (filter.mode == StripColours) {
        return output;
    }
    return put_sequence(output, SGR_SEQUENCES.of_code[filter.colour]);
}

// A control byte as text, as cat -v writes it; a C1 control as the byte of its value.
char* put_caret_form(unsigned char byte, char* output)
{
    if ((byte & META_BIT) != 0) {
        *output++ = 'M';
        *output++ = '-';
        byte = static_cast<unsigned char>(byte & ~META_BIT);
    }
    *output++ = '^';
    *output++ = static_cast<char>(byte ^ CARET_BIT);
    return output;
}

// One step of the filter when colours are shown, at a byte that does not
// pass as it is: writes what bytes[0..) gives and returns how many bytes it
// took. Returns 0 when the bytes run out before it is known, which happens
// only while more input may follow (more is true).
std::size_t show_step(ColourFilter& filter, const unsigned char* bytes, std::size_t length, bool more,
                      char*& write)
{
    const unsigned char byte = bytes[0];
    const bool last = length == 1;
    if ((byte == COLOUR_MARK || byte == CARRIAGE_RETURN_BYTE) && last && more) {
        return 0;
    }
    if (begins_colour_code(bytes, length)) {
        write = put_code(filter, bytes[1], write);
        return 2;
    }
    if (byte == CARRIAGE_RETURN_BYTE && !last && bytes[1] == LINE_FEED) {
        *write++ = static_cast<char>(byte);
        return 1;
    }
    // A C1 control shows as the caret form of its value, in a byte or in UTF-8 alike.
    if (const std::size_t c1 = c1_control_length(bytes, length); c1 > 0) {
        write = put_caret_form(bytes[c1 - 1], write);
        return c1;
    }
    if (utf8_shape(byte).length > 0) {
        if (more && is_cut_utf8(bytes, length)) {
            return 0;
        }
        // A lead that begins no valid character is text alone, as the terminal shows it.
        const std::size_t character = utf8_character_length(bytes, length);
        const std::size_t taken = character > 0 ? character : 1;
        write = put(write, std::string_view(reinterpret_cast<const char*>(bytes), taken));
        return taken;
    }
    if (passes_as_it_is(byte)) {
        *write++ = static_cast<char>(byte);
        return 1;
    }
    write = put_caret_form(byte, write);
    return 1;
}

// Shows bytes[0..length) and returns how many it took: all of them, or all
// but the few at the end that wait for more input.
std::size_t show_bytes(ColourFilter& filter, const unsigned char* bytes, std::size_t length, bool more,
                       char*& write)
{
    std::size_t at = 0;
    while (at < length) {
        // The text between two bytes that need a look is copied whole: the
        // bytes that pass as they are, and the whole UTF-8 characters of
        // text among them, the letters of most languages.
        std::size_t run = at + printable_ascii_prefix(bytes + at, length - at);
        for (;;) {
            while (run < length && PASSES.passes[bytes[run]]) {
                ++run;
            }
            const std::size_t character = run < length ? utf8_length(bytes + run, length - run) : 0;
            if (character == 0) {
                break;
            }
            run += character;
        }
        write = put(write, std::string_view(reinterpret_cast<const char*>(bytes) + at, run - at));
        if (run == length) {
            return length;
        }
        // Most of what needs a look is a code, which begins each of quimbo's lines.
        if (begins_colour_code(bytes + run, length - run)) {
            write = put_code(filter, bytes[run + 1], write);
            at = run + 2;
            continue;
        }
        const std::size_t taken = show_step(filter, bytes + run, length - run, more, write);
        if (taken == 0) {
            return run;
        }
        at = run + taken;
    }
    return at;
}

void hold(ColourFilter& filter, const unsigned char* bytes, std::size_t length)
{
    std::memcpy(filter.held, bytes, length);
    filter.held_length = length;
}

// The bytes held from the last read, seen with the first of this one: how
// many bytes of input they take with them, or all of a short input that they
// still wait behind, which is then held.
std::size_t show_held(ColourFilter& filter, const unsigned char* input, std::size_t length, char*& write)
{
    unsigned char joined[HELD_LIMIT + LONGEST_STEP];
    const std::size_t held = filter.held_length;
    const std::size_t borrowed = length < LONGEST_STEP ? length : LONGEST_STEP;
    std::memcpy(joined, filter.held, held);
    std::memcpy(joined + held, input, borrowed);
    filter.held_length = 0;
    std::size_t at = 0;
    while (at < held) {
        const std::size_t taken = show_step(filter, joined + at, held + borrowed - at, true, write);
        if (taken == 0) {
            hold(filter, joined + at, held + borrowed - at);
            return length;
        }
        at += taken;
    }
    return at - held;
}

std::size_t show_colours(ColourFilter& filter, const unsigned char* input, std::size_t length, char* output)
{
    char* write = output;
    const std::size_t from = filter.held_length > 0 ? show_held(filter, input, length, write) : 0;
    if (filter.held_length == 0) {
        const std::size_t taken = show_bytes(filter, input + from, length - from, true, write);
        hold(filter, input + from + taken, length - from - taken);
    }
    return static_cast<std::size_t>(write - output);
}

// When the codes are removed only a 0x03 needs a look, and only a 0x03 is
// held. The text between two codes is copied whole: quimbo's lines are tens
// of bytes long, each behind one code.
std::size_t strip_colours(ColourFilter& filter, const char* input, std::size_t length, char* output)
{
    const char* read = input;
    const char* const end = input + length;
    char* write = output;
    if (filter.held_length > 0 && read != end) {
        filter.held_length = 0;
        if (is_colour_digit(static_cast<unsigned char>(*read))) {
            write = put_code(filter, static_cast<unsigned char>(*read++), write);
        } else {
            *write++ = COLOUR_CODE_MARK;
        }
    }
    while (read != end) {
        const auto* mark = static_cast<const char*>(
            std::memchr(read, COLOUR_CODE_MARK, static_cast<std::size_t>(end - read)));
        const char* const text_end = mark == nullptr ? end : mark;
        write = put(write, std::string_view(read, static_cast<std::size_t>(text_end - read)));
        if (mark == nullptr) {
            break;
        }
        if (mark + 1 == end) {
            hold(filter, &COLOUR_MARK, 1);
            break;
        }
        if (is_colour_digit(static_cast<unsigned char>(mark[1]))) {
            write = put_code(filter, static_cast<unsigned char>(mark[1]), write);
            read = mark + 2;
        } else {
            *write++ = COLOUR_CODE_MARK;
            read = mark + 1;
        }
    }
    return static_cast<std::size_t>(write - output);
}

std::size_t filter_utf8(ColourFilter& filter, const char* input, std::size_t length, char* output)
{
    if (filter.mode == StripColours) {
        return strip_colours(filter, input, length, output);
    }
    return show_colours(filter, reinterpret_cast<const unsigned char*>(input), length, output);
}

bool is_set(const char* variable) { return variable != nullptr && variable[0] != '\0'; }

}  // namespace

ColourFilter colour_filter(ColourMode mode, const TextEncoding* encoding)
{
    return {mode, encoding != nullptr && converts(*encoding) ? encoding : nullptr, 0, {}, 0};
}

// The UTF-8 of an 8-bit encoding holds whole characters alone, and the filter
// holds back no more than a 0x03 or a CR from one piece to the next: each
// byte of input still gives LONGEST_SGR bytes at most.
std::size_t filter_colours(ColourFilter& filter, const char* input, std::size_t length, char* output)
{
    if (filter.encoding == nullptr) {
        return filter_utf8(filter, input, length, output);
    }
    char converted[UTF8_PER_BYTE * CONVERTED_PIECE];
    std::size_t written = 0;
    for (std::size_t at = 0; at < length; at += CONVERTED_PIECE) {
        const std::size_t piece = std::min(CONVERTED_PIECE, length - at);
        const Conversion conversion = convert_to_utf8(*filter.encoding, input + at, piece, converted);
        written += filter_utf8(filter, converted, conversion.length, output + written);
    }
    return written;
}

std::size_t finish_colours(ColourFilter& filter, char* output)
{
    char* write = output;
    if (filter.mode == StripColours) {
        write = put(write, std::string_view(reinterpret_cast<const char*>(filter.held), filter.held_length));
    } else {
        (void)show_bytes(filter, filter.held, filter.held_length, false, write);
        if (filter.colour != DEFAULT_COLOUR) {
            write = put_sequence(write, SGR_SEQUENCES.of_code[DEFAULT_COLOUR]);
        }
    }
    filter = colour_filter(filter.mode, filter.encoding);
    return static_cast<std::size_t>(write - output);
}

ColourMode colour_mode(ColourWhen when, const ColourSetting& setting)
{
    if (when == ColourAuto) {
        const bool dumb = setting.term != nullptr && std::strcmp(setting.term, DUMB_TERMINAL) == 0;
        const bool named = !setting.term_needed || is_set(setting.term);
        const bool shows = setting.terminal_takes_sequences && !is_set(setting.no_color) && named && !dumb;
        return shows ? ShowColours : StripColours;
    }
    return when == ColourAlways ? ShowColours : StripColours;
}
