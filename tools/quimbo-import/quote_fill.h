// The fill of a small collection (--fill): when fewer quotes are kept than
// quimbo draws numbers, the draws past them would show nothing. Filled, each
// of the slots 0..187 holds a kept quote, the kept ones in turn in their input
// order: slot s holds kept quote s mod K of the K kept. Each is then in as
// many slots as any other or one more, and the slots of one quote are K
// apart, as far apart as K quotes allow: no quote is next to itself when two
// or more are kept.
#pragma once

#include <cstddef>

#include "collection_writer.h"
#include "quote_draw.h"
#include "quote_pick.h"

// The slots of a filled collection: one for each number quimbo draws.
constexpr auto FILLED_SLOTS = static_cast<std::size_t>(DRAWABLE_QUOTES);

// The kept quote in slot, of kept quotes (at least 1).
std::size_t quote_in_slot(std::size_t slot, std::size_t kept);

// Puts the kept quotes of pick in their input order and writes each slot's.
// Nothing is written when none is kept.
void write_filled(QuotePick& pick, CollectionWriter& writer);

// Says into text (size bytes) how kept quotes fill the slots: "20 kept, each
// in 9 or 10 slots".
void describe_fill(char* text, std::size_t size, std::size_t kept);
