#include "quote_draw.h"

#include "platform.h"

std::int16_t quote_number_for_time(std::time_t seconds)
{
    const auto seed = static_cast<std::uint16_t>(static_cast<std::uint64_t>(seconds) & 0xFFFFU);
    RandomState state = seed_random(seed);
    return scale_draw(next_random(state));
}

std::int16_t draw_quote_number() { return quote_number_for_time(std::time(nullptr)); }
