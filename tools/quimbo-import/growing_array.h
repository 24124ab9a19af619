// Arrays that grow as they fill, doubled from a first room by realloc: the
// pick's quotes and their lines, the paths of a directory, the files seen.
#pragma once

#include <cstddef>
#include <cstdlib>

// Grows items, an array with room for room items, to hold at least needed;
// returns false, the array untouched, when memory runs out.
template <typename Item>
bool grow_to_hold(Item*& items, std::size_t& room, std::size_t needed, std::size_t first)
{
    if (needed <= room) {
        return true;
    }
    std::size_t larger = room == 0 ? first : room;
    while (larger < needed) {
        larger *= 2;
    }
    void* grown = std::realloc(items, larger * sizeof(Item));
    if (grown == nullptr) {
        return false;
    }
    items = static_cast<Item*>(grown);
    room = larger;
    return true;
}
