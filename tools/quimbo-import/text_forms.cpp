#include "text_forms.h"

#include <algorithm>
#include <utility>

#include "byte_names.h"
#include "utf8.h"

namespace {

// The Hangul syllables, each of a leading consonant (L), a vowel (V) and
// maybe a trailing consonant (T): the syllable of the indexes l, v and t is
// HANGUL_FIRST + (l * V_COUNT + v) * T_COUNT + t, where t = 0 is none.
constexpr std::uint32_t HANGUL_FIRST = 0xAC00;
constexpr std::uint32_t L_FIRST = 0x1100;
constexpr std::uint32_t V_FIRST = 0x1161;
constexpr std::uint32_t T_BEFORE_FIRST = 0x11A7;
constexpr std::uint32_t L_COUNT = 19;
constexpr std::uint32_t V_COUNT = 21;
constexpr std::uint32_t T_COUNT = 28;
constexpr std::uint32_t SYLLABLES_OF_L = V_COUNT * T_COUNT;
constexpr std::uint32_t HANGUL_COUNT = L_COUNT * SYLLABLES_OF_L;

// Whether code_point is in [run_first, run_first + count), by one comparison of
// the unsigned difference.
constexpr bool in_run(std::uint32_t code_point, std::uint32_t run_first, std::uint32_t count)
{
    return code_point - run_first < count;
}

// The valid character at bytes[0..length): its length, 0 for none, and its
// code point.
std::size_t character_at(const unsigned char* bytes, std::size_t length, std::uint32_t& code_point)
{
    if (bytes[0] < ASCII_END) {
        code_point = bytes[0];
        return 1;
    }
    const std::size_t character = utf8_character_length(bytes, length);
    if (character > 0) {
        code_point = utf8_code_point(bytes, character);
    }
    return character;
}

const Decomposition* find_decomposition(const Decomposition* table, std::size_t count,
                                        std::uint32_t code_point)
{
    const Decomposition* end = table + count;
    const Decomposition* found = std::lower_bound(
        table, end, code_point,
        [](const Decomposition& each, std::uint32_t wanted) { return each.code_point < wanted; });
    return found != end && found->code_point == code_point ? found : nullptr;
}

// Writes the canonical decomposition of a character at decomposed, or the
// character itself; returns its length.
std::size_t decompose_canonically(std::uint32_t code_point, std::uint32_t* decomposed)
{
    if (in_run(code_point, HANGUL_FIRST, HANGUL_COUNT)) {
        const std::uint32_t index = code_point - HANGUL_FIRST;
        decomposed[0] = L_FIRST + index / SYLLABLES_OF_L;
        decomposed[1] = V_FIRST + index % SYLLABLES_OF_L / T_COUNT;
        decomposed[2] = T_BEFORE_FIRST + index % T_COUNT;
        return index % T_COUNT == 0 ? 2 : 3;
    }
    const Decomposition* found =
        find_decomposition(CANONICAL_DECOMPOSITIONS, CANONICAL_DECOMPOSITION_COUNT, code_point);
    if (found == nullptr) {
        decomposed[0] = code_point;
        return 1;
    }
    std::copy_n(DECOMPOSED + found->at, found->length, decomposed);
    return found->length;
}

unsigned combining_class(std::uint32_t code_point) { return nearest_traits_of(code_point).combining_class; }

// Sorts each run of characters of classes other than 0 by class, those of
// one class in the order they came: the canonical order.
void order_canonically(std::uint32_t* code_points, std::size_t count)
{
    for (std::size_t end = 1; end < count; ++end) {
        const unsigned moved = combining_class(code_points[end]);
        for (std::size_t at = end; at > 0 && moved != 0 && combining_class(code_points[at - 1]) > moved;
             --at) {
            std::swap(code_points[at - 1], code_points[at]);
        }
    }
}

// The character that a starter and the character after it compose to, or 0
// for none.
std::uint32_t composite_of(std::uint32_t starter, std::uint32_t added)
{
    if (in_run(starter, L_FIRST, L_COUNT) && in_run(added, V_FIRST, V_COUNT)) {
        return HANGUL_FIRST + ((starter - L_FIRST) * V_COUNT + added - V_FIRST) * T_COUNT;
    }
    if (in_run(starter, HANGUL_FIRST, HANGUL_COUNT) && (starter - HANGUL_FIRST) % T_COUNT == 0 &&
        in_run(added, T_BEFORE_FIRST + 1, T_COUNT - 1)) {
        return starter + added - T_BEFORE_FIRST;
    }
    const Composition* end = COMPOSITIONS + COMPOSITION_COUNT;
    const Composition* found = std::lower_bound(
        COMPOSITIONS, end, std::pair{starter, added}, [](const Composition& each, const auto& pair) {
            return each.first < pair.first || (each.first == pair.first && each.second < pair.second);
        });
    return found != end && found->first == starter && found->second == added ? found->composite : 0;
}

// Composes code_points[0..count), decomposed and in canonical order, in
// place: each character with the last starter before it, unless a character
// between them is a starter or of its class or higher. Returns how many are
// left.
std::size_t compose(std::uint32_t* code_points, std::size_t count)
{
    std::size_t starter = 0;
    bool has_starter = combining_class(code_points[0]) == 0;
    unsigned last_class = 0;  // of the character last kept after the starter
    std::size_t kept = 1;
    for (std::size_t at = 1; at < count; ++at) {
        const std::uint32_t code_point = code_points[at];
        const unsigned each_class = combining_class(code_point);
        const bool next_to_starter = kept - 1 == starter;
        if (has_starter && (next_to_starter || last_class < each_class)) {
            if (const std::uint32_t composite = composite_of(code_points[starter], code_point);
                composite != 0) {
                code_points[starter] = composite;
                continue;
            }
        }
        if (each_class == 0) {
            starter = kept;
            has_starter = true;
        }
        last_class = each_class;
        code_points[kept++] = code_point;
    }
    return kept;
}

}  // namespace

