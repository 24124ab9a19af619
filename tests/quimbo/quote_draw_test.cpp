/*
 * Pins the steps from a clock reading to a quote number: the low 16 bits of the seconds seed a
 * generator, and its first value, 0 to 32767, is scaled onto 0 to 187. The generator and the
 * scaling are tested alone as well as joined.
 */
#include "quote_draw.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

TEST(ScaleDraw, MapsTheGeneratorRangeOntoQuoteNumbers)
{
    // The pairs agree with r * 187 / 32767 rounded down: 175 * 187 = 32725 falls short of 32767,
    // 176 * 187 = 32912 passes it.
    const std::array<std::array<std::int32_t, 2>, 6> cases{{
        {0, 0},
        {175, 0},
        {176, 1},
        {16384, 93},
        {32766, 186},
        {32767, 187},
    }};
    for (const auto& [r, k] : cases) {
        EXPECT_EQ(scale_draw(r), k) << "r = " << r;
    }
}

TEST(ScaleDraw, GivesTheLastNumberToTheLargestValueAlone)
{
    std::array<int, 188> hits{};
    for (std::int32_t r = 0; r <= DRAW_RANGE_MAX; ++r) {
        ++hits.at(static_cast<std::size_t>(scale_draw(r)));
    }
    // The 32767 values below the largest do not divide evenly among 187 numbers: 187 * 175 = 32725
    // leaves 42, so 42 numbers get one value more.
    int with_175 = 0;
    int with_176 = 0;
    for (std::size_t k = 0; k < 187; ++k) {
        with_175 += hits.at(k) == 175 ? 1 : 0;
        with_176 += hits.at(k) == 176 ? 1 : 0;
    }
    EXPECT_EQ(with_175, 145);
    EXPECT_EQ(with_176, 42);
    EXPECT_EQ(hits.at(187), 1);
}

TEST(QuoteNumberForTime, DrawsTheNumberOfTheSecond)
{
    // In the last case 1798761600 modulo 65536 is 60544; that seed's first value is 13171, and
    // 13171 * 187 / 32767 rounds down to 75.
    const std::array<std::array<std::int64_t, 2>, 4> cases{{
        {DRAWS_0, 0},      // low 16 bits 0: the generator's first value is 0
        {DRAWS_114, 114},  // 2026-01-01 00:00:00 UTC
        {DRAWS_187, 187},  // the one seed in this span whose value is 32767
        {1798761600, 75},  // 2027-01-01 00:00:00 UTC
    }};
    for (const auto& [seconds, k] : cases) {
        EXPECT_EQ(quote_number_for_time(seconds), k) << seconds;
    }
}

TEST(QuoteNumberForTime, RepeatsEvery65536Seconds)
{
    for (std::int64_t seconds = DRAWS_114; seconds < DRAWS_114 + 2000; seconds += 7) {
        EXPECT_EQ(quote_number_for_time(seconds), quote_number_for_time(seconds + 65536));
    }
}

struct SeedCase {
    std::uint16_t seed;
    std::vector<int> first_values;
};

class PortableGenerator : public testing::TestWithParam<SeedCase> {};

TEST_P(PortableGenerator, GivesTheReferenceValues)
{
    RandomState state = seed_random(GetParam().seed);
    std::vector<int> values;
    for (std::size_t i = 0; i < GetParam().first_values.size(); ++i) {
        values.push_back(next_random(state));
    }
    EXPECT_EQ(values, GetParam().first_values);
}

// Seed 1 gives 1103515245 + 12345 = 1103527590, whose bits 16 to 30 are 16838.
INSTANTIATE_TEST_SUITE_P(Seeds, PortableGenerator,
                         testing::Values(SeedCase{1, {16838, 5758, 10113}}, SeedCase{0, {0, 21468, 9988}},
                                         SeedCase{42, {19081, 17033, 15269}},
                                         SeedCase{65535, {3238, 11170, 25403}}));

}  // namespace
