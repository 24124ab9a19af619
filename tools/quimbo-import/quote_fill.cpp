/*
 * Spreads the kept quotes of a pick over a fixed number of slots by taking the slot number modulo
 * the kept count, and words the resulting shares for a message.
 */
#include "quote_fill.h"

#include <cstdio>

std::size_t quote_in_slot(std::size_t slot, std::size_t kept) { return slot % kept; }

void write_filled(QuotePick& pick, CollectionWriter& writer)
{
    order_picked(pick);
    // With nothing kept the loop must not start, as quote_in_slot would divide by zero.
    for (std::size_t slot = 0; pick.kept_count > 0 && slot < FILLED_SLOTS; ++slot) {
        write_kept_quote(pick.kept[quote_in_slot(slot, pick.kept_count)], writer);
    }
}

void describe_fill(char* text, std::size_t size, std::size_t kept)
{
    const auto quotes = static_cast<unsigned long long>(kept);
    // Needs kept of at least 1. With 188 slots and 20 kept, 188 / 20 is 9 and 8 are left over, so
    // 8 quotes get a tenth slot.
    const unsigned long long fewest = FILLED_SLOTS / kept;
    if (FILLED_SLOTS % kept == 0) {
        (void)std::snprintf(text, size, "%llu kept, each in %llu slot%s", quotes, fewest,
                            fewest == 1 ? "" : "s");
    } else {
        (void)std::snprintf(text, size, "%llu kept, each in %llu or %llu slots", quotes, fewest, fewest + 1);
    }
}
