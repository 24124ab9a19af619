#include "byte_reader.h"

#include <algorithm>
#include <cstring>

#include "byte_names.h"
#include "colour_codes.h"
#include "line_character.h"
#include "terminal_controls.h"
#include "utf8.h"

namespace {

void write_byte(ByteReader& reader, unsigned char byte)
{
    write_character(*reader.line, character_of_byte(byte, colour_digit(reader.colour)));
}

// Bytes to read again, in order: those held after a control that ended, or
// after the lead byte of a UTF-8 character cut short, each read as if it came
// anew. Bytes only move between the held control, the character begun and
// these, so they never outgrow them.
struct Replay {
    unsigned char bytes[CONTROL_HELD + 1 + UTF8_MOST_BYTES + 1];
    std::size_t at;
    std::size_t end;
};

// Puts bytes back before those left to read.
void put_back(Replay& replay, const unsigned char* bytes, std::size_t length)
{
    std::memmove(replay.bytes + length, replay.bytes + replay.at, replay.end - replay.at);
    std::memcpy(replay.bytes, bytes, length);
    replay.end = length + replay.end - replay.at;
    replay.at = 0;
}

// What a control that begins bytes[0..length) takes, as the recogniser
// finds it, but for an ESC before a blank: that is a byte gone astray in a
// writer's text, never an escape of it (ESC SP and a letter announce code
// structures, which no quote file means), so it goes alone, and the blank
// and the word after it stay.
TerminalControl control_at(const unsigned char* bytes, std::size_t length)
{
    if (length >= 2 && bytes[0] == ESCAPE && bytes[1] == BLANK) {
        return {C0Control, 1};
    }
    return recognise_control(bytes, length);
}

// A UTF-8 character cut short is no character: its lead byte is text alone,
// and each byte after it is read again on its own.
void break_partial(ByteReader& reader, Replay& replay)
{
    const std::size_t length = reader.partial_length;
    reader.partial_length = 0;
    write_byte(reader, reader.partial[0]);
    put_back(replay, reader.partial + 1, length - 1);
}

void complete_partial(ByteReader& reader)
{
    const std::uint32_t code_point = utf8_code_point(reader.partial, reader.partial_length);
    write_character(*reader.line, character_of(reader.partial, reader.partial_length, code_point,
                                               colour_digit(reader.colour)));
    reader.partial_length = 0;
}

// Whether byte goes on the UTF-8 character begun.
bool continues_partial(const ByteReader& reader, unsigned char byte)
{
    return fits_utf8_shape(utf8_shape(reader.partial[0]), reader.partial_length, byte);
}

// A whole control begun by ESC or a C0 byte: a colour sequence sets the
// colour, any other goes with one warning of its kind a line.
void take_control(ByteReader& reader, const unsigned char* bytes, const TerminalControl& control, bool cut)
{
    switch (control.kind) {
        case ControlSequence:
            if (cut || !apply_colour_sequence(reader.colour, bytes, control.length)) {
                warn_once(*reader.output, ControlSequenceDropped);
            }
            break;
        case ControlString:
        case EscapeSequence:
            warn_once(*reader.output, ControlSequenceDropped);
            break;
        case NoControl:  // begun by a control byte: never so
        case C0Control:
        case C1Control:
            warn_once(*reader.output, ControlByteDropped);
            break;
    }
}

// The bytes of the C1 CSI, a byte or U+009B, that begins the control held; 0
// when ESC or a C0 byte begins it.
std::size_t c1_introducer(const ByteReader& reader)
{
    return c1_control_length(reader.control, reader.control_length);
}

// A C1 CSI held that turned out to begin no colour goes alone, as every other
// C1 control does: the bytes held after it are read again, as text.
void drop_c1_introducer(ByteReader& reader, Replay& replay)
{
    const std::size_t introducer = c1_introducer(reader);
    warn_once(*reader.output, ControlByteDropped);
    put_back(replay, reader.control + introducer, reader.control_length - introducer);
    reader.control_length = 0;
}

// Ends the control held at its recognised length; the bytes held after it
// are read again.
void end_control(ByteReader& reader, const TerminalControl& control, Replay& replay)
{
    if (c1_introducer(reader) > 0) {
        if (!apply_colour_sequence(reader.colour, reader.control, control.length)) {
            drop_c1_introducer(reader, replay);
            return;
        }
    } else {
        take_control(reader, reader.control, control, reader.control_cut);
    }
    put_back(replay, reader.control + control.length, reader.control_length - control.length);
    reader.control_length = 0;
    reader.control_cut = false;
}

// Whether the byte that ends the control is the start of a UTF-8 character
// still cut short, which the recogniser takes whole once it is complete.
bool ends_at_a_cut_character(const ByteReader& reader, const TerminalControl& control)
{
    const std::size_t last = control.length - 1;
    return is_cut_utf8(reader.control + last, reader.control_length - last);
}

// A control begun by ESC that outgrows what is held keeps its introducer and
// its last bytes, from a character's first byte on, and goes on: they tell
// the recogniser where in the control it is (among parameters, among
// intermediates, at its final byte, in a string, after an ESC), which its
// last two bytes always show. Bytes that continue a character cut off here
// are no C1 control: such a byte would have ended the control already.
constexpr std::size_t CONTROL_TAIL = 8;
constexpr std::size_t ESCAPE_INTRODUCER = 2;  // ESC and the byte after it

void cut_control(ByteReader& reader)
{
    std::size_t from = reader.control_length - CONTROL_TAIL;
    while (from + 1 < reader.control_length && is_utf8_continuation(reader.control[from])) {
        ++from;
    }
    std::memmove(reader.control + ESCAPE_INTRODUCER, reader.control + from, reader.control_length - from);
    reader.control_length = ESCAPE_INTRODUCER + reader.control_length - from;
    reader.control_cut = true;
}

// A control is known to be over once a byte arrives that it does not take.
void add_to_control(ByteReader& reader, unsigned char byte, Replay& replay)
{
    reader.control[reader.control_length++] = byte;
    const TerminalControl control = control_at(reader.control, reader.control_length);
    if (control.length < reader.control_length && !ends_at_a_cut_character(reader, control)) {
        end_control(reader, control, replay);
    } else if (reader.control_length > CONTROL_HELD && c1_introducer(reader) > 0) {
        // No colour sequence is that long.
        drop_c1_introducer(reader, replay);
    } else if (reader.control_length > CONTROL_HELD) {
        cut_control(reader);
    }
}

void begin_control(ByteReader& reader, unsigned char byte)
{
    reader.control[0] = byte;
    reader.control_length = 1;
    reader.control_cut = false;
}

// A collection's colour code gives its colour; a 0x03 before anything else
// is a control byte. Returns whether byte was the digit of a colour code.
bool take_colour_code(ByteReader& reader, unsigned char byte)
{
    reader.after_colour_mark = false;
    if (is_colour_digit(byte)) {
        reader.colour = colour_of_code(static_cast<char>(byte));
        return true;
    }
    warn_once(*reader.output, ControlByteDropped);
    return false;
}

void read_fresh_byte(ByteReader& reader, unsigned char byte)
{
    if (reader.after_colour_mark && take_colour_code(reader, byte)) {
        return;
    }
    if (byte == TAB) {
        write_tab(*reader.line);
    } else if (byte == BACKSPACE) {
        write_backspace(*reader.line);
    } else if (const std::size_t wanted = utf8_shape(byte).length; wanted > 0) {
        reader.partial[0] = byte;
        reader.partial_length = 1;
        reader.partial_wanted = wanted;
    } else if (is_printable_ascii(byte) || byte > LAST_C1) {
        write_byte(reader, byte);
    } else if (reader.reads_colour_codes && byte == COLOUR_MARK) {
        reader.after_colour_mark = true;
    } else if (byte >= FIRST_C1 && byte != C1_CSI) {
        warn_once(*reader.output, ControlByteDropped);
    } else {
        begin_control(reader, byte);
    }
}

void read_next(ByteReader& reader, unsigned char byte, Replay& replay)
{
    if (reader.control_length > 0) {
        add_to_control(reader, byte, replay);
    } else if (reader.partial_length == 0) {
        read_fresh_byte(reader, byte);
    } else if (reader.partial_length == 1 && is_utf8_c1(reader.partial[0], byte)) {
        // U+0080..U+009F: the C1 control of its value, as the byte alone is.
        reader.partial_length = 0;
        if (byte == C1_CSI) {
            begin_control(reader, reader.partial[0]);
            add_to_control(reader, byte, replay);
        } else {
            warn_once(*reader.output, ControlByteDropped);
        }
    } else if (continues_partial(reader, byte)) {
        reader.partial[reader.partial_length++] = byte;
        if (reader.partial_length == reader.partial_wanted) {
            complete_partial(reader);
        }
    } else {
        // The byte that cuts the character short is read after the bytes put back.
        put_back(replay, &byte, 1);
        break_partial(reader, replay);
    }
}

void read_all(ByteReader& reader, Replay& replay)
{
    while (replay.at < replay.end) {
        const unsigned char byte = replay.bytes[replay.at++];
        read_next(reader, byte, replay);
    }
}

}  // namespace

