#include "collection_rules.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "byte_names.h"

#include "quote_draw.h"
#include "quote_file.h"

namespace {

bool is_blank(char byte) { return byte == ' ' || byte == '\t'; }

// The blanks that begin line[0..length), looked at eight at a time: a line
// that begins with one is most often indented by many. Of a word, a byte
// that is 0 once a blank's value is taken out of it has no bit set below
// its top one to carry into it, nor the top one itself.
std::size_t leading_blanks(const char* line, std::size_t length)
{
    constexpr std::uint64_t EACH_BYTE = 0x0101010101010101U;
    const auto zero_bytes = [](std::uint64_t word) {
        return ~(((word & ~TOP_BITS) + ~TOP_BITS) | word) & TOP_BITS;
    };
    const auto not_blank = [zero_bytes](std::uint64_t word) {
        return ~(zero_bytes(word ^ (BLANK * EACH_BYTE)) | zero_bytes(word ^ (TAB * EACH_BYTE))) & TOP_BITS;
    };
    return prefix_of_kind(reinterpret_cast<const unsigned char*>(line), length, not_blank,
                          [](unsigned char byte) { return is_blank(static_cast<char>(byte)); });
}

// "*#*" with NULs among its bytes passed over: what a writer sees.
bool starts_with_delimiter_without_nuls(const char* line, std::size_t length)
{
    // Counts the delimiter bytes found so far; a NUL leaves it as it is. For "*", NUL, "#", "*" it
    // goes 1, 1, 2, 3 and the line matches. A line that ends sooner does not.
    std::size_t matched = 0;
    for (std::size_t i = 0; i < length && matched < QUOTE_DELIMITER_LENGTH; ++i) {
        if (line[i] == '\0') {
            continue;
        }
        if (line[i] != QUOTE_DELIMITER[matched]) {
            return false;
        }
        ++matched;
    }
    return matched == QUOTE_DELIMITER_LENGTH;
}

bool is_star_hash_alone(const char* line, std::size_t length)
{
    if (length < 2 || line[0] != QUOTE_DELIMITER[0] || line[1] != QUOTE_DELIMITER[1]) {
        return false;
    }
    // For a length of exactly 2 the range is empty and all_of is true, so a bare "*#" counts.
    return std::all_of(line + 2, line + length, [](char byte) { return is_blank(byte) || byte == '\n'; });
}

}  // namespace

DelimiterLookAlike look_alike_delimiter(const char* line, std::size_t length)
{
    // Each look-alike begins with a blank, the delimiter's first byte or a
    // NUL before it: most lines begin otherwise.
    if (length == 0 || (!is_blank(line[0]) && line[0] != QUOTE_DELIMITER[0] && line[0] != '\0')) {
        return NoLookAlike;
    }
    const std::size_t blanks = leading_blanks(line, length);
    if (blanks > 0 && is_delimiter_line(line + blanks, length - blanks)) {
        return BlankedDelimiter;
    }
    if (is_star_hash_alone(line, length)) {
        return LoneStarHash;
    }
    if (std::memchr(line, '\0', std::min(length, QUOTE_DELIMITER_LENGTH)) != nullptr &&
        starts_with_delimiter_without_nuls(line, length)) {
        return NulInDelimiter;
    }
    return NoLookAlike;
}

const char* look_alike_message(DelimiterLookAlike look_alike)
{
    switch (look_alike) {
        case BlankedDelimiter:
            return "blank before \"*#*\": this is no delimiter line";
        case LoneStarHash:
            return "\"*#\" alone is no delimiter line: a delimiter line begins with \"*#*\"";
        case NulInDelimiter:
            return "NUL among the first three characters: this is no delimiter line";
        case NoLookAlike:
            break;
    }
    return "";
}

void describe_large_preamble(char* finding, unsigned long long preamble_bytes, unsigned long long quote_bytes)
{
    (void)std::snprintf(
        finding, FINDING_SIZE,
        "the preamble (%llu bytes) is larger than the quotes (%llu bytes), and every run reads it",
        preamble_bytes, quote_bytes);
}

void describe_undrawn_quotes(char* finding, unsigned long long quotes)
{
    constexpr auto FIRST_UNDRAWN = static_cast<unsigned long long>(DRAWABLE_QUOTES);
    // Needs more quotes than can be drawn. With 188 drawable, 189 quotes give "quote 188 is never
    // drawn", and 191 give "quotes 188 to 190"; with 188 the range would run backwards.
    if (quotes == FIRST_UNDRAWN + 1) {
        (void)std::snprintf(finding, FINDING_SIZE, "quote %llu is never drawn: quimbo draws quotes 0 to %llu",
                            FIRST_UNDRAWN, FIRST_UNDRAWN - 1);
    } else {
        (void)std::snprintf(finding, FINDING_SIZE,
                            "quotes %llu to %llu are never drawn: quimbo draws quotes 0 to %llu",
                            FIRST_UNDRAWN, quotes - 1, FIRST_UNDRAWN - 1);
    }
}

void describe_long_quotes(char* finding, unsigned long long count, unsigned long long first,
                          unsigned long long longest)
{
    char which[FINDING_SIZE / 2];
    if (count == 1) {
        (void)std::snprintf(which, sizeof which, "quote %llu has %llu lines", first, longest);
    } else {
        (void)std::snprintf(which, sizeof which,
                            "%llu quotes have more than %llu lines (quote %llu first, the longest %llu)",
                            count, LINES_THAT_FIT_A_SCREEN, first, longest);
    }
    (void)std::snprintf(
        finding, FINDING_SIZE,
        "%s: with the banner and a prompt, no quote of more than %llu fits a screen of %llu rows", which,
        LINES_THAT_FIT_A_SCREEN, SCREEN_ROWS);
}
