/*
 * Keeps a uniform random sample of a stream of quotes. offer_quote decides the fate of each quote
 * as it begins and points filling at its entry, or at null; add_line_to_pick then appends lines
 * there. Once all are read, the entries are sorted by order, written and released.
 */
#include "quote_pick.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "growing_array.h"

namespace {

constexpr std::uint64_t GOLDEN_GAMMA = 0x9E3779B97F4A7C15U;
constexpr std::uint64_t FIRST_MIX = 0xBF58476D1CE4E5B9U;
constexpr std::uint64_t SECOND_MIX = 0x94D049BB133111EBU;
constexpr unsigned FIRST_SHIFT = 30;
constexpr unsigned SECOND_SHIFT = 27;
constexpr unsigned LAST_SHIFT = 31;

constexpr std::size_t FIRST_SLOTS = 64;
constexpr std::size_t FIRST_CAPACITY = 256;

KeptQuote* new_slot(QuotePick& pick)
{
    // Growing may move the array, so a pointer to an entry taken earlier must not be used after
    // this.
    if (!grow_to_hold(pick.kept, pick.slots, pick.kept_count + 1, FIRST_SLOTS)) {
        return nullptr;
    }
    return &pick.kept[pick.kept_count++];
}

}  // namespace

std::uint64_t next_pick_value(PickRandom& random)
{
    random.state += GOLDEN_GAMMA;
    std::uint64_t value = random.state;
    value = (value ^ (value >> FIRST_SHIFT)) * FIRST_MIX;
    value = (value ^ (value >> SECOND_SHIFT)) * SECOND_MIX;
    return value ^ (value >> LAST_SHIFT);
}

std::uint64_t uniform_below(PickRandom& random, std::uint64_t bound)
{
    // 2^64 values do not split evenly among bound results: the first
    // 2^64 mod bound of them would favour the small ones, so they are drawn again.
    const std::uint64_t uneven = (UINT64_MAX - bound + 1) % bound;
    for (;;) {
        const std::uint64_t value = next_pick_value(random);
        // With bound 3, 2^64 mod 3 is 1, so just the value 0 is drawn again; a power of two
        // rejects nothing.
        if (value >= uneven) {
            return value % bound;
        }
    }
}

void offer_quote(QuotePick& pick)
{
    const std::uint64_t order = pick.read++;
    pick.filling = nullptr;
    if (pick.out_of_memory) {
        return;
    }
    // The first wanted quotes are kept outright, without using a random value.
    if (order < pick.wanted) {
        pick.filling = new_slot(pick);
        pick.out_of_memory = pick.filling == nullptr;
    } else {
        // With 2 wanted, the third quote has order 2 and draws a place in 0..2: it is kept for 0
        // or 1, a chance of 2 in 3.
        const std::uint64_t place = uniform_below(pick.random, order + 1);
        if (place < pick.wanted) {
            pick.filling = &pick.kept[place];
            // The replaced quote's lines are freed here because the reset below overwrites the
            // pointer to them.
            std::free(pick.filling->lines);
        }
    }
    if (pick.filling != nullptr) {
        *pick.filling = KeptQuote{order, nullptr, 0, 0};
    }
}

bool add_kept_line(KeptQuote& quote, const char* text, std::size_t length)
{
    // The extra byte is for the LF, which for_each_kept_line relies on to find each line's end.
    const std::size_t needed = quote.length + length + 1;
    if (!grow_to_hold(quote.lines, quote.capacity, needed, FIRST_CAPACITY)) {
        return false;
    }
    std::memcpy(quote.lines + quote.length, text, length);
    quote.lines[quote.length + length] = '\n';
    quote.length = needed;
    return true;
}

void write_kept_quote(const KeptQuote& quote, CollectionWriter& writer)
{
    begin_quote(writer);
    for_each_kept_line(
        quote, [&writer](const char* text, std::size_t length) { write_quote_line(writer, text, length); });
}

void add_line_to_pick(QuotePick& pick, const char* text, std::size_t length)
{
    if (pick.filling != nullptr && !add_kept_line(*pick.filling, text, length)) {
        pick.out_of_memory = true;
        // Later lines of this quote are then ignored, and offer_quote keeps no more quotes.
        pick.filling = nullptr;
    }
}

void order_picked(QuotePick& pick)
{
    // A replacement puts a later quote in an earlier entry, so array order is not input order.
    // Sorting moves entries, so filling may then point at another quote.
    std::sort(pick.kept, pick.kept + pick.kept_count,
              [](const KeptQuote& left, const KeptQuote& right) { return left.order < right.order; });
}

void write_picked(QuotePick& pick, CollectionWriter& writer)
{
    order_picked(pick);
    for (std::size_t i = 0; i < pick.kept_count; ++i) {
        write_kept_quote(pick.kept[i], writer);
    }
}

void release_pick(QuotePick& pick)
{
    for (std::size_t i = 0; i < pick.kept_count; ++i) {
        std::free(pick.kept[i].lines);
    }
    std::free(pick.kept);
    // The reset leaves no freed pointer behind, so releasing again does no harm; wanted stays, but
    // the seed becomes 0.
    pick = start_pick(pick.wanted, 0);
}
