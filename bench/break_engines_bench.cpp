// The break engines over a file, a character at a time, as the wrap runs
// them: each line (up to an LF) is a text of its own. bench/engines runs it.
//   break_engines_bench FILE decode|lookup|engines
// decode only decodes the UTF-8 (a byte that begins no valid character is
// U+FFFD), lookup finds each character's classes too, engines runs both
// engines as well; the differences are what the lookup and the engines
// cost. It prints the characters, the breaks and boundaries found and the
// time of the loop.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "break_classes.h"
#include "cluster_breaking.h"
#include "line_breaking.h"

namespace {

constexpr std::uint32_t REPLACEMENT = 0xFFFD;
constexpr unsigned char LINE_FEED = '\n';
constexpr std::size_t BLOCK = 1 << 16;

enum Mode { Decode, Lookup, Engines };

struct Counts {
    std::uint64_t characters = 0;
    std::uint64_t line_breaks = 0;
    std::uint64_t cluster_boundaries = 0;
    std::uint64_t checksum = 0;  // keeps the decoding and lookups from being left out
};

bool continues(unsigned char byte) { return (byte & 0xC0U) == 0x80U; }

// The code point of the character that begins at bytes[at], and its length:
// the shortest form, no surrogate, at most U+10FFFF. Inlined, as the line
// making's own decoding is.
[[gnu::always_inline]] inline std::uint32_t decode(const std::vector<unsigned char>& bytes, std::size_t at,
                                                   std::size_t& length)
{
    const unsigned char lead = bytes[at];
    length = 1;
    if (lead < 0x80U) {
        return lead;
    }
    const std::size_t needed = lead >= 0xF0U ? 4 : lead >= 0xE0U ? 3 : lead >= 0xC2U ? 2 : 0;
    if (needed == 0 || lead > 0xF4U || at + needed > bytes.size()) {
        return REPLACEMENT;
    }
    std::uint32_t code_point = lead & (0x7FU >> needed);
    for (std::size_t next = 1; next < needed; ++next) {
        if (!continues(bytes[at + next])) {
            return REPLACEMENT;
        }
        code_point = (code_point << 6) | (bytes[at + next] & 0x3FU);
    }
    const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code_point < least[needed] || code_point > LAST_CODE_POINT ||
        (code_point >= 0xD800 && code_point <= 0xDFFF)) {
        return REPLACEMENT;
    }
    length = needed;
    return code_point;
}

// Inlined, as the wrap's own call of the engines is.
[[gnu::always_inline]] inline void step(Counts& counts, LineBreaker& line, ClusterBreaker& cluster,
                                        std::uint32_t code_point)
{
    const BreakTraits traits = break_traits_of(code_point);
    const LineBreakAction action = line_break_before(line, traits.line);
    counts.line_breaks += action == Break || action == UndecidedBreakStands ? 1U : 0U;
    counts.cluster_boundaries += cluster_boundary_before(cluster, traits.cluster) ? 1U : 0U;
}

// Each mode made apart, so that none pays for the tests of another.
template <Mode mode>
Counts run(const std::vector<unsigned char>& bytes)
{
    Counts counts;
    LineBreaker line;
    ClusterBreaker cluster;
    std::size_t length = 0;
    for (std::size_t at = 0; at < bytes.size(); at += length) {
        const std::uint32_t code_point = decode(bytes, at, length);
        if (code_point == LINE_FEED) {
            line = LineBreaker{};
            cluster = ClusterBreaker{};
            continue;
        }
        ++counts.characters;
        if constexpr (mode == Decode) {
            counts.checksum += code_point;
            continue;
        }
        if constexpr (mode == Lookup) {
            const BreakTraits traits = break_traits_of(code_point);
            counts.checksum += unsigned{traits.line} + unsigned{traits.cluster};
            continue;
        }
        step(counts, line, cluster, code_point);
    }
    return counts;
}

bool read_whole(const char* path, std::vector<unsigned char>& bytes)
{
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return false;
    }
    unsigned char block[BLOCK];
    std::size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) {
        bytes.insert(bytes.end(), block, block + got);
    }
    const bool read = std::ferror(file) == 0;
    std::fclose(file);
    return read;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: break_engines_bench FILE decode|lookup|engines\n");
        return 2;
    }
    const Mode mode = std::strcmp(argv[2], "decode") == 0   ? Decode
                      : std::strcmp(argv[2], "lookup") == 0 ? Lookup
                                                            : Engines;
    std::vector<unsigned char> bytes;
    if (!read_whole(argv[1], bytes)) {
        std::fprintf(stderr, "break_engines_bench: %s: cannot be read\n", argv[1]);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const Counts counts = mode == Decode   ? run<Decode>(bytes)
                          : mode == Lookup ? run<Lookup>(bytes)
                                           : run<Engines>(bytes);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    std::printf("bytes %zu characters %llu line_breaks %llu cluster_boundaries %llu checksum %llu ms %.3f\n",
                bytes.size(), static_cast<unsigned long long>(counts.characters),
                static_cast<unsigned long long>(counts.line_breaks),
                static_cast<unsigned long long>(counts.cluster_boundaries),
                static_cast<unsigned long long>(counts.checksum), took.count());
    return 0;
}
