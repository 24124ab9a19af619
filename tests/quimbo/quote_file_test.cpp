/*
 * Runs show_quote over small built inputs, failing streams and the shipped collection, and checks
 * the bytes it writes and the end it reports. Quotes count from 0: quote k starts after delimiter
 * line k and runs to the next one. The end is NotFound when input stops before the opening line,
 * Unclosed when it stops inside the quote, and Closed when the next delimiter is met. Two further
 * tests hold the shipped text and the banner to the width of a DOS screen line.
 */
#include "quote_file.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "expected_output.h"
#include "quote_run.h"
#include "test_streams.h"
#include "text_reader.h"

namespace {

using namespace std::string_literals;

// A DOS screen shows a colour code as two characters, and a line of 80
// columns moves the cursor on to the next: a line fits one of its lines when
// it takes 79 columns, its codes included.
constexpr std::size_t DOS_SCREEN_LINE = 79;

std::string run_of(std::size_t count, char c) { return std::string(count, c); }

struct Scan {
    ScanResult result;
    std::string output;
};

// Scans file for quote k and closes it.
Scan scan(std::FILE* file, std::int16_t k)
{
    std::FILE* out = output_file();
    const ScanResult result = show_quote(file, k, out);
    // The output is read back through the stream, so this has to come before out is closed.
    Scan done{result, written_to(out)};
    std::fclose(out);
    std::fclose(file);
    return done;
}

// The file and output are std::string so that a case can hold NUL bytes. A literal with a NUL in
// it needs the s suffix, or the string would stop there.
struct ScanCase {
    const char* name;
    std::string file;
    std::int16_t k;
    std::string output;
    ScanEnd end;
};

// Names the case in test output, in place of its raw bytes.
void PrintTo(const ScanCase& test_case, std::ostream* os) { *os << test_case.name; }

class ShowQuote : public testing::TestWithParam<ScanCase> {};

TEST_P(ShowQuote, WritesTheQuoteAsTheFileHoldsIt)
{
    const Scan done = scan(file_holding(GetParam().file), GetParam().k);
    EXPECT_EQ(done.output, GetParam().output);
    EXPECT_EQ(done.result.end, GetParam().end);
    EXPECT_FALSE(done.result.read_failed);
}

// The rules work on chunks of at most 80 characters, not on whole lines. A line of exactly 80
// fills its chunk, so its LF becomes a chunk of its own with its own colour code. A "*#*" at
// column 81 starts a new chunk and counts as a delimiter, and "*#*" with 77 dashes fills a chunk,
// which leaves "tail" as quote text. A NUL drops the rest of its chunk, LF included, so the next
// colour code follows directly.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShowQuote,
    testing::Values(
        ScanCase{"empty_file", "", 0, "", NotFound}, ScanCase{"no_delimiter_line", "A\nB\n", 0, "", NotFound},
        ScanCase{"one_quote", "*#*\nA\n*#*\n", 0, LINE + "A\n" + CLOSING, Closed},
        ScanCase{"preamble_is_never_written", "pre\n*#*\n*#*\nA\n*#*\n", 1, LINE + "A\n" + CLOSING, Closed},
        ScanCase{"text_after_the_delimiter_is_ignored", "*#* 0\nA\n*#* 1\nB\n*#* 2\n", 1,
                 LINE + "B\n" + CLOSING, Closed},
        ScanCase{"near_delimiters_are_quote_lines", "*#*\n*#\n *#*\n*\n*#*\n", 0,
                 LINE + "*#\n" + LINE + " *#*\n" + LINE + "*\n" + CLOSING, Closed},
        ScanCase{"line_of_100_is_split", "*#*\n" + run_of(100, 'x') + "\n*#*\n", 0,
                 LINE + run_of(80, 'x') + LINE + run_of(20, 'x') + "\n" + CLOSING, Closed},
        ScanCase{"line_of_80_leaves_its_lf_alone", "*#*\n" + run_of(80, 'x') + "\n*#*\n", 0,
                 LINE + run_of(80, 'x') + LINE + "\n" + CLOSING, Closed},
        ScanCase{"delimiter_at_column_81_closes", "*#*\nA\n" + run_of(80, 'x') + "*#*rest\nB\n*#*\n", 0,
                 LINE + "A\n" + LINE + run_of(80, 'x') + CLOSING, Closed},
        ScanCase{"delimiter_at_column_81_opens", "*#*\nA\n" + run_of(80, 'x') + "*#*rest\nB\n*#*\n", 1,
                 LINE + "B\n" + CLOSING, Closed},
        ScanCase{"long_delimiter_line_leaves_a_first_quote_line", "*#*" + run_of(77, '-') + "tail\nA\n*#*\n",
                 0, LINE + "tail\n" + LINE + "A\n" + CLOSING, Closed},
        ScanCase{"crlf_file_as_lf_file", "*#*\r\nA\r\n*#*\r\n", 0, LINE + "A\n" + CLOSING, Closed},
        ScanCase{"eof_mark_ends_the_quote", "*#*\nA\n\x1A*#*\nB\n"s, 0, LINE + "A\n", Unclosed},
        ScanCase{"nul_cuts_the_rest_of_its_chunk", "*#*\nA\0hidden\nB\n*#*\n"s, 0,
                 LINE + "A" + LINE + "B\n" + CLOSING, Closed},
        ScanCase{"nul_in_the_first_three_is_no_delimiter", "*#*\n*#\0*\n*#*\n"s, 0, LINE + "*#" + CLOSING,
                 Closed},
        ScanCase{"empty_line", "*#*\n\n*#*\n", 0, LINE + "\n" + CLOSING, Closed},
        ScanCase{"empty_quote", "*#*\n*#*\nA\n*#*\n", 0, CLOSING, Closed},
        ScanCase{"last_quote_unclosed_without_lf", "*#*\nA\nB", 0, LINE + "A\n" + LINE + "B", Unclosed},
        ScanCase{"closing_delimiter_without_lf", "*#*\nA\n*#*", 0, LINE + "A\n" + CLOSING, Closed},
        ScanCase{"empty_last_quote", "*#*\nA\n*#*\n", 1, "", Unclosed},
        ScanCase{"k_past_the_end", "*#*\nA\n*#*\n", 5, "", NotFound},
        ScanCase{"text_is_data_not_a_format", "*#*\n100% %s%n%x\n*#*\n", 0, LINE + "100% %s%n%x\n" + CLOSING,
                 Closed}),
    [](const testing::TestParamInfo<ScanCase>& param_info) { return std::string(param_info.param.name); });

