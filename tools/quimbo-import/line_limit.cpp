/*
 * Gathers one quote at a time, keeping its buffer for the next until release_held_quote frees it.
 */
#include "line_limit.h"

#include <cstdlib>

void hold_new_quote(HeldQuote& held)
{
    held.quote.length = 0;
    held.lines = 0;
    held.open = true;
    held.too_long = false;
}

HeldLine hold_line(HeldQuote& held, const char* text, std::size_t length)
{
    if (!held.open || held.too_long) {
        return LineDropped;
    }
    // With a limit of 2, the third line gives QuoteLeftOut, once; later ones give LineDropped.
    if (held.lines == held.limit) {
        held.too_long = true;
        return QuoteLeftOut;
    }
    if (!add_kept_line(held.quote, text, length)) {
        // Once closed, the partial quote fails held_quote_fits.
        held.open = false;
        return HoldFailed;
    }
    ++held.lines;
    return LineHeld;
}

bool held_quote_fits(const HeldQuote& held) { return held.open && !held.too_long; }

void close_held_quote(HeldQuote& held) { held.open = false; }

void release_held_quote(HeldQuote& held)
{
    std::free(held.quote.lines);
    // Nulls the freed pointer, so a second release is harmless.
    held = start_holding(held.limit);
}
