/*
 * Searches two sorted range tables by halves, one for a code point's break class, one for its
 * width.
 */
#include <algorithm>

#include "unicode_tables.h"

namespace {

constexpr unsigned char DEFAULT_WIDTH = 1;

unsigned char value_in(const UnicodeRange* ranges, std::size_t count, std::uint32_t code_point,
                       unsigned char default_value)
{
    const UnicodeRange* end = ranges + count;
    // Only the first range that ends at or after the point can hold it.
    const UnicodeRange* range =
        std::lower_bound(ranges, end, code_point,
                         [](const UnicodeRange& each, std::uint32_t point) { return each.last < point; });
    // With ranges 5..9 and 20..30, point 12 finds 20..30, which begins after it, so the default
    // stands.
    return range != end && range->first <= code_point ? range->value : default_value;
}

}  // namespace

CharacterTraits traits_past_the_plane(std::uint32_t code_point)
{
    return CharacterTraits{static_cast<BreakClass>(value_in(BREAK_CLASS_RANGES, BREAK_CLASS_RANGES_COUNT,
                                                            code_point, BreakAlphabetic)),
                           value_in(WIDTH_RANGES, WIDTH_RANGES_COUNT, code_point, DEFAULT_WIDTH)};
}