TEST(ShowQuoteStops, ReadsNoFurtherThanTheClosingDelimiterLine)
{
    std::FILE* file = file_holding("*#*\nA\n*#* closing\nnext\n");
    std::FILE* out = output_file();
    EXPECT_EQ(show_quote(file, 0, out).end, Closed);
    char rest[16] = {};
    // Reading goes on from where the scan left the stream, so a scan that consumed any of the
    // following line would change what arrives here.
    ASSERT_NE(std::fgets(rest, sizeof rest, file), nullptr);
    EXPECT_STREQ(rest, "next\n");
    std::fclose(file);
    std::fclose(out);
}

TEST(ShowQuoteStops, FindsTheLastDrawableQuoteOfAFullCollection)
{
    std::string collection;
    for (int k = 0; k < 188; ++k) {
        collection += "*#*\nQ" + std::to_string(k) + "\n";
    }
    // Each delimiter closes the quote before it; without this extra one, quote 187 would end as
    // Unclosed.
    collection += "*#*\n";
    const Scan done = scan(file_holding(collection), 187);
    EXPECT_EQ(done.result.end, Closed);
    EXPECT_EQ(done.output, LINE + "Q187\n" + CLOSING);
}

class ShowQuoteOnFailure : public ReadFailureTest {};

TEST_F(ShowQuoteOnFailure, KeepsWhatWasWrittenAndDropsTheChunkInProgress)
{
    // The B has neither its LF nor 80 characters when the read fails, so its chunk is incomplete
    // and dropped. At a normal end of input the same B is written.
    const Scan done = scan(file_failing_after("*#*\nA\nB"), 0);
    EXPECT_EQ(done.output, LINE + "A\n");
    EXPECT_EQ(done.result.end, Unclosed);
    EXPECT_TRUE(done.result.read_failed);
}

TEST_F(ShowQuoteOnFailure, BeforeTheQuoteIsNotFound)
{
    // Only delimiter 0 is read before the failure, so quote 3 is never opened; read_failed alone
    // tells this from a collection that is too short.
    const Scan done = scan(file_failing_after("pre\n*#*\n"), 3);
    EXPECT_EQ(done.output, "");
    EXPECT_EQ(done.result.end, NotFound);
    EXPECT_TRUE(done.result.read_failed);
}

TEST(ShippedCollection, ShowsAClosedQuoteForEveryDrawableNumber)
{
    for (std::int16_t k = 0; k <= 187; ++k) {
        // Opened anew for each number, because scan closes the file it is given.
        std::FILE* file = std::fopen(SHIPPED_COLLECTION, "rb");
        ASSERT_NE(file, nullptr);
        const Scan done = scan(file, k);
        EXPECT_EQ(done.result.end, Closed) << "quote " << k;
        // An empty quote would also end as Closed but write only the closing sequence, so the size
        // is checked too.
        EXPECT_GT(done.output.size(), LINE.size() + CLOSING.size()) << "quote " << k;
    }
}

TEST(ShippedCollection, EveryQuoteLineFitsADosScreenLineBehindItsColourCode)
{
    std::FILE* file = open_text_file(SHIPPED_COLLECTION);
    ASSERT_NE(file, nullptr);
    TextStream stream{file};
    char chunk[LINE_CHUNK_LIMIT];
    std::size_t length = 0;
    bool in_quotes = false;
    while ((length = read_text_chunk(stream, chunk, sizeof chunk)) > 0) {
        // Stays true from the first delimiter on: the preamble before it is never shown and may be
        // wider.
        in_quotes = in_quotes || is_delimiter_line(chunk, length);
        const std::string text(chunk, chunk[length - 1] == '\n' ? length - 1 : length);
        // A line longer than 80 characters comes in several chunks, but its first chunk of 80 is
        // already over the limit, so splitting cannot hide it.
        EXPECT_TRUE(!in_quotes || LINE.size() + text.size() <= DOS_SCREEN_LINE) << text;
    }
    close_text_file(file);
}

TEST(Banner, FitsADosScreenLine)
{
    std::FILE* out = output_file();
    write_banner(out);
    const std::string banner = written_to(out);
    std::fclose(out);
    ASSERT_EQ(banner.substr(0, 3), (std::string{'\n', COLOUR_CODE_MARK, TITLE_COLOUR}));
    // The banner starts with an LF at index 0, so the index of the next LF less 1 is the width
    // between them, colour code included: an LF at 80 means 79 columns. With no second LF, npos -
    // 1 is far over the limit and the test fails.
    EXPECT_LE(banner.find('\n', 1) - 1, DOS_SCREEN_LINE) << banner;
}

}  // namespace
