#include "text_mending.h"

#include <cstring>

#include "byte_names.h"
#include "sgr_colours.h"
#include "text_encoding.h"
#include "utf8.h"

namespace {

// The lead byte of the characters U+00C0..U+00FF; that of U+0080..U+00BF is
// UTF8_C1_LEAD. Each is two bytes, and its value is its second byte, raised
// by 0x40 after this lead.
constexpr unsigned char UPPER_LATIN_LEAD = 0xC3;
constexpr unsigned char UPPER_LATIN_RAISE = 0x40;
constexpr std::size_t LATIN_CHARACTER_BYTES = 2;

// The text being mended, a part with what was held before it, and whether
// each of its bytes was written by the mending.
char text_at_work[MENDING_HELD + MENDING_PART];
bool written_by_mending[MENDING_HELD + MENDING_PART];
// The mended text: a C1 control of two bytes may become a character of three.
char mended_text[(MENDING_HELD + MENDING_PART) / LATIN_CHARACTER_BYTES * 3];

const unsigned char* bytes_of(const char* text) { return reinterpret_cast<const unsigned char*>(text); }

// Whether a character U+0080..U+00FF begins text[at..length).
bool is_latin_character_at(const char* text, std::size_t at, std::size_t length)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    return at + 1 < length && (lead == UTF8_C1_LEAD || lead == UPPER_LATIN_LEAD) &&
           is_utf8_continuation(static_cast<unsigned char>(text[at + 1]));
}

// The value of the character U+0080..U+00FF at text[at].
unsigned char latin_value(const char* text, std::size_t at)
{
    const auto value = static_cast<unsigned char>(text[at + 1]);
    return static_cast<unsigned char>(
        static_cast<unsigned char>(text[at]) == UPPER_LATIN_LEAD ? value + UPPER_LATIN_RAISE : value);
}

bool is_c1_value(unsigned char value) { return value >= FIRST_C1 && value <= LAST_C1; }

// The bytes of the colour sequence that U+009B begins at text[at], or 0: the
// only one that a byte C2 may begin.
std::size_t utf8_csi_colour_at(const char* text, std::size_t at, std::size_t length)
{
    return static_cast<unsigned char>(text[at]) == UTF8_C1_LEAD
               ? colour_sequence_length(bytes_of(text) + at, length - at)
               : 0;
}

// Whether a character of the stretch that may be mended begins at text[at]:
// one of U+0080..U+00FF, but for a U+009B that begins a colour sequence.
bool is_stretch_character_at(const char* text, std::size_t at, std::size_t length)
{
    return is_latin_character_at(text, at, length) && utf8_csi_colour_at(text, at, length) == 0;
}

// The characters of a stretch that make the first character of UTF-8 their
// values begin, from text[at] to end; 0 when they make none.
std::size_t characters_of_one(const char* text, std::size_t at, std::size_t end)
{
    const Utf8Shape shape = utf8_shape(latin_value(text, at));
    if (shape.length == 0 || at + shape.length * LATIN_CHARACTER_BYTES > end) {
        return 0;
    }
    for (std::size_t k = 1; k < shape.length; ++k) {
        if (!fits_utf8_shape(shape, k, latin_value(text, at + k * LATIN_CHARACTER_BYTES))) {
            return 0;
        }
    }
    return shape.length;
}

// The longest run of valid UTF-8 that begins at text[at], before end: where
// it ends (at itself when none begins there), and whether it holds a C1
// control.
struct ValidRun {
    std::size_t end;
    bool holds_c1;
};

ValidRun valid_run(const char* text, std::size_t at, std::size_t end)
{
    ValidRun run{at, false};
    for (std::size_t characters = 0; (characters = characters_of_one(text, run.end, end)) > 0;) {
        for (std::size_t k = 0; k < characters; ++k, run.end += LATIN_CHARACTER_BYTES) {
            run.holds_c1 = run.holds_c1 || is_c1_value(latin_value(text, run.end));
        }
    }
    return run;
}

// Moves length bytes of the text, with their marks, from `from` back to `to`.
void keep(std::size_t to, std::size_t from, std::size_t length)
{
    std::memmove(text_at_work + to, text_at_work + from, length);
    std::memmove(written_by_mending + to, written_by_mending + from, length);
}

// Reads each stretch of the text at work, text_at_work[0..length), whose
// values are valid UTF-8 holding a C1 control as that UTF-8, in place: the
// text grows no longer. Returns whether any was.
bool mend_once(std::size_t& length)
{
    bool changed = false;
    std::size_t kept = 0;
    std::size_t at = 0;
    while (at < length) {
        if (const std::size_t colour = utf8_csi_colour_at(text_at_work, at, length); colour > 0) {
            keep(kept, at, colour);
            kept += colour;
            at += colour;
            continue;
        }
        if (!is_stretch_character_at(text_at_work, at, length)) {
            keep(kept++, at++, 1);
            continue;
        }
        std::size_t end = at;
        while (end < length && is_stretch_character_at(text_at_work, end, length)) {
            end += LATIN_CHARACTER_BYTES;
        }
        while (at < end) {
            const ValidRun run = valid_run(text_at_work, at, end);
            const std::size_t run_end = run.end;
            if (run_end == at) {
                keep(kept, at, LATIN_CHARACTER_BYTES);
                kept += LATIN_CHARACTER_BYTES;
                at += LATIN_CHARACTER_BYTES;
            } else if (!run.holds_c1) {
                keep(kept, at, run_end - at);
                kept += run_end - at;
                at = run_end;
            } else {
                for (; at < run_end; at += LATIN_CHARACTER_BYTES) {
                    text_at_work[kept] = static_cast<char>(latin_value(text_at_work, at));
                    written_by_mending[kept++] = true;
                }
                changed = true;
            }
        }
    }
    length = kept;
    return changed;
}

