// The pick of N quotes at random: every choice of N among the quotes read is
// equally likely, and the kept quotes keep their input order. Memory holds the
// kept quotes alone: each quote read is either dropped as it is read or takes
// the place of a kept one, whatever the size of the input (reservoir sampling).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "collection_writer.h"

// A generator of 64-bit values (SplitMix64): its state is the seed and a
// count, so that a seed gives the same pick on every platform.
struct PickRandom {
    std::uint64_t state;
};

constexpr PickRandom seed_pick(std::uint64_t seed) { return PickRandom{seed}; }

std::uint64_t next_pick_value(PickRandom& random);

// A value in 0..bound-1 (bound > 0), each as likely as any other.
std::uint64_t uniform_below(PickRandom& random, std::uint64_t bound);

struct KeptQuote {
    std::uint64_t order;  // among the quotes read, from 0
    char* lines;          // each line followed by an LF
    std::size_t length;
    std::size_t capacity;
};

// Adds a line to quote; false, with quote unchanged, when memory runs out.
bool add_kept_line(KeptQuote& quote, const char* text, std::size_t length);

// Calls visit(text, length) for each line of quote, in order.
template <typename Visit>
void for_each_kept_line(const KeptQuote& quote, Visit visit)
{
    const char* line = quote.lines;
    const char* const end = line + quote.length;
    while (line != end) {
        const auto length = static_cast<std::size_t>(
            static_cast<const char*>(std::memchr(line, '\n', static_cast<std::size_t>(end - line))) - line);
        visit(line, length);
        line += length + 1;
    }
}

// Writes quote after its delimiter line.
void write_kept_quote(const KeptQuote& quote, CollectionWriter& writer);

struct QuotePick {
    std::uint64_t wanted;
    std::uint64_t read;  // quotes offered so far
    KeptQuote* kept;
    std::size_t kept_count;
    std::size_t slots;
    KeptQuote* filling;  // where the lines of the quote being read go; null: it is not kept
    PickRandom random;
    bool out_of_memory;  // a kept quote could not be held: the pick is spoilt
};

constexpr QuotePick start_pick(std::uint64_t wanted, std::uint64_t seed)
{
    return QuotePick{wanted, 0, nullptr, 0, 0, nullptr, seed_pick(seed), false};
}

// A quote begins: it is kept, in place of a kept one or not, or dropped.
void offer_quote(QuotePick& pick);
void add_line_to_pick(QuotePick& pick, const char* text, std::size_t length);

// Puts the kept quotes back in their input order.
void order_picked(QuotePick& pick);

// Puts the kept quotes back in their input order and writes them.
void write_picked(QuotePick& pick, CollectionWriter& writer);

void release_pick(QuotePick& pick);