void start_quote(ByteReader& reader) { reader.colour = DEFAULT_TERMINAL_COLOUR; }

// quimbo shows every line of a collection from colour 2: its colours end with the line.
TerminalColour line_start_colour(const ByteReader& reader, bool reads_colour_codes)
{
    return reads_colour_codes ? DEFAULT_TERMINAL_COLOUR : reader.colour;
}

void start_reading(ByteReader& reader, TerminalLine& line, LineOutput& output, bool reads_colour_codes)
{
    reader.line = &line;
    reader.output = &output;
    reader.partial_length = 0;
    reader.control_length = 0;
    reader.control_cut = false;
    reader.reads_colour_codes = reads_colour_codes;
    reader.after_colour_mark = false;
    reader.colour = line_start_colour(reader, reads_colour_codes);
}

void read_byte(ByteReader& reader, unsigned char byte)
{
    Replay replay;
    replay.bytes[0] = byte;
    replay.at = 0;
    replay.end = 1;
    read_all(reader, replay);
}

// Each byte of the control but the last continues it, and the last ends it
// whatever follows, so none of it needs holding.
std::size_t read_whole_control(ByteReader& reader, const unsigned char* bytes, std::size_t length,
                               bool ends_line)
{
    const std::size_t window = std::min(length, CONTROL_HELD);
    // A colour sequence, most of the controls of a quote file, is known by
    // its own bytes, and is a control sequence that the recogniser ends there.
    if (const std::size_t colour = colour_sequence_length(bytes, window);
        colour > 0 && (colour < window || (ends_line && colour == length))) {
        apply_found_colour_sequence(reader.colour, bytes, colour);
        return colour;
    }
    const TerminalControl control = control_at(bytes, window);
    if ((control.length >= window && !(ends_line && control.length == length)) ||
        std::any_of(bytes, bytes + control.length, [](unsigned char byte) { return byte >= ASCII_END; })) {
        return 0;
    }
    take_control(reader, bytes, control, false);
    return control.length;
}