// Writes the text at work into mended_text, each C1 control left over as its
// Windows-1252 character or dropped, and counts what mending wrote; returns
// the length written.
std::size_t write_mended(TextMending& mending, std::size_t length)
{
    const TextEncoding& windows_1252 = *find_encoding("cp1252");
    std::size_t written = 0;
    for (std::size_t at = 0; at < length;) {
        if (const std::size_t colour = utf8_csi_colour_at(text_at_work, at, length); colour > 0) {
            std::memcpy(mended_text + written, text_at_work + at, colour);
            written += colour;
            at += colour;
        } else if (at + 1 < length && is_utf8_c1(static_cast<unsigned char>(text_at_work[at]),
                                                 static_cast<unsigned char>(text_at_work[at + 1]))) {
            const std::uint16_t code_point =
                windows_1252.high_bytes[static_cast<unsigned char>(text_at_work[at + 1]) - ASCII_END];
            if (code_point == REPLACEMENT_CHARACTER) {
                ++mending.dropped;
            } else {
                written += put_utf8(code_point, mended_text + written);
                ++mending.mended;
            }
            at += LATIN_CHARACTER_BYTES;
        } else {
            const bool lead = !is_utf8_continuation(static_cast<unsigned char>(text_at_work[at]));
            mending.mended += written_by_mending[at] && lead ? 1 : 0;
            mended_text[written++] = text_at_work[at++];
        }
    }
    return written;
}

// Where the part of text[0..length) that may go on in the next part begins:
// a lead byte at the end, a colour sequence that U+009B begins and no final
// byte has ended yet, and the stretch of characters U+0080..U+00FF before
// them. length when it is longer than is held.
std::size_t held_from(const char* text, std::size_t length)
{
    std::size_t from = length;
    const auto last = length > 0 ? static_cast<unsigned char>(text[length - 1]) : 0;
    if (last == UTF8_C1_LEAD || last == UPPER_LATIN_LEAD) {
        --from;
    } else {
        std::size_t parameters = from;
        while (parameters > 0 && length - parameters < LONGEST_COLOUR_SEQUENCE &&
               is_colour_parameter(static_cast<unsigned char>(text[parameters - 1]))) {
            --parameters;
        }
        if (parameters >= LATIN_CHARACTER_BYTES &&
            is_utf8_c1(static_cast<unsigned char>(text[parameters - 2]),
                       static_cast<unsigned char>(text[parameters - 1])) &&
            static_cast<unsigned char>(text[parameters - 1]) == C1_CSI) {
            from = parameters;
        }
    }
    while (from >= LATIN_CHARACTER_BYTES &&
           is_latin_character_at(text, from - LATIN_CHARACTER_BYTES, length)) {
        from -= LATIN_CHARACTER_BYTES;
    }
    return length - from > MENDING_HELD ? length : from;
}

}  // namespace

bool holds_utf8_c1(const char* text, std::size_t length)
{
    if (length == 0) {
        return false;  // text may then be null, which memchr never takes
    }
    const char* const end = text + length;
    for (const char* lead = text; (lead = static_cast<const char*>(std::memchr(
                                       lead, UTF8_C1_LEAD, static_cast<std::size_t>(end - lead)))) != nullptr;
         ++lead) {
        if (lead + 1 < end && is_utf8_c1(UTF8_C1_LEAD, static_cast<unsigned char>(lead[1]))) {
            return true;
        }
    }
    return false;
}

const char* mend_text(TextMending& mending, const char* text, std::size_t& length, bool at_end)
{
    const char* whole = text;
    std::size_t whole_length = length;
    // With nothing held before, the text is looked at where it stands.
    if (mending.held_length > 0) {
        std::memcpy(text_at_work, mending.held, mending.held_length);
        if (length > 0) {
            std::memcpy(text_at_work + mending.held_length, text, length);
        }
        whole = text_at_work;
        whole_length += mending.held_length;
    }
    std::size_t mended = at_end ? whole_length : held_from(whole, whole_length);
    mending.held_length = whole_length - mended;
    if (mending.held_length > 0) {
        std::memcpy(mending.held, whole + mended, mending.held_length);
    }
    if (!holds_utf8_c1(whole, mended)) {
        length = mended;
        return whole;
    }
    if (whole == text) {
        std::memcpy(text_at_work, text, mended);
    }
    std::memset(written_by_mending, 0, mended);
    while (mend_once(mended)) {
    }
    length = write_mended(mending, mended);
    return mended_text;
}
