// The draw of the quote number a run shows, and the generator it draws from.
#pragma once

#include <cstdint>

// The scaling multiplies by 187, not 188, and divides by 32767, not 32768:
// the last number, 187, is drawn only by the generator's largest value.
constexpr std::int32_t QUOTE_SPAN = 187;
constexpr std::int32_t DRAW_RANGE_MAX = 0x7FFF;

// How many numbers the draw yields, 0..QUOTE_SPAN: the quotes a collection
// needs for every draw to show one.
constexpr long DRAWABLE_QUOTES = QUOTE_SPAN + 1;

// The generator of the ISO C standard's portable example, with a 32-bit
// state, so that a seed gives the same values on every platform.
struct RandomState {
    std::uint32_t next;
};

constexpr RandomState seed_random(std::uint16_t seed) { return RandomState{seed}; }

// Returns the next value, in 0..DRAW_RANGE_MAX.
std::int16_t next_random(RandomState& state);

// Scales a generator value r in 0..DRAW_RANGE_MAX to a quote number in
// 0..QUOTE_SPAN. The product needs more than 16 bits.
constexpr std::int16_t scale_draw(std::int32_t r)
{
    return static_cast<std::int16_t>(r * QUOTE_SPAN / DRAW_RANGE_MAX);
}

// The quote number drawn in the given second: the generator is seeded with
// the low 16 bits of the time, so the number repeats every 65,536 seconds.
std::int16_t quote_number_for_time(std::int64_t seconds);

// Draws the quote number of this run from the calendar clock.
std::int16_t draw_quote_number();