PieceCharacter read_character(const unsigned char* bytes, std::size_t length)
{
    PieceCharacter character{bytes[0], 1, true};
    if (bytes[0] >= ASCII_END) {
        character.length = character_at(bytes, length, character.code_point);
        const NearestTraits traits = nearest_traits_of(character.code_point);
        character.begins_piece =
            character.length == 0 || (traits.combining_class == 0 && traits.nfc == QuickYes);
    }
    return character;
}

void compose_piece(const unsigned char* bytes, std::size_t length, ComposedPiece& piece)
{
    std::size_t at = 0;
    std::size_t characters = 0;
    std::size_t count = 0;
    do {
        std::uint32_t code_point = 0;
        at += character_at(bytes + at, length - at, code_point);
        count += decompose_canonically(code_point, piece.code_points + count);
        ++characters;
    } while (at < length && characters < COMPOSED_PIECE_LIMIT &&
             !read_character(bytes + at, length - at).begins_piece);
    order_canonically(piece.code_points, count);
    piece.count = compose(piece.code_points, count);
    piece.length = at;
}

CompatibilityDecomposition decompose_compatibly(std::uint32_t code_point, std::uint32_t* decomposed)
{
    if (in_run(code_point, HANGUL_FIRST, HANGUL_COUNT)) {
        return {decompose_canonically(code_point, decomposed), true};  // its first jamo is a letter
    }
    const Decomposition* found =
        find_decomposition(COMPATIBILITY_DECOMPOSITIONS, COMPATIBILITY_DECOMPOSITION_COUNT, code_point);
    if (found == nullptr) {
        return {0, false};
    }
    std::copy_n(DECOMPOSED + found->at, found->length, decomposed);
    return {found->length, found->begins_with_letter};
}
