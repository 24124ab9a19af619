#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "collection_check.h"
#include "collection_writer.h"
#include "import_expected.h"
#include "import_run.h"
#include "quote_draw.h"
#include "quote_pick.h"
#include "test_helpers.h"
#include "test_streams.h"
#include "tool.h"

namespace {

TEST(CollectionWriter, WritesDelimiterLinesCrLfAndTheMark)
{
    std::FILE* out = output_file();
    CollectionWriter writer = writer_to(out);
    write_own_preamble(writer);
    begin_quote(writer);
    write_quote_line(writer, "A", 1);
    write_quote_line(writer, "", 0);
    write_quote_line(writer, "B", 1);
    begin_quote(writer);
    write_quote_line(writer, "C", 1);
    end_collection(writer);
    EXPECT_EQ(written_to(out), OWN_PREAMBLE_LINES + "*#* 0\r\nA\r\n\r\nB\r\n*#* 1\r\nC\r\n*#* end\r\n\x1A");
    EXPECT_EQ(writer.quotes, 2U);
    // The counts take one byte for each line end, though the file gets CR LF, and leave out the
    // closing \x1A: "*#* 0" is 5 + 1 = 6, "A" is 1 + 1 = 2, the empty line is 1, and the quotes
    // come to 27.
    EXPECT_EQ(writer.preamble_bytes, 73U + 1 + 70 + 1);
    EXPECT_EQ(writer.quote_bytes, 6U + 2 + 1 + 2 + 6 + 2 + 8);
    std::fclose(out);
}

struct LongQuoteCase {
    const char* name;
    std::vector<int> lines;           // of each quote written
    unsigned long long repeats_from;  // the first quote that repeats one before
    unsigned long long long_quotes;
    unsigned long long first_long_quote;
    unsigned long long longest_quote;
};

void PrintTo(const LongQuoteCase& test_case, std::ostream* os) { *os << test_case.name; }

class LongQuotes : public testing::TestWithParam<LongQuoteCase> {};

// A quote of more than 20 lines does not fit a screen of 25 rows below the
// banner, with the closing empty row and a prompt: the writer counts them.
TEST_P(LongQuotes, AreCountedOnceEach)
{
    std::FILE* out = output_file();
    CollectionWriter writer = writer_to(out);
    writer.repeats_from = GetParam().repeats_from;
    for (const int lines : GetParam().lines) {
        begin_quote(writer);
        for (int line = 0; line < lines; ++line) {
            write_quote_line(writer, "x", 1);
        }
    }
    end_collection(writer);
    EXPECT_EQ(writer.long_quotes, GetParam().long_quotes);
    if (GetParam().long_quotes > 0) {
        EXPECT_EQ(writer.first_long_quote, GetParam().first_long_quote);
    }
    EXPECT_EQ(writer.longest_quote, GetParam().longest_quote);
    std::fclose(out);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LongQuotes,
    testing::Values(LongQuoteCase{"one_that_fits", {20}, UINT64_MAX, 0, 0, 20},
                    LongQuoteCase{"one_past", {20, 21}, UINT64_MAX, 1, 1, 21},
                    LongQuoteCase{"the_first_and_the_longest", {3, 25, 3, 22}, UINT64_MAX, 2, 1, 25},
                    // The fill's quotes, each in three slots.
                    LongQuoteCase{"repeats_counted_once", {3, 21, 3, 21, 3, 21}, 2, 1, 1, 21}),
    CaseName{});

// Lines are gathered into blocks: a collection of several blocks, and lines
// that end where a block ends, come out whole and in order.
TEST(CollectionWriter, WritesEveryByteOfManyBlocks)
{
    std::FILE* out = output_file();
    CollectionWriter writer = writer_to(out);
    std::string expected;
    for (std::size_t k = 0; expected.size() < 3 * WRITE_BLOCK; ++k) {
        begin_quote(writer);
        // Lengths run from 0 to 79 and start again while the letter changes with each quote, so
        // line ends fall at shifting places in a block and a lost or swapped piece shows in the
        // comparison.
        const std::string line(k % 80, static_cast<char>('a' + k % 26));
        write_quote_line(writer, line.data(), line.size());
        expected += "*#* " + std::to_string(k) + "\r\n" + line + "\r\n";
    }
    end_collection(writer);
    EXPECT_EQ(written_to(out), expected + "*#* end\r\n\x1A");
    std::fclose(out);
}

TEST(CollectionWriter, WeighsThePreambleAsQuimboCheckDoes)
{
    std::FILE* out = output_file();
    CollectionWriter writer = writer_to(out);
    write_preamble_line(writer, "0123456789abcde", 15);  // 16 bytes read
    begin_quote(writer);                                 // "*#* 0": 6
    write_quote_line(writer, "Q", 1);                    // 2
    end_collection(writer);                              // "*#* end": 8, as many in all
    // Both sides weigh 16 here, and an equal preamble does not outweigh the quotes.
    EXPECT_FALSE(preamble_outweighs_quotes(writer));
    // An empty line adds its line end alone: 17 against 16, the least that tips the balance. The
    // collection has already ended, so this line matters only for the counts.
    write_preamble_line(writer, "", 0);
    EXPECT_TRUE(preamble_outweighs_quotes(writer));
    std::fclose(out);
}

TEST(CollectionWriter, WritesWhatQuimboCheckPasses)
{
    std::FILE* made = output_file();
    CollectionWriter writer = writer_to(made);
    write_own_preamble(writer);
    for (int k = 0; k < DRAWABLE_QUOTES; ++k) {
        begin_quote(writer);
        const std::string line = "Quote " + std::to_string(k);
        write_quote_line(writer, line.data(), line.size());
    }
    end_collection(writer);
    // Writing leaves the position at the end of the file, and the check has to see it from the
    // first byte.
    std::rewind(made);
    std::FILE* report = output_file();
    const CheckSummary summary = check_collection(made, "C", report);
    EXPECT_EQ(written_to(report), "");
    EXPECT_EQ(summary.findings, 0);
    EXPECT_EQ(summary.quotes, DRAWABLE_QUOTES);
    std::fclose(report);
    std::fclose(made);
}

TEST(PickRandom, GivesTheSplitMix64Values)
{
    // Seed 0 shows that a zero state still gives mixed values, and the largest seed makes the
    // first addition to the state wrap around 2^64.
    const std::map<std::uint64_t, std::vector<std::uint64_t>> reference{
        {0, {0xE220A8397B1DCDAFU, 0x6E789E6AA1B965F4U, 0x06C45D188009454FU}},
        {1, {0x910A2DEC89025CC1U, 0xBEEB8DA1658EEC67U, 0xF893A2EEFB32555EU}},
        {UINT64_MAX, {0xE4D971771B652C20U, 0xE99FF867DBF682C9U, 0x382FF84CB27281E9U}},
    };
    for (const auto& [seed, values] : reference) {
        PickRandom random = seed_pick(seed);
        std::vector<std::uint64_t> got;
        for (std::size_t i = 0; i < values.size(); ++i) {
            got.push_back(next_pick_value(random));
        }
        EXPECT_EQ(got, values) << seed;
    }
}

TEST(UniformBelow, GivesEveryValueAlike)
{
    PickRandom random = seed_pick(7);
    std::vector<int> counts(3);
    for (int draw = 0; draw < 30000; ++draw) {
        // at() throws for a result of 3 or more, so the range is checked along with the counts.
        ++counts.at(uniform_below(random, 3));
    }
    for (const int count : counts) {
        // The standard deviation of a count is about 82, so 400 leaves a fair draw almost five of
        // them.
        EXPECT_NEAR(count, 10000, 400);
    }
    EXPECT_EQ(uniform_below(random, 1), 0U);
}

TEST(UniformBelow, RedrawsTheValuesThatWouldFavourSmallResults)
{
    // Of 2^64 values, 2^62 are one too many for a bound of 3 * 2^62: taken
    // modulo the bound, they would make the lowest quarter of the results
    // twice as likely, 1/2 in place of 1/3.
    const std::uint64_t bound = 3ULL << 62U;
    PickRandom random = seed_pick(11);
    int low = 0;
    for (int draw = 0; draw < 3000; ++draw) {
        const std::uint64_t value = uniform_below(random, bound);
        ASSERT_LT(value, bound);
        low += value < (1ULL << 62U) ? 1 : 0;
    }
    // A fair draw gives about 1000 low values with a standard deviation of 26; a plain modulo
    // would give about 1500, far outside the margin.
    EXPECT_NEAR(low, 1000, 150);
}

// Offers quotes 0..count-1, each one line that names it, and returns the
// lines of the kept quotes as the pick writes them.
std::vector<std::string> picked(std::uint64_t wanted, int count, std::uint64_t seed)
{
    QuotePick pick = start_pick(wanted, seed);
    for (int k = 0; k < count; ++k) {
        offer_quote(pick);
        const std::string line = std::to_string(k);
        add_line_to_pick(pick, line.data(), line.size());
        // The second line shows that a kept quote keeps all its lines, not only the first.
        add_line_to_pick(pick, "of", 2);
    }
    std::FILE* out = output_file();
    CollectionWriter writer = writer_to(out);
    write_picked(pick, writer);
    // Flushed but not ended: a line "*#* end" would match the search below and count as one more
    // quote.
    flush_collection(writer);
    const std::string bytes = written_to(out);
    std::fclose(out);
    release_pick(pick);
    std::vector<std::string> kept;
    for (std::size_t at = 0; (at = bytes.find("*#* ", at)) != std::string::npos; ++at) {
        // For "*#* 0", "17", "of" this steps past the delimiter line to "17", the number the quote
        // was offered under; the delimiter itself only numbers the kept quotes.
        const std::size_t line = bytes.find("\r\n", at) + 2;
        kept.push_back(bytes.substr(line, bytes.find("\r\n", line) - line));
        EXPECT_EQ(bytes.compare(bytes.find("\r\n", line) + 2, 4, "of\r\n"), 0) << bytes;
    }
    return kept;
}

TEST(QuotePick, KeepsEveryQuoteInOrderWhenThereAreNoMore)
{
    EXPECT_EQ(picked(5, 5, 1), (std::vector<std::string>{"0", "1", "2", "3", "4"}));
    EXPECT_EQ(picked(9, 3, 1), (std::vector<std::string>{"0", "1", "2"}));
}

TEST(QuotePick, KeepsTheChosenQuotesInTheirInputOrder)
{
    for (std::uint64_t seed = 0; seed < 50; ++seed) {
        const std::vector<std::string> kept = picked(4, 40, seed);
        ASSERT_EQ(kept.size(), 4U);
        // Compared as numbers, because "10" sorts before "9" as text. Equal neighbours would pass
        // as sorted, so the set below rules out a quote kept twice.
        EXPECT_TRUE(std::is_sorted(kept.begin(), kept.end(), [](const std::string& a, const std::string& b) {
            return std::stoi(a) < std::stoi(b);
        })) << seed;
        EXPECT_EQ(std::set<std::string>(kept.begin(), kept.end()).size(), 4U);
    }
}

TEST(QuotePick, GivesTheSamePickForTheSameSeed) { EXPECT_EQ(picked(3, 100, 42), picked(3, 100, 42)); }

TEST(QuotePick, MakesEveryChoiceEquallyLikely)
{
    // Two of six quotes: fifteen choices, 2000 times each expected over
    // 30000 seeds. The seeds are fixed, so the bound on the chi-square
    // statistic (14 degrees of freedom; 40 is passed once in 3000 fair runs)
    // never flakes, and a sampler that favours a quote passes it by far.
    std::map<std::vector<std::string>, int> choices;
    for (std::uint64_t seed = 0; seed < 30000; ++seed) {
        ++choices[picked(2, 6, seed)];
    }
    // A choice that never came up has no entry and would add nothing to the sum below, so the
    // number of choices is checked first.
    EXPECT_EQ(choices.size(), 15U);
    double chi_square = 0;
    for (const auto& [choice, count] : choices) {
        // If all fifteen counts were off by 100, each would add 10000 / 2000 = 5, and the 75 in
        // all would fail; off by 50, they would add 18.75 and pass.
        chi_square += (count - 2000.0) * (count - 2000.0) / 2000.0;
    }
    EXPECT_LT(chi_square, 40.0);
}

// A failed write ends the import at once: the rest of the input is not read.
TEST(ImportRunOnAFullDisk, StopsAtTheFirstFailedBlock)
{
    std::string quotes;
    while (quotes.size() < 4 * READ_BLOCK) {
        quotes += "A quote that fills a line of the collection, one of many\n%\n";
    }
    std::FILE* input = file_holding(quotes);
    std::FILE* full = full_disk_output();
    if (full == nullptr) {
        std::fclose(input);
        GTEST_SKIP() << "this system has no /dev/full";
    }
    std::FILE* messages = output_file();
    {
        ImportRun run(ImportSettings{.format_given = true, .format = FortuneFormat}, full, messages);
        EXPECT_EQ(run.import_input(input, "q.txt"), OutputFailed);
        EXPECT_EQ(run.output_error(), ENOSPC);
    }
    EXPECT_LT(std::ftell(input), static_cast<long>(2 * READ_BLOCK));
    EXPECT_EQ(written_to(messages), "");
    std::fclose(messages);
    std::fclose(full);
    std::fclose(input);
}

// The empty subclass gives the test a suite name of its own on top of the shared fixture.
class ImportRunOnAReadFailure : public ReadFailureTest {};

// A read that fails ends the import, and what was made before it reaches the
// output, not only what filled a block.
TEST_F(ImportRunOnAReadFailure, PassesOnWhatItMadeBefore)
{
    std::FILE* input = file_failing_after("A\n%\nB\n");
    std::FILE* out = output_file();
    std::FILE* messages = output_file();
    {
        ImportRun run(ImportSettings{.format_given = true, .format = FortuneFormat}, out, messages);
        EXPECT_EQ(run.import_input(input, "q.txt"), InputReadFailed);
    }
    EXPECT_EQ(written_to(out), OWN_PREAMBLE_LINES + "*#* 0\r\nA\r\n*#* 1\r\nB\r\n");
    std::fclose(messages);
    std::fclose(out);
    std::fclose(input);
}

struct DecodedCase {
    const char* name;
    std::vector<std::string> files;
    std::string listed;
};

// GoogleTest finds this by the namespace of its argument and prints the case's name in messages
// instead of the bytes of the struct.
void PrintTo(const DecodedCase& test_case, std::ostream* os) { *os << test_case.name; }

class DecodedFiles : public testing::TestWithParam<DecodedCase> {};

// The summary names the files decoded while they fit on its line, with room
// left for one last ", ...".
TEST_P(DecodedFiles, AreNamedWhileTheyFitThenOnceMore)
{
    name_program("quimbo-import");
    std::FILE* out = output_file();
    std::FILE* messages = output_file();
    {
        ImportRun run(ImportSettings{.format_given = true, .format = FortuneFormat}, out, messages);
        for (const std::string& name : GetParam().files) {
            std::FILE* input = file_holding("Uryyb\n");
            EXPECT_EQ(run.import_input(input, name.c_str(), InputTraits{.rotated = true}), InputImported);
            std::fclose(input);
        }
        run.finish();
        run.write_summary();
    }
    const std::string summary = written_to(messages);
    EXPECT_EQ(summary.substr(summary.find('\n') + 1),
              "quimbo-import: decoded from ROT13: " + GetParam().listed + "\n");
    std::fclose(messages);
    std::fclose(out);
}

const std::string A100(100, 'a');
const std::string B60(60, 'b');
const std::string B92(92, 'b');
const std::string B93(93, 'b');

// The text before the names takes 35 bytes. "just_fit" makes 35 + 100 + 2 + 92 = 229, and one byte
// more is refused even for the last file, as ", ..." must still fit. In
// "cut_once_though_more_follow" the "c" would fit after the second name, but nothing is named once
// a file has been left out. With no name before it, "..." takes no comma.
INSTANTIATE_TEST_SUITE_P(Cases, DecodedFiles,
                         testing::Values(DecodedCase{"two", {"r.txt", "-"}, "r.txt, -"},
                                         DecodedCase{"just_fit", {A100, B92}, A100 + ", " + B92},
                                         DecodedCase{"one_byte_too_many", {A100, B93}, A100 + ", ..."},
                                         DecodedCase{"cut_once_though_more_follow",
                                                     {A100, B60, B60, "c", B60},
                                                     A100 + ", " + B60 + ", ..."},
                                         DecodedCase{"first_too_long", {A100 + A100, "c"}, "..."}),
                         CaseName{});

}  // namespace
