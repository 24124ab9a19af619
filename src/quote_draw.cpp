/*
 * Turns a time into a quote number by seeding a fresh generator on each call and scaling its first
 * value, so equal seconds give equal numbers.
 */
#include "quote_draw.h"

#include "platform_io.h"

namespace {

constexpr std::uint32_t RANDOM_MULTIPLIER = 1103515245U;
constexpr std::uint32_t RANDOM_INCREMENT = 12345U;
constexpr std::uint32_t RANDOM_SHIFT = 65536U;
constexpr std::uint32_t RANDOM_MODULUS = 32768U;

}  // namespace

std::int16_t next_random(RandomState& state)
{
    // The unsigned product wraps modulo 2^32: seed 1 gives state 1103527590, so 16838, which
    // scale_draw makes quote 96.
    state.next = state.next * RANDOM_MULTIPLIER + RANDOM_INCREMENT;
    return static_cast<std::int16_t>(state.next / RANDOM_SHIFT % RANDOM_MODULUS);
}

std::int16_t quote_number_for_time(std::int64_t seconds)
{
    const auto seed = static_cast<std::uint16_t>(static_cast<std::uint64_t>(seconds) & 0xFFFFU);
    RandomState state = seed_random(seed);
    return scale_draw(next_random(state));
}

std::int16_t draw_quote_number() { return quote_number_for_time(calendar_seconds()); }
