// The writing of a collection in an 8-bit encoding, where the readers do not
// reach: the cut of a long line's text, which must leave what composes
// together on one side.
#include "encoded_quotes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "text_encoding.h"

namespace {

struct Nearest {
    std::string bytes;
    std::size_t changed;
    std::size_t unknown;

    bool operator==(const Nearest& other) const = default;
};

Nearest nearest(const NearestEncoding& encoding, const std::string& utf8)
{
    std::vector<char> room(nearest_room(utf8.size()));
    const NearestWritten written = write_nearest(encoding, utf8.data(), utf8.size(), room.data());
    return {std::string(room.data(), written.length), written.count.changed, written.count.unknown};
}

// Characters that compose with those before them and those that do not,
// Hangul's jamo, and bytes that begin no character or end one cut short.
const std::vector<std::string> PIECES{
    "a",
    "e",
    " ",
    "\xCC\x81",
    "\xCC\x88",
    "\xD0\xB8",
    "\xCC\x86",
    "\xE4\xB8\xAD",
    "\xC3\xA9",
    "\xE1\x84\x92",
    "\xE1\x85\xA1",
    "\xE1\x86\xAB",
    "\xFF",
    "\xE4",
    "\xB8",
    "\xC5\x93",
};

// count texts of up to 40 pieces, drawn from the seed.
std::vector<std::string> random_texts(std::uint32_t seed, int count)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> piece(0, PIECES.size() - 1);
    std::uniform_int_distribution<int> pieces(1, 40);
    std::vector<std::string> texts(static_cast<std::size_t>(count));
    for (std::string& text : texts) {
        for (int left = pieces(random); left > 0; --left) {
            text += PIECES[piece(random)];
        }
    }
    return texts;
}

// Where text holds a place past its first byte to cut it, the nearest
// characters of its two parts are those of the whole, and counted the same:
// here an ASCII letter after more text, anywhere.
TEST(NearestCut, LeavesWhatComposesTogetherOnOneSide)
{
    const NearestEncoding cp866 = nearest_encoding(*find_encoding("cp866"));
    const std::vector<std::string> befores = random_texts(32, 5000);
    const std::vector<std::string> afters = random_texts(33, 5000);
    for (std::size_t k = 0; k < befores.size(); ++k) {
        const std::string text = befores[k] + "a" + afters[k];
        const std::size_t cut = nearest_cut(text.data(), text.size());
        ASSERT_GE(cut, 1U) << testing::PrintToString(text);
        ASSERT_LT(cut, text.size()) << testing::PrintToString(text);
        const Nearest whole = nearest(cp866, text);
        const Nearest first = nearest(cp866, text.substr(0, cut));
        const Nearest rest = nearest(cp866, text.substr(cut));
        EXPECT_EQ(whole, (Nearest{first.bytes + rest.bytes, first.changed + rest.changed,
                                  first.unknown + rest.unknown}))
            << testing::PrintToString(text) << " cut at " << cut;
    }
}

// Any text is cut past its first byte and no further than its end: a run of
// marks alone between two of them.
TEST(NearestCut, FallsWithinTheText)
{
    for (const std::string& text : random_texts(34, 5000)) {
        const std::size_t cut = nearest_cut(text.data(), text.size());
        EXPECT_GE(cut, 1U) << testing::PrintToString(text);
        EXPECT_LE(cut, text.size()) << testing::PrintToString(text);
    }
    EXPECT_EQ(nearest_cut("\xCC\x81\xCC\x81", 4), 2U);
    EXPECT_EQ(nearest_cut("\x81\x81", 2), 2U);
}

}  // namespace