bool read_bytes(ByteReader& reader, const unsigned char* bytes, std::size_t length, bool ends_line)
{
    bool byte_alone_above_ascii = false;
    std::size_t at = 0;
    while (at < length) {
        if (nothing_begun(reader)) {
            at += write_text(*reader.line, bytes + at, length - at, colour_digit(reader.colour));
            if (at == length) {
                break;
            }
            if (bytes[at] == ESCAPE) {
                if (const std::size_t taken = read_whole_control(reader, bytes + at, length - at, ends_line);
                    taken > 0) {
                    at += taken;
                    continue;
                }
            }
        }
        byte_alone_above_ascii = byte_alone_above_ascii || bytes[at] >= ASCII_END;
        read_byte(reader, bytes[at++]);
    }
    return byte_alone_above_ascii;
}

bool read_as_it_stands(const ByteReader& reader, bool reads_colour_codes, MadeLineSink& sink,
                       const unsigned char* bytes, std::size_t length, bool printable)
{
    const char colour = colour_digit(line_start_colour(reader, reads_colour_codes));
    return pass_through_as_it_stands(sink, bytes, length, colour, printable);
}

void finish_reading(ByteReader& reader)
{
    Replay replay;
    replay.at = 0;
    replay.end = 0;
    while (reader.partial_length > 0 || reader.control_length > 0) {
        if (reader.partial_length > 0) {
            break_partial(reader, replay);
        } else {
            end_control(reader, control_at(reader.control, reader.control_length), replay);
        }
        read_all(reader, replay);
    }
    if (reader.after_colour_mark) {
        reader.after_colour_mark = false;
        warn_once(*reader.output, ControlByteDropped);
    }
}
