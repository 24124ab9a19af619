// The limit of --max-lines N: only the quotes of at most N made lines, as
// quimbo shows them, are kept. The quote being read is held while it may still
// fit, never more than N lines, and passed on once it ends; one that grows
// past N lines is let go as its line N+1 comes, and counted.
#pragma once

#include <cstddef>
#include <cstdint>

#include "quote_pick.h"

struct HeldQuote {
    std::uint64_t limit;  // N
    KeptQuote quote;      // its lines so far
    std::uint64_t lines;
    bool open;      // a quote is being read
    bool too_long;  // it has more than N lines: it is left out
};

constexpr HeldQuote start_holding(std::uint64_t limit)
{
    return HeldQuote{limit, KeptQuote{0, nullptr, 0, 0}, 0, false, false};
}

// A quote begins: the one held before is let go.
void hold_new_quote(HeldQuote& held);

enum HeldLine {
    LineHeld,
    QuoteLeftOut,  // this line made the quote too long
    LineDropped,   // of a quote left out already, or outside any quote
    HoldFailed,    // memory ran out: the quote is let go
};

HeldLine hold_line(HeldQuote& held, const char* text, std::size_t length);

// Whether the quote held ended within the limit: it is to be passed on.
bool held_quote_fits(const HeldQuote& held);

// The quote passed on or left out: none is held until the next begins.
void close_held_quote(HeldQuote& held);

void release_held_quote(HeldQuote& held);
