#include <algorithm>
#include <iterator>

#include "unicode_tables.h"

namespace {

constexpr unsigned char DEFAULT_WIDTH = 1;

unsigned char value_in(const UnicodeRange* ranges, std::size_t count, std::uint32_t code_point,
                       unsigned char default_value)
{
    const UnicodeRange* end = ranges + count;
    const UnicodeRange* range =
        std::lower_bound(ranges, end, code_point,
                         [](const UnicodeRange& each, std::uint32_t point) { return each.last < point; });
    return range != end && range->first <= code_point ? range->value : default_value;
}

// The characters of the Basic Multilingual Plane, nearly all a quote holds,
// are looked up in a table made from the ranges on first use: the class in
// the low bits, the width above them.
constexpr std::uint32_t PLANE_SIZE = 0x10000;
constexpr unsigned int WIDTH_SHIFT = 4;
constexpr unsigned char CLASS_MASK = (1U << WIDTH_SHIFT) - 1;

struct PlaneTable {
    unsigned char entries[PLANE_SIZE];
};

// Every entry starts at the default class and width, then each range of the
// plane puts its value in.
void fill_plane_table(PlaneTable& table)
{
    std::fill(std::begin(table.entries), std::end(table.entries),
              static_cast<unsigned char>(DEFAULT_WIDTH << WIDTH_SHIFT));
    for (std::size_t i = 0; i < WIDTH_RANGES_COUNT && WIDTH_RANGES[i].first < PLANE_SIZE; ++i) {
        const std::uint32_t last = std::min(WIDTH_RANGES[i].last, PLANE_SIZE - 1);
        for (std::uint32_t code_point = WIDTH_RANGES[i].first; code_point <= last; ++code_point) {
            table.entries[code_point] = static_cast<unsigned char>((table.entries[code_point] & CLASS_MASK) |
                                                                   (WIDTH_RANGES[i].value << WIDTH_SHIFT));
        }
    }
    for (std::size_t i = 0; i < BREAK_CLASS_RANGES_COUNT && BREAK_CLASS_RANGES[i].first < PLANE_SIZE; ++i) {
        const std::uint32_t last = std::min(BREAK_CLASS_RANGES[i].last, PLANE_SIZE - 1);
        for (std::uint32_t code_point = BREAK_CLASS_RANGES[i].first; code_point <= last; ++code_point) {
            table.entries[code_point] = static_cast<unsigned char>((table.entries[code_point] & ~CLASS_MASK) |
                                                                   BREAK_CLASS_RANGES[i].value);
        }
    }
}

// Made on first use, without a guard of the C++ runtime: the tools run one
// thread.
PlaneTable plane{};
bool plane_made = false;

const PlaneTable& plane_table()
{
    if (!plane_made) {
        fill_plane_table(plane);
        plane_made = true;
    }
    return plane;
}

}  // namespace

BreakClass break_class_of(std::uint32_t code_point)
{
    if (code_point < PLANE_SIZE) {
        return static_cast<BreakClass>(plane_table().entries[code_point] & CLASS_MASK);
    }
    return static_cast<BreakClass>(
        value_in(BREAK_CLASS_RANGES, BREAK_CLASS_RANGES_COUNT, code_point, BreakAlphabetic));
}

unsigned int width_of(std::uint32_t code_point)
{
    if (code_point < PLANE_SIZE) {
        return static_cast<unsigned int>(plane_table().entries[code_point] >> WIDTH_SHIFT);
    }
    return value_in(WIDTH_RANGES, WIDTH_RANGES_COUNT, code_point, DEFAULT_WIDTH);
}
