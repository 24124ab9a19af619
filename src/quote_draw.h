// The draw of the quote number a run shows.
#pragma once

#include <cstdint>
#include <ctime>

// The scaling multiplies by 187, not 188, and divides by 32767, not 32768:
// the last number, 187, is drawn only by the generator's largest value.
constexpr std::int32_t QUOTE_SPAN = 187;
constexpr std::int32_t DRAW_RANGE_MAX = 0x7FFF;

// Scales a generator value r in 0..DRAW_RANGE_MAX to a quote number in
// 0..QUOTE_SPAN. The product needs more than 16 bits.
constexpr std::int16_t scale_draw(std::int32_t r)
{
    return static_cast<std::int16_t>(r * QUOTE_SPAN / DRAW_RANGE_MAX);
}

// The quote number drawn in the given second: the generator is seeded with
// the low 16 bits of the time, so the number repeats every 65,536 seconds.
std::int16_t quote_number_for_time(std::time_t seconds);

// Draws the quote number of this run from the calendar clock.
std::int16_t draw_quote_number();
