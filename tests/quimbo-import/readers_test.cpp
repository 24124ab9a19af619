/*
 * Feeds byte strings through read_quotes and checks what its sink is told: quotes, preamble lines,
 * warnings with their line numbers, and the counts reported for the file. read or read_from puts
 * the bytes in a stream, takes an optional head off it, hands both to read_quotes with a Collect
 * as the sink, and returns the Read that Collect filled. The suites send tables of cases down this
 * path as plain, rotated, encoded or output-encoded text, and several repeat an input with its
 * head cut at each length. Block edges are reached with lines sized from READ_BLOCK. The delimiter
 * search, the recognition of a format and the format names are called directly, without a stream.
 * Each read makes its own Collect, so no state passes from one test to the next.
 */
#include "quote_readers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "encoded_quotes.h"
#include "import_expected.h"
#include "test_helpers.h"
#include "test_streams.h"

// Found by the printing of GoogleTest where the type is declared.
void PrintTo(const NearestTally& tally, std::ostream* os)
{
    *os << tally.changed << " changed from line " << tally.first_changed << ", " << tally.unknown
        << " unknown from line " << tally.first_unknown;
}

namespace {

// The colour code of digit.
std::string code(char digit) { return std::string{COLOUR_CODE_MARK, digit}; }

using namespace std::string_literals;

// What a file's mending of mis-encoded text wrote and dropped, from its first line.
struct Mended {
    long first_line;
    // Counts characters written, not bytes read: an apostrophe mis-encoded twice takes twelve
    // bytes of input and counts once.
    unsigned long long mended;
    // Counts what the mending removed without writing a character for it, such as the lone U+0081
    // (C2 81) in "er\xC2\x92s\xC2\x81", which adds one here while the U+0092 before it adds one to
    // mended.
    unsigned long long dropped;

    // Lets EXPECT_EQ compare whole vectors of reports. Being defaulted, it takes in a field added
    // later without a change here.
    bool operator==(const Mended& other) const = default;
};

// The record of one run of read_quotes. The vectors keep the order in which the sink was called,
// and comparisons are by position, so a case fails if its reports arrive in another order as well
// as if one is missing or repeated.
struct Read {
    std::vector<std::string> preamble;
    Quotes quotes;
    std::vector<std::pair<long, LineWarning>> warnings;
    // One entry for each report, not for each dropped line, so that a test can tell a single
    // report from several.
    std::vector<long> preamble_dropped;
    unsigned long long not_utf8;  // bytes, counted once the file was read
    // True when read_quotes returned 0. It says nothing of the quotes, which may have arrived
    // before a read failed.
    bool read;
    std::vector<Mended> mended;         // once the file was read
    std::vector<NearestTally> changed;  // in an output encoding, once the file was read
    std::vector<std::pair<unsigned long long, long>> left_out;  // quotes, and the first's line
};

// Turns the callbacks of QuoteSink into data that can be compared. It checks nothing itself; a
// wrong order of calls shows as a wrong Read, except that quote_line relies on an earlier
// quote_begins.
class Collect final : public QuoteSink {
public:
    void preamble_line(const char* text, std::size_t length) override
    {
        // Built from pointer and length, so that a NUL in the text would be kept and show in the
        // comparison instead of ending the string early.
        got.preamble.emplace_back(text, length);
    }
    // Opens an empty quote that the following quote_line calls fill. A quote begun and never given
    // a line would stay as an empty element and fail the comparison, which is how the cases of
    // skipped empty quotes would notice one.
    void quote_begins() override { got.quotes.emplace_back(); }
    void quote_line(const char* text, std::size_t length) override
    {
        // Needs a quote opened by quote_begins: back() of an empty vector is undefined behaviour.
        got.quotes.back().emplace_back(text, length);
    }
    void line_warning(long line, LineWarning warning) override { got.warnings.emplace_back(line, warning); }
    void preamble_dropped(long line) override { got.preamble_dropped.push_back(line); }
    // Adds up, where the other reports are appended: several calls for one file give their sum
    // here, while a second call of text_mended or characters_changed would show as a second
    // element.
    void not_utf8(unsigned long long bytes) override { got.not_utf8 += bytes; }
    void text_mended(long first_line, unsigned long long mended, unsigned long long dropped) override
    {
        got.mended.push_back({first_line, mended, dropped});
    }
    void characters_changed(const NearestTally& tally) override { got.changed.push_back(tally); }
    void quotes_left_out(unsigned long long count, long first_line) override
    {
        got.left_out.emplace_back(count, first_line);
    }

    // The braces matter: they zero not_utf8, which is added to, and read, which would otherwise
    // start with indeterminate values.
    Read got{};
};

// Reads file as the import does, its first head_bytes already taken from it
// to tell its format.
Read read_from(std::FILE* file, InputFormat format, bool keep_preamble = true, std::size_t head_bytes = 0,
               bool rotated = false, const TextEncoding* encoding = nullptr,
               const OutputEncoding* output = nullptr)
{
    Collect collect;
    // One element more than the head needs, so that data() points at real storage even when
    // head_bytes is 0.
    std::vector<char> head(head_bytes + 1);
    // Moves the stream past the head, so read_quotes finds only the rest in it. A file shorter
    // than head_bytes gives a short count, and that count is what is passed on. With head_bytes 0
    // nothing is read and the whole input stays in the stream.
    const std::size_t head_length = std::fread(head.data(), 1, head_bytes, file);
    // The head and the stream are two halves of one input: bytes left out of either, or given in
    // both, would shift the text and the line numbers. A null encoding reads the bytes as UTF-8,
    // and a null output leaves the text unconverted.
    collect.got.read = read_quotes(file, head.data(), head_length, format, keep_preamble, collect, rotated,
                                   encoding, output) == 0;
    // The stream belongs to this function once passed in: it is closed here after success and
    // failure alike, so a caller must not use or close it afterwards.
    std::fclose(file);
    return collect.got;
}

// The short form for plain and rotated input held in a string. Tests that need an input or output
// encoding, or a stream whose reads fail, call read_from themselves.
Read read(const std::string& bytes, InputFormat format, bool keep_preamble = true, std::size_t head_bytes = 0,
          bool rotated = false)
{
    return read_from(file_holding(bytes), format, keep_preamble, head_bytes, rotated);
}

// A run with no blank gives the wrap no place to break, so the expected pieces follow from the
// length alone: x(100) becomes 79 and 21.
std::string x(std::size_t count) { return std::string(count, 'x'); }

// A line without blanks in pieces of 79 bytes, as the wrap cuts it.
std::vector<std::string> cut_in_79s(const std::string& line)
{
    std::vector<std::string> pieces;
    // Steps by MADE_LINE_LIMIT, and substr stops at the end of the line, so the last piece holds
    // the remainder: 100 bytes give pieces at 0 and 79, of 79 and 21 bytes. A length that is an
    // exact multiple gives no empty last piece, and an empty line gives no pieces at all.
    for (std::size_t at = 0; at < line.size(); at += MADE_LINE_LIMIT) {
        pieces.push_back(line.substr(at, MADE_LINE_LIMIT));
    }
    return pieces;
}

// pieces, the last of them followed by more.
std::vector<std::string> with_last_piece(std::vector<std::string> pieces, const std::string& more)
{
    // pieces must not be empty, since back() needs an element. The vector was taken by value, so
    // the caller's own pieces stay as they were. The lengthened piece is not cut again: the caller
    // sees to it that it still fits a line.
    pieces.back() += more;
    return pieces;
}

// One input and all that a plain read of it should report. The rotated suite uses the same type,
// with the input in ROT13 and the expected values in clear.
struct ReaderCase {
    const char* name;
    InputFormat format;
    std::string input;
    Quotes quotes;
    std::vector<std::string> preamble;
    std::vector<std::pair<long, LineWarning>> warnings;
};

// GoogleTest finds this by the argument's type and prints the name where it would otherwise dump
// the bytes of the struct.
void PrintTo(const ReaderCase& test_case, std::ostream* os) { *os << test_case.name; }

// Two tests run over these cases, and the second reads an input once for each of its bytes, so a
// very long input costs time in proportion to the square of its length. Inputs that must exceed
// READ_BLOCK have tests of their own further down.
class QuotesRead : public testing::TestWithParam<ReaderCase> {};

TEST_P(QuotesRead, AsTheFormatSeparatesThem)
{
    const Read got = read(GetParam().input, GetParam().format);
    EXPECT_EQ(got.quotes, GetParam().quotes);
    EXPECT_EQ(got.preamble, GetParam().preamble);
    EXPECT_EQ(got.warnings, GetParam().warnings);
    // The read keeps the preamble, so a report of a dropped one would be wrong for any of these
    // cases.
    EXPECT_TRUE(got.preamble_dropped.empty());
    EXPECT_TRUE(got.read);
}

// The start of the input, already read to tell its format, goes first: any
// split of the input between the two reads the same.
TEST_P(QuotesRead, TheSameAfterAHeadOfAnyLength)
{
    // The baseline is a read with no head at all. A failure here therefore means that the split
    // changed the result, whether or not the result is the one the case expects.
    const Read whole = read(GetParam().input, GetParam().format);
    // Runs up to and including the full size, where the stream has nothing left and the whole
    // input comes from the head. Between those ends the cut falls inside CR LF pairs, escape
    // sequences, delimiters and UTF-8 characters. An empty input skips the loop.
    for (std::size_t head = 1; head <= GetParam().input.size(); ++head) {
        const Read split = read(GetParam().input, GetParam().format, true, head);
        EXPECT_EQ(split.quotes, whole.quotes) << "head of " << head;
        EXPECT_EQ(split.preamble, whole.preamble) << "head of " << head;
        EXPECT_EQ(split.warnings, whole.warnings) << "head of " << head;
    }
}

// The formats treat a CR differently. In a fortune file "A\rB\r\r\n%\r" the last CR before the LF
// belongs to the line end, the others are stray and warned of, and the final "%\r" has no LF, so
// it is the text "%" and no separator. A collection drops the same CRs without a warning. A
// delimiter counts only at the start of a line: 80 x and "*#*" wrap into 79 x and "x*#*", which
// stays text although the line was read in pieces.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuotesRead,
    testing::Values(
        ReaderCase{"fortune_quotes_between_percent_lines",
                   FortuneFormat,
                   "A\n%\nB\nC\n%\n",
                   {{"A"}, {"B", "C"}},
                   {},
                   {}},
        ReaderCase{"fortune_crlf_lines", FortuneFormat, "A\r\n%\r\nB\r\n", {{"A"}, {"B"}}, {}, {}},
        ReaderCase{"fortune_colour_lasts_to_the_end_of_the_quote",
                   FortuneFormat,
                   "\x1B[31mA\n\nB\n%\nC\n",
                   {{code('4') + "A", "", code('4') + "B"}, {"C"}},
                   {},
                   {}},
        ReaderCase{"paragraphs_no_break_spaces_alone_are_a_blank_line",
                   ParagraphsFormat,
                   "A\n\xC2\xA0 \xE2\x80\xAF\nB\n",
                   {{"A"}, {"B"}},
                   {},
                   {}},
        ReaderCase{"collection_colour_codes_kept",
                   CollectionFormat,
                   "*#*\n" + code('4') + "A\n" + code('9') + "B " + code('2') + "C\n*#*\nD\n",
                   {{code('4') + "A", code('9') + "B " + code('2') + "C"}, {"D"}},
                   {},
                   {}},
        // Code 0 ends the colour, as quimbo-colour shows it: the terminal's own.
        ReaderCase{"collection_code_0_kept",
                   CollectionFormat,
                   "*#*\nabc \x03"
                   "0def\n\x03"
                   "0g\nh\n",
                   {{"abc " + code('0') + "def", code('0') + "g", "h"}},
                   {},
                   {}},
        ReaderCase{"collection_code_0_given_again_after_a_break",
                   CollectionFormat,
                   "*#*\n\x03"
                   "4" +
                       x(40) + " \x03" + "0" + x(50) + "\n",
                   {{code('4') + x(40), code('0') + x(50)}},
                   {},
                   {}},
        ReaderCase{"collection_mark_before_a_letter_dropped",
                   CollectionFormat,
                   "*#*\nA\x03x\n",
                   {{"Ax"}},
                   {},
                   {{2, ControlByteDropped}}},
        ReaderCase{"collection_mark_without_a_digit_dropped",
                   CollectionFormat,
                   "*#*\nA\x03x\x03"
                   "0\x03",
                   {{"Ax"}},
                   {},
                   {{2, ControlByteDropped}}},
        ReaderCase{"fortune_last_quote_without_separator_or_line_end",
                   FortuneFormat,
                   "A\n%\nB",
                   {{"A"}, {"B"}},
                   {},
                   {}},
        ReaderCase{"fortune_empty_quotes_skipped", FortuneFormat, "%\n%\nA\n%\n\n  \n%\n", {{"A"}}, {}, {}},
        ReaderCase{"fortune_outer_empty_lines_dropped",
                   FortuneFormat,
                   "\n\nA\n\n\nB\n\n\n%\n",
                   {{"A", "", "", "B"}},
                   {},
                   {}},
        ReaderCase{"fortune_trailing_empty_lines_stay_out_of_the_next_quote",
                   FortuneFormat,
                   "A\n\n\n%\nB\n",
                   {{"A"}, {"B"}},
                   {},
                   {}},
        ReaderCase{"fortune_other_one_byte_lines_are_text",
                   FortuneFormat,
                   "A\n$\n!\n \nB\n",
                   {{"A", "$", "!", "", "B"}},
                   {},
                   {}},
        ReaderCase{"fortune_percent_with_more_is_text",
                   FortuneFormat,
                   "%%\n% \n %\nA%\n",
                   {{"%%", "%", " %", "A%"}},
                   {},
                   {}},
        ReaderCase{"fortune_cr_without_lf_is_stray",
                   FortuneFormat,
                   "A\rB\r\r\n%\r",
                   {{"AB", "%"}},
                   {},
                   {{1, ControlByteDropped}, {2, ControlByteDropped}}},
        ReaderCase{"fortune_warnings_name_their_line",
                   FortuneFormat,
                   "A\n%\nB\x01\n\n*#*\n",
                   {{"A"}, {"B", "", " *#*"}},
                   {},
                   {{3, ControlByteDropped}, {5, BlankPutBeforeDelimiter}}},
        ReaderCase{"fortune_empty_file", FortuneFormat, "", {}, {}, {}},
        ReaderCase{
            "paragraphs_between_blank_lines", ParagraphsFormat, "A\nB\n\nC\n", {{"A", "B"}, {"C"}}, {}, {}},
        ReaderCase{"paragraphs_blank_lines_of_blanks",
                   ParagraphsFormat,
                   "\n \t\nA\n \t \r\n\n\nB\n\n",
                   {{"A"}, {"B"}},
                   {},
                   {}},
        ReaderCase{"paragraphs_percent_is_text", ParagraphsFormat, "A\n%\nB\n", {{"A", "%", "B"}}, {}, {}},
        ReaderCase{"paragraphs_line_of_control_bytes_shows_nothing",
                   ParagraphsFormat,
                   "A\n\f\nB\n",
                   {{"A"}, {"B"}},
                   {},
                   {{2, ControlByteDropped}}},
        ReaderCase{"collection_preamble_and_quotes",
                   CollectionFormat,
                   "P1\r\n\r\nP2\r\n*#*\r\nA\r\n*#* 7\r\nB\r\nC\r\n*#*\r\n\x1A",
                   {{"A"}, {"B", "C"}},
                   {"P1", "", "P2"},
                   {}},
        ReaderCase{"collection_without_preamble", CollectionFormat, "*#*\nA\n", {{"A"}}, {}, {}},
        ReaderCase{
            "collection_without_delimiter_is_all_preamble", CollectionFormat, "A\nB", {}, {"A", "B"}, {}},
        ReaderCase{"collection_unclosed_last_quote_kept",
                   CollectionFormat,
                   "*#*\nA\n*#*\nB",
                   {{"A"}, {"B"}},
                   {},
                   {}},
        ReaderCase{"collection_mark_ends_the_file", CollectionFormat, "*#*\nA\x1A*#*\nB\n", {{"A"}}, {}, {}},
        ReaderCase{"collection_crs_dropped_as_quimbo_drops_them",
                   CollectionFormat,
                   "*#*\r\nA\rB\r\r\n",
                   {{"AB"}},
                   {},
                   {}},
        ReaderCase{"collection_empty_quotes_skipped",
                   CollectionFormat,
                   "*#*\n*#*\n\n*#*\nA\n\n*#*\n",
                   {{"A"}},
                   {},
                   {}},
        ReaderCase{"collection_long_line_taken_whole",
                   CollectionFormat,
                   "*#*\n" + x(100) + "\n",
                   {{x(79), x(21)}},
                   {},
                   {}},
        ReaderCase{"collection_character_across_two_chunks",
                   CollectionFormat,
                   "*#*\n" + x(79) + "\xC3\xA9z\n",
                   {{x(79), "\xC3\xA9z"}},
                   {},
                   {}},
        ReaderCase{"collection_long_last_line_without_line_end",
                   CollectionFormat,
                   "*#*\n" + x(100),
                   {{x(79), x(21)}},
                   {},
                   {}},
        ReaderCase{"collection_delimiter_at_column_81_is_text",
                   CollectionFormat,
                   "*#*\n" + x(80) + "*#*\n",
                   {{x(79), "x*#*"}},
                   {},
                   {}},
        ReaderCase{"collection_long_delimiter_line_keeps_no_text",
                   CollectionFormat,
                   "P\n*#*" + std::string(100, '-') + "\nA\n",
                   {{"A"}},
                   {"P"},
                   {}},
        ReaderCase{"collection_blank_before_delimiter_is_text",
                   CollectionFormat,
                   "*#*\n *#*\n",
                   {{" *#*"}},
                   {},
                   {{2, BlanksBeforeDelimiter}}},
        ReaderCase{"collection_nul_makes_no_delimiter",
                   CollectionFormat,
                   "*\0#*\nA\n"s,
                   {},
                   {" *#*", "A"},
                   {{1, ControlByteDropped}, {1, BlankPutBeforeDelimiter}}},
        ReaderCase{"collection_lines_made_too",
                   CollectionFormat,
                   "*#*\na\tb\n_\bX\n",
                   {{"a       b", "X"}},
                   {},
                   {}}),
    [](const testing::TestParamInfo<ReaderCase>& param_info) { return std::string(param_info.param.name); });

// Kept apart from QuotesRead because the input has to be read with rotated set. The case type and
// the expected fields are the same.
class RotatedQuotesRead : public testing::TestWithParam<ReaderCase> {};

// A rotated file of any format is decoded before its lines are made, its
// head too; what ROT13 leaves alone (delimiter lines, colour codes, a 0x1A)
// keeps its meaning.
TEST_P(RotatedQuotesRead, AreDecodedBeforeTheyAreMade)
{
    // Starts at 0, unlike the plain suite, because each read is checked against the case itself
    // and not against a first read.
    for (std::size_t head = 0; head <= GetParam().input.size(); ++head) {
        const Read got = read(GetParam().input, GetParam().format, true, head, true);
        EXPECT_EQ(got.quotes, GetParam().quotes) << "head of " << head;
        EXPECT_EQ(got.preamble, GetParam().preamble) << "head of " << head;
        EXPECT_EQ(got.warnings, GetParam().warnings) << "head of " << head;
    }
}

// The final byte of an escape sequence is a letter and is rotated with the text: "\x1B[31z"
// decodes to "\x1B[31m", which becomes colour code 4, so decoding has to come before the escape is
// interpreted. Digits, '%', "*#*" and 0x1A are the same in both forms. In the collection "raq"
// after a delimiter decodes to "end" and is still no text, and the 0x1A ends the file before
// "Gnvy" is reached.
INSTANTIATE_TEST_SUITE_P(
    Cases, RotatedQuotesRead,
    testing::Values(
        ReaderCase{"fortune",
                   FortuneFormat,
                   "\x1B[31zUryyb\n%\r\nJbeyq\n",
                   {{code('4') + "Hello"}, {"World"}},
                   {},
                   {}},
        ReaderCase{"paragraphs", ParagraphsFormat, "Uryyb\n\nJbeyq\n", {{"Hello"}, {"World"}}, {}, {}},
        ReaderCase{"collection",
                   CollectionFormat,
                   "Cer\r\n*#* 0\r\n" + code('4') + "Uryyb\r\n\x1B[31zN\r\n*#*\r\nJbeyq\r\n*#* raq\r\n" +
                       "\x1A*#*\r\nGnvy\r\n",
                   {{code('4') + "Hello", code('4') + "A"}, {"World"}},
                   {"Pre"},
                   {}}),
    CaseName{});

TEST(QuotesReadInBlocks, LineLongerThanTheBlockIsMadeWhole)
{
    // Ten bytes over the block, so no single block can hold the line and it has to be put together
    // from at least two.
    const std::string line = x(READ_BLOCK + 10);
    const Read got = read("A\n%\n" + line + "\n%\nB\x01\n", FortuneFormat);
    EXPECT_EQ(got.quotes, (Quotes{{"A"}, cut_in_79s(line), {"B"}}));
    // The line number is the point: A is 1, "%" is 2, the long line is 3, "%" is 4 and B is 5. If
    // the parts of the long line were counted as lines of their own, the warning would name a
    // later line.
    EXPECT_EQ(got.warnings, (std::vector<std::pair<long, LineWarning>>{{5, ControlByteDropped}}));
}

TEST(QuotesReadInBlocks, CrLfSplitByTheBlockEndIsALineEnd)
{
    // The block ends between the CR and the LF of the long line.
    const std::string line = x(READ_BLOCK - 1);
    // With READ_BLOCK - 1 bytes of text the CR is the last byte of the first block and the LF the
    // first byte of the next.
    const Read got = read(line + "\r\n%\r\nB\r\n", FortuneFormat);
    EXPECT_EQ(got.quotes, (Quotes{cut_in_79s(line), {"B"}}));
    // A CR judged before the next block was looked at would be taken for a stray one and warned of
    // here.
    EXPECT_TRUE(got.warnings.empty());
}

TEST(QuotesReadInBlocks, LinesAcrossTheBlockEndArriveWhole)
{
    // Input and expectation grow together in the loop, so the number of quotes follows READ_BLOCK
    // if its size changes.
    std::string input;
    Quotes expected;
    // Three blocks of input give several block ends, and these fall at different places in a line
    // because the lines do not divide the block evenly and grow with the digits of k.
    for (int k = 0; input.size() < 3 * READ_BLOCK; ++k) {
        // Thirty bytes and the digits of k: well under 79, so no line is wrapped and each quote is
        // expected back as one line.
        const std::string line = "Quote " + std::to_string(k) + " of a long run of quotes";
        input += line + "\r\n%\r\n";
        expected.push_back({line});
    }
    EXPECT_EQ(read(input, FortuneFormat).quotes, expected);
}

TEST(QuotesReadInBlocks, LongLastLineWithoutLineEnd)
{
    // Fills two blocks and spills five bytes into a third, with no line end anywhere: the text
    // gathered so far must be delivered when the input ends.
    const std::string line = x(2 * READ_BLOCK + 5);
    EXPECT_EQ(read(line, FortuneFormat).quotes, Quotes{cut_in_79s(line)});
}

TEST(QuotesReadInBlocks, CrAtTheEndOfALongLastLineIsStray)
{
    // The text and its CR fill one block exactly. The reader cannot tell whether the CR starts a
    // line end until it finds that nothing follows.
    const std::string line = x(READ_BLOCK - 1);
    const Read got = read(line + "\r", FortuneFormat);
    EXPECT_EQ(got.quotes, Quotes{cut_in_79s(line)});
    EXPECT_EQ(got.warnings, (std::vector<std::pair<long, LineWarning>>{{1, ControlByteDropped}}));
}

TEST(PreambleOfALaterFile, IsDroppedWithOneReport)
{
    // The false is keep_preamble, the setting under test: preamble lines are then not delivered,
    // while the quotes after the first delimiter line still are.
    const Read got = read("\nP1\nP2\n*#*\nA\n", CollectionFormat, false);
    EXPECT_TRUE(got.preamble.empty());
    EXPECT_EQ(got.preamble_dropped, std::vector<long>{2});
    EXPECT_EQ(got.quotes, Quotes{{"A"}});
}

TEST(PreambleOfALaterFile, OfEmptyLinesGoesUnreported)
{
    // The second line holds two blanks and counts as empty, so nothing worth a report is lost.
    const Read got = read("\n  \n*#*\nA\n", CollectionFormat, false);
    EXPECT_TRUE(got.preamble_dropped.empty());
    EXPECT_EQ(got.quotes, Quotes{{"A"}});
}

struct FailureCase {
    const char* name;
    InputFormat format;
};

void PrintTo(const FailureCase& test_case, std::ostream* os) { *os << test_case.name; }

// Each format has its own case because all of them must pass on a failed read, and must do so
// without losing the quotes that came before it.
class QuotesReadOnFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(QuotesReadOnFailure, ReportTheFailureAfterTheQuotesBefore)
{
    // One input serves the three formats: it has both "%" lines and "*#*" lines, so the fortune
    // and collection readers each find a quote that ends before the failure. It has no blank line,
    // so for paragraphs everything read belongs to a single quote.
    std::FILE* failing = file_failing_after("*#*\nA\n%\n*#*\nB\n%\nC");
    if (failing == nullptr) {
        GTEST_SKIP() << "this C library cannot make a stream whose reads fail";
    }
    const Read got = read_from(failing, GetParam().format);
    // read is false when read_quotes returned something other than 0. Without this a file cut off
    // by a read error would look like a shorter file.
    EXPECT_FALSE(got.read);
    // Asks only that something arrived, since how much of the last quote is delivered differs
    // between the formats.
    EXPECT_FALSE(got.quotes.empty());
}

INSTANTIATE_TEST_SUITE_P(Formats, QuotesReadOnFailure,
                         testing::Values(FailureCase{"fortune", FortuneFormat},
                                         FailureCase{"paragraphs", ParagraphsFormat},
                                         FailureCase{"collection", CollectionFormat}),
                         [](const testing::TestParamInfo<FailureCase>& param_info) {
                             // The text returned becomes part of the test's name, where GoogleTest
                             // allows only letters, digits and underscores and wants no two alike
                             // in a suite; hence the style of the case names.
                             return std::string(param_info.param.name);
                         });

struct SearchCase {
    const char* name;
    std::string bytes;
    bool found;
};

void PrintTo(const SearchCase& test_case, std::ostream* os) { *os << test_case.name; }

// Calls finds_delimiter_line directly on memory, with no stream and no format involved.
class DelimiterLineSearch : public testing::TestWithParam<SearchCase> {};

// The search goes on from one block to the next: bytes split anywhere in two
// give what they give whole.
TEST_P(DelimiterLineSearch, FindsTheSameAtEverySplit)
{
    const std::string& bytes = GetParam().bytes;
    // Both ends are included, so one of the two calls is given zero bytes at the first and the
    // last split, and an empty block must neither find a delimiter nor disturb the state. For an
    // empty input the loop still runs once.
    for (std::size_t split = 0; split <= bytes.size(); ++split) {
        // Made afresh for each split: it carries what was seen at the end of one block into the
        // next, and a state left from an earlier split would make this one start in the middle of
        // a line.
        DelimiterSearch search;
        // The second part is searched only if the first had no delimiter line, as a true result
        // ends the search. The same object goes to both calls, which is what lets "*#" and "*" on
        // either side of the split be joined.
        const bool found = finds_delimiter_line(search, bytes.data(), split) ||
                           finds_delimiter_line(search, bytes.data() + split, bytes.size() - split);
        EXPECT_EQ(found, GetParam().found) << "split at " << split;
    }
}

// A delimiter line needs its three bytes at the very start of a line, and anything may follow
// them: "*#* 7" counts, as does "*#*" with no line end. A line end between the bytes breaks it, so
// "*#\n*\n" holds none. The s suffix on the NUL case keeps the leading NUL in the string, which a
// plain literal would end at.
INSTANTIATE_TEST_SUITE_P(Cases, DelimiterLineSearch,
                         testing::Values(SearchCase{"alone", "*#*", true},
                                         SearchCase{"after_lines", "A\n\n%\n*#* 7\r\n", true},
                                         SearchCase{"after_a_star_hash_line", "*#\n*#*\n", true},
                                         SearchCase{"after_a_long_line", run_of(200) + "\n*#*", true},
                                         SearchCase{"star_hash_alone", "*#\n*#\n", false},
                                         SearchCase{"cut_before_its_last_byte", "A\n*#", false},
                                         SearchCase{"inside_a_line", "A *#*\nx*#*\n", false},
                                         SearchCase{"after_a_blank", " *#*\n\t*#*\n", false},
                                         SearchCase{"after_another_star", "**#*\n", false},
                                         SearchCase{"split_by_a_line_end", "*#\n*\n", false},
                                         SearchCase{"after_a_nul", "\0*#*\n"s, false},
                                         SearchCase{"after_hashes_elsewhere", "#\n#*\n*\n#\nx*#*\n*#*", true},
                                         SearchCase{"hashes_elsewhere", "#\n*#\n*x#*\n\n#*#", false},
                                         SearchCase{"nothing", "", false}),
                         CaseName{});

struct FormatCase {
    const char* name;
    std::string head;
    // Whether head is the complete file. If it is false the last line may go on beyond it, which
    // changes what an unfinished "%" can prove.
    bool whole;
    InputFormat format;
};

void PrintTo(const FormatCase& test_case, std::ostream* os) { *os << test_case.name; }

// Only recognise_format is called, so a case says what format is chosen and nothing about how the
// file is then read.
class Format : public testing::TestWithParam<FormatCase> {};

TEST_P(Format, IsToldByTheStartOfTheFile)
{
    EXPECT_EQ(recognise_format(GetParam().head.data(), GetParam().head.size(), GetParam().whole),
              GetParam().format);
}

// An unfinished last line is treated differently by delimiter. "A\n%" is a fortune file when
// whole, but not when cut there, because another byte could follow and make the line text. "*#*"
// cut there is already enough for a collection, since a delimiter line may have anything after it.
// "A\n%\n*#" cut there proves no collection, so its complete "%" line decides.
INSTANTIATE_TEST_SUITE_P(
    Cases, Format,
    testing::Values(FormatCase{"percent_lines", "A\n%\nB\n", true, FortuneFormat},
                    FormatCase{"percent_with_a_crlf", "A\r\n%\r\nB\r\n", true, FortuneFormat},
                    FormatCase{"percent_first", "%\nA\n", true, FortuneFormat},
                    FormatCase{"percent_as_the_last_line", "A\n%", true, FortuneFormat},
                    FormatCase{"percent_cut_short_by_the_look", "A\n%", false, ParagraphsFormat},
                    FormatCase{"delimiter_lines", "pre\r\n*#*\r\nA\r\n*#* 1\r\n", true, CollectionFormat},
                    FormatCase{"delimiter_line_last", "A\n*#*", true, CollectionFormat},
                    // A delimiter line makes a collection whatever "%" lines stand in it.
                    FormatCase{"delimiters_and_a_percent_line", "*#*\nA\n%\n*#*\n", true, CollectionFormat},
                    FormatCase{"percent_line_in_a_preamble", "Notes\r\n%\r\n*#*\r\nA\r\n", true,
                               CollectionFormat},
                    FormatCase{"percent_line_before_a_late_delimiter", "%\n" + run_of(5000) + "\n*#* end\r\n",
                               true, CollectionFormat},
                    FormatCase{"delimiter_cut_short_by_the_look", "A\n%\n*#*", false, CollectionFormat},
                    FormatCase{"delimiter_start_cut_short_by_the_look", "A\n%\n*#", false, FortuneFormat},
                    FormatCase{"star_hash_then_a_percent_line", "*#\n%\n", true, FortuneFormat},
                    FormatCase{"percent_inside_a_line", "100% sure\n50%\n", true, ParagraphsFormat},
                    FormatCase{"percent_and_a_blank", "A\n% \nB\n", true, ParagraphsFormat},
                    FormatCase{"delimiter_after_a_blank", "A\n *#*\n", true, ParagraphsFormat},
                    FormatCase{"star_hash_alone", "A\n*#\n", true, ParagraphsFormat},
                    FormatCase{"paragraphs", "A\nB\n\nC\n", true, ParagraphsFormat},
                    FormatCase{"nothing", "", true, ParagraphsFormat}),
    CaseName{});

// Text of an 8-bit encoding is converted to UTF-8 in every format, before
// the lines are made, so that a collection's colour codes, delimiter lines
// and controls keep their meaning; a byte the encoding leaves undefined is
// U+FFFD, with a warning once a line. Read as UTF-8, text mis-encoded with C1
// controls is mended, and the bytes that are no part of a UTF-8 character
// are counted for the file.
struct EncodedCase {
    const char* name;
    InputFormat format;
    const char* encoding;  // --encoding's NAME, or null
    std::string input;
    Quotes quotes;
    std::vector<std::pair<long, LineWarning>> warnings;
    // Bytes, not places or characters: "caf\xE9" and "na\xEFve" in one file give 2.
    unsigned long long not_utf8;
    // Defaulted so that cases without mended text can leave it out; they then assert that no
    // mending was reported.
    std::vector<Mended> mended = {};
};

void PrintTo(const EncodedCase& test_case, std::ostream* os) { *os << test_case.name; }

class EncodedText : public testing::TestWithParam<EncodedCase> {};

TEST_P(EncodedText, IsReadAsItsCharacters)
{
    const EncodedCase& test_case = GetParam();
    // A null name stays a null encoding, the setting in which bytes are read as UTF-8 and the
    // mending takes place.
    const TextEncoding* encoding =
        test_case.encoding != nullptr ? find_encoding(test_case.encoding) : nullptr;
    // Both must be null or neither. A misspelt name would otherwise be read as UTF-8 without
    // notice, and the case would test something else.
    ASSERT_EQ(encoding == nullptr, test_case.encoding == nullptr);
    const Read got = read_from(file_holding(test_case.input), test_case.format, true, 0, false, encoding);
    EXPECT_EQ(got.quotes, test_case.quotes);
    EXPECT_EQ(got.warnings, test_case.warnings);
    EXPECT_EQ(got.not_utf8, test_case.not_utf8);
    EXPECT_EQ(got.mended, test_case.mended);
    EXPECT_TRUE(got.read);
}

const std::string E_ACUTE = "\xC3\xA9";
// UTF-8 read as Latin-1 and written as UTF-8 again: U+201C and U+201D, and
// (mis-encoded twice) U+2019.
const std::string MIS_ENCODED_LEFT_QUOTE = "\xC3\xA2\xC2\x80\xC2\x9C";
const std::string MIS_ENCODED_RIGHT_QUOTE = "\xC3\xA2\xC2\x80\xC2\x9D";
// Made by two rounds on E2 80 99. The first turns each byte into the two of its Latin-1 character,
// C3 A2 C2 80 C2 99; the second does the same to those six and gives twelve. The mending must undo
// both rounds to reach the apostrophe.
const std::string TWICE_MIS_ENCODED_APOSTROPHE = "\xC3\x83\xC2\xA2\xC3\x82\xC2\x80\xC3\x82\xC2\x99";
const std::string APOSTROPHE = "\xE2\x80\x99";

// Only bytes that remain in the text are counted as not UTF-8. In "a\x9B31mb\x85c\xE9\xC2\x01\xA0"
// the 0x9B starts a colour sequence, 0x85 and 0x01 are dropped as controls, and 0xE9 and 0xC2
// stay, which makes 2. The 0xA0 is dropped as stray: with the 0x01 gone it would stand right
// behind 0xC2, and together they would be a no-break space that the input never had. In
// "a\xC3\n\xA9\xC3" nothing is joined across the line end, which makes 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, EncodedText,
    testing::Values(EncodedCase{"latin1_fortune",
                                FortuneFormat,
                                "latin1",
                                "caf\xE9\n%\npla\xEEt\n",
                                {{"caf" + E_ACUTE}, {"pla\xC3\xAEt"}},
                                {},
                                0},
                    EncodedCase{"cp437_collection_keeps_its_codes_and_delimiters",
                                CollectionFormat,
                                "ibm437",
                                "\x82t\xE9\n*#*\n\x03"
                                "4\x82t\xE9\n*#*\n",
                                {{code('4') + E_ACUTE + "t\xCE\x98"}},
                                {},
                                0},
                    EncodedCase{"paragraphs_of_koi8_r",
                                ParagraphsFormat,
                                "KOI8-R",
                                "\xC1\xC2\n\nx\n",
                                {{"\xD0\xB0\xD0\xB1"}, {"x"}},
                                {},
                                0},
                    EncodedCase{"undefined_bytes_warned_once_a_line",
                                FortuneFormat,
                                "windows-1252",
                                "a\x81\x81\n\x90\n",
                                {{"a\xEF\xBF\xBD\xEF\xBF\xBD", "\xEF\xBF\xBD"}},
                                {{1, UndefinedByteReplaced}, {2, UndefinedByteReplaced}},
                                0},
                    EncodedCase{"latin1_read_as_utf8_is_counted",
                                FortuneFormat,
                                nullptr,
                                "caf\xE9\n%\nna\xEFve\n",
                                {{"caf\xE9"}, {"na\xEFve"}},
                                {},
                                2},
                    EncodedCase{"utf8_given_is_taken_as_it_is",
                                FortuneFormat,
                                "utf-8",
                                "caf\xE9 " + E_ACUTE + "\n",
                                {{"caf\xE9 " + E_ACUTE}},
                                {},
                                1},
                    // Only the bytes shown as replacement characters count: not
                    // one that became a colour code, nor one dropped.
                    EncodedCase{"bytes_that_show_as_no_character_alone_are_counted",
                                FortuneFormat,
                                nullptr,
                                "a\x9B"
                                "31mb\x85"
                                "c\xE9\xC2\x01\xA0\n",
                                {{"a" + code('4') + "bc\xE9\xC2"}},
                                {{1, ControlByteDropped}, {1, StrayByteDropped}},
                                2},
                    EncodedCase{"mis_encoded_text_mended_with_one_note_of_the_file",
                                FortuneFormat,
                                nullptr,
                                "x\n%\nHere" + TWICE_MIS_ENCODED_APOSTROPHE + "s\n%\ner\xC2\x92s\xC2\x81\n",
                                {{"x"}, {"Here" + APOSTROPHE + "s"}, {"er" + APOSTROPHE + "s"}},
                                {},
                                0,
                                {{3, 2, 1}}},
                    // A collection's line of 80 or more is read in pieces of
                    // 80: the second piece here begins inside a character.
                    EncodedCase{"mended_across_the_pieces_of_a_collections_line",
                                CollectionFormat,
                                nullptr,
                                "*#*\n" + run_of(76) + " " + MIS_ENCODED_LEFT_QUOTE + "wrong" +
                                    MIS_ENCODED_RIGHT_QUOTE + "\n",
                                {{run_of(76), "\xE2\x80\x9Cwrong\xE2\x80\x9D"}},
                                {},
                                0,
                                {{2, 2, 0}}},
                    // The first block of the line ends in the U+00E2 of the quotation mark.
                    EncodedCase{"mended_across_the_blocks_of_a_long_line",
                                FortuneFormat,
                                nullptr,
                                run_of(READ_BLOCK - 3) + " " + MIS_ENCODED_LEFT_QUOTE + "\n",
                                {with_last_piece(cut_in_79s(run_of(READ_BLOCK - 3)), " \xE2\x80\x9C")},
                                {},
                                0,
                                {{1, 1, 0}}},
                    EncodedCase{"text_of_an_encoding_is_not_mended",
                                FortuneFormat,
                                "latin1",
                                "\xC2\x92",
                                {{"\xC3\x82"}},
                                {{1, ControlByteDropped}},
                                0},
                    // A character is no character across a line end, nor cut by the file's end.
                    EncodedCase{"character_cut_by_a_line_end",
                                FortuneFormat,
                                nullptr,
                                "a\xC3\n\xA9\xC3",
                                {{"a\xC3", "\xA9\xC3"}},
                                {},
                                3}),
    CaseName{});

// Written in an 8-bit encoding, each line takes the nearest characters the
// encoding has before it is made, and its wrap counts them as the bytes they
// become; the made lines are the encoding's bytes; controls keep their
// meaning; a quote more than half '?' is left out; what was changed is
// counted for the file, with the first line of each.
struct WrittenCase {
    const char* name;
    InputFormat format;
    const char* output;  // --output-encoding's NAME
    // Changes two things about the made lines in these cases: they are wrapped at 77 characters
    // where others take 79, and colour codes are left out.
    bool for_dos;
    std::string input;  // UTF-8, but for the bytes not UTF-8
    // Expected in bytes of the output encoding, so "\x82" here is one character, while input is in
    // UTF-8 and spends two bytes on the same letter.
    Quotes quotes;
    std::vector<std::string> preamble;
    // Empty when nothing was changed or lacking, otherwise one tally for the file, in the order
    // changed, unknown, first line changed, first line unknown. A first line is 0 when its count
    // is 0.
    std::vector<NearestTally> changed;
    // How many quotes were left out and the line where the first of them begins. The fields from
    // here on have defaults, so a case names them only as far as it needs.
    std::vector<std::pair<unsigned long long, long>> left_out = {};
    unsigned long long not_utf8 = 0;
    std::vector<std::pair<long, LineWarning>> warnings = {};
    // Null reads the input as UTF-8. When it is set, the text goes through two conversions, from
    // this encoding to characters and from those to the output encoding.
    const char* input_encoding = nullptr;
};

void PrintTo(const WrittenCase& test_case, std::ostream* os) { *os << test_case.name; }

// As with QuotesRead, the second test reads each input once for every length of head, so inputs
// are best kept short; LongWrittenLine takes the long ones.
class WrittenText : public testing::TestWithParam<WrittenCase> {};

Read read_written(const WrittenCase& test_case, std::size_t head_bytes = 0)
{
    // The output name must be one that find_encoding knows, as its result is dereferenced at once.
    // The object lives on this stack frame and is passed by address, which is enough because
    // read_from has finished with the file when it returns.
    const OutputEncoding output = output_encoding(*find_encoding(test_case.output), test_case.for_dos);
    const TextEncoding* input =
        test_case.input_encoding != nullptr ? find_encoding(test_case.input_encoding) : nullptr;
    return read_from(file_holding(test_case.input), test_case.format, true, head_bytes, false, input,
                     &output);
}

TEST_P(WrittenText, TakesTheNearestCharactersTheEncodingHas)
{
    const WrittenCase& test_case = GetParam();
    // A read without a head, compared with the expected values; the test after this one compares
    // reads with a head against such a read.
    const Read got = read_written(test_case);
    EXPECT_EQ(got.quotes, test_case.quotes);
    EXPECT_EQ(got.preamble, test_case.preamble);
    EXPECT_EQ(got.changed, test_case.changed);
    EXPECT_EQ(got.left_out, test_case.left_out);
    // Kept apart from the tally of characters with no nearest one, although both appear as '?': a
    // byte that is no character is counted here and leaves the unknown count alone.
    EXPECT_EQ(got.not_utf8, test_case.not_utf8);
    EXPECT_EQ(got.warnings, test_case.warnings);
    EXPECT_TRUE(got.read);
}

TEST_P(WrittenText, TheSameAfterAHeadOfAnyLength)
{
    const Read whole = read_written(GetParam());
    for (std::size_t head = 1; head <= GetParam().input.size(); ++head) {
        // A cut inside a character or between a letter and its mark must not change what they
        // become, and the line numbers in the tallies must go on counting from the head.
        const Read split = read_written(GetParam(), head);
        EXPECT_EQ(split.quotes, whole.quotes) << "head of " << head;
        EXPECT_EQ(split.changed, whole.changed) << "head of " << head;
        EXPECT_EQ(split.left_out, whole.left_out) << "head of " << head;
    }
}

const std::string ELLIPSIS = "\xE2\x80\xA6";
const std::string EN_DASH = "\xE2\x80\x93";
const std::string ZH = "\xE4\xB8\xAD";  // 中
const std::string ACUTE = "\xCC\x81";   // a combining acute accent
// The same byte is é in CP850 too, and the case that writes cp850 relies on that.
const std::string CP437_E_ACUTE = "\x82";

INSTANTIATE_TEST_SUITE_P(
    Cases, WrittenText,
    testing::Values(WrittenCase{"letters_it_has_as_their_bytes_others_as_the_nearest",
                                FortuneFormat,
                                "cp437",
                                false,
                                "Gr\xC3\xBC\xC3\x9F " + EN_DASH +
                                    " \xE2\x80\x9E\xC3\x84pfel\xE2\x80\x9C\xC2\xAB" + ELLIPSIS + "\n",
                                {{"Gr\x81\xE1 - \"\x8Epfel\"\xAE..."}},
                                {},
                                {{4, 0, 1, 0}}},
                    WrittenCase{"line_of_79_characters_stays_one",
                                FortuneFormat,
                                "cp437",
                                false,
                                repeated(E_ACUTE, 79) + "\n%\n" + repeated(E_ACUTE, 80) + "\n",
                                {{std::string(79, '\x82')}, {std::string(79, '\x82'), CP437_E_ACUTE}},
                                {},
                                {}},
                    // The wrap places the three dots that the ellipsis becomes.
                    WrittenCase{"ellipsis_takes_its_three_dots_in_the_wrap",
                                FortuneFormat,
                                "cp437",
                                false,
                                run_of(77) + ELLIPSIS + "\n",
                                {{run_of(77) + "..", "."}},
                                {},
                                {{1, 0, 1, 0}}},
                    WrittenCase{"for_dos_77_characters_and_no_colour_code",
                                FortuneFormat,
                                "cp437",
                                true,
                                "\x1B[31m" + repeated(E_ACUTE, 78) + "\n",
                                {{std::string(77, '\x82'), CP437_E_ACUTE}},
                                {},
                                {}},
                    WrittenCase{"colour_codes_kept_without_for_dos",
                                FortuneFormat,
                                "cp850",
                                false,
                                "a\x1B[31m" + E_ACUTE + "\n",
                                {{"a" + code('4') + CP437_E_ACUTE}},
                                {},
                                {}},
                    WrittenCase{"marks_composed_first_and_counted_for_nothing",
                                FortuneFormat,
                                "cp437",
                                false,
                                "e" + ACUTE + "\n",
                                {{CP437_E_ACUTE}},
                                {},
                                {}},
                    WrittenCase{"quote_more_than_half_unknown_left_out",
                                FortuneFormat,
                                "cp437",
                                false,
                                "ab\n%\n" + repeated(ZH, 3) + " ab\n\n" + ZH + "\n%\ncd\n%\n" + ZH + "\n",
                                {{"ab"}, {"cd"}},
                                {},
                                {},
                                {{2, 3}}},
                    WrittenCase{"quote_of_half_unknown_kept",
                                FortuneFormat,
                                "cp437",
                                false,
                                repeated(ZH, 2) + " a" + EN_DASH + "\n",
                                {{"?? a-"}},
                                {},
                                {{1, 2, 1, 1}}},
                    WrittenCase{"first_line_of_each_counted",
                                FortuneFormat,
                                "cp437",
                                false,
                                "a\n%\n" + EN_DASH + "x\n%\nb\n" + ZH + " xy\n" + EN_DASH + "\n",
                                {{"a"}, {"-x"}, {"b", "? xy", "-"}},
                                {},
                                {{2, 1, 3, 6}}},
                    WrittenCase{"preamble_written_and_counted",
                                CollectionFormat,
                                "cp437",
                                false,
                                "Pr" + E_ACUTE + " " + EN_DASH + "\n*#*\nA\n",
                                {{"A"}},
                                {"Pr\x82 -"},
                                {{1, 0, 1, 0}}},
                    WrittenCase{"line_of_nothing_but_a_format_character_counted",
                                ParagraphsFormat,
                                "cp437",
                                false,
                                "a\n\xE2\x80\x8B\nb\n",
                                {{"a"}, {"b"}},
                                {},
                                {{1, 0, 2, 0}}},
                    WrittenCase{"bytes_not_utf8_written_as_question_marks_and_counted_apart",
                                FortuneFormat,
                                "cp437",
                                false,
                                "caf\xE9\n",
                                {{"caf?"}},
                                {},
                                {},
                                {},
                                1},
                    WrittenCase{"c1_colour_sequence_stays_a_colour",
                                FortuneFormat,
                                "cp437",
                                false,
                                "\xC2\x9B" + std::string("31mab\n"),
                                {{code('4') + "ab"}},
                                {},
                                {}},
                    WrittenCase{"c1_control_dropped_not_written_as_a_question_mark",
                                FortuneFormat,
                                "cp437",
                                false,
                                "a\x85\xE9\n",
                                {{"a" + CP437_E_ACUTE}},
                                {},
                                {},
                                {},
                                0,
                                {{1, ControlByteDropped}},
                                "latin1"},
                    WrittenCase{"c1_colour_byte_of_latin1_stays_a_colour",
                                FortuneFormat,
                                "cp437",
                                false,
                                "x\x9B" + std::string("31mb\n"),
                                {{"x" + code('4') + "b"}},
                                {},
                                {},
                                {},
                                0,
                                {},
                                "latin1"},
                    // A byte of no character is one '?', counted as not UTF-8 and
                    // not as a character without a nearest one, so that the quote
                    // stays: a character cut short, a continuation alone, an
                    // overlong form, a surrogate, a lead past U+10FFFF; the
                    // bytes 0x80 to 0x9F among them go as the controls they are.
                    WrittenCase{
                        "bytes_of_no_character_each_a_question_mark",
                        FortuneFormat,
                        "cp437",
                        false,
                        "\xE4\xB8" + std::string("a\xB8 \xC0\x80 \xED\xA0\x80 \xF4\x90\x80\x80 is left\n"),
                        {{"??a? ? ?? ? is left"}},
                        {},
                        {},
                        {},
                        7,
                        {{1, ControlByteDropped}}},
                    // The lead of a character cut short is a byte alone, and the byte
                    // after it is read afresh: here a C1 control, dropped.
                    WrittenCase{"c1_byte_after_a_lead_cut_short_dropped",
                                FortuneFormat,
                                "cp437",
                                false,
                                "\xE4\x85" + std::string("A\n"),
                                {{"?A"}},
                                {},
                                {},
                                {},
                                1,
                                {{1, ControlByteDropped}}},
                    WrittenCase{"cyrillic_in_koi8_r",
                                FortuneFormat,
                                "koi8-r",
                                false,
                                "\xD0\x96\xD0\xB0\xD0\xB1\xD0\xBA\xD0\xB0 " + EN_DASH + "\n",
                                {{"\xF6\xC1\xC2\xCB\xC1 -"}},
                                {},
                                {{1, 0, 1, 0}}}),
    CaseName{});

// A line longer than the block, or than a part of the writing, keeps what
// composes together where it is cut: its letters and their marks.
struct LongWrittenCase {
    const char* name;
    const char* output;
    std::string input;
    Quotes quotes;
};

void PrintTo(const LongWrittenCase& test_case, std::ostream* os) { *os << test_case.name; }

// Inputs too long for the test that tries each length of head. They are read as fortune files and
// without a head, so any cut in them is made by the reader itself.
class LongWrittenLine : public testing::TestWithParam<LongWrittenCase> {};

TEST_P(LongWrittenLine, ComposesAcrossItsParts)
{
    const OutputEncoding output = output_encoding(*find_encoding(GetParam().output), false);
    const Read got =
        read_from(file_holding(GetParam().input), FortuneFormat, true, 0, false, nullptr, &output);
    EXPECT_EQ(got.quotes, GetParam().quotes);
    // A letter composed with its mark is a character the encoding has, so it counts as no change.
    // A pair separated by a cut would show here as a mark dropped, besides the wrong byte in the
    // quotes.
    EXPECT_TRUE(got.changed.empty());
}

// count words "é" of CP437 between blanks, wrapped: 40 a piece.
std::vector<std::string> accented_words_in_pieces(int count)
{
    std::vector<std::string> pieces;
    // Forty words of one byte and the 39 blanks between them make 79, the most a line holds. For a
    // count of 100 the pieces have 40, 40 and 20 words. A count of 0 gives no pieces.
    for (int left = count; left > 0; left -= 40) {
        // The last word is added without a blank because the wrap drops the one it breaks at. The
        // repeat count is never negative, as left is at least 1 inside the loop.
        pieces.push_back(repeated(CP437_E_ACUTE + " ", std::min(left, 40) - 1) + CP437_E_ACUTE);
    }
    return pieces;
}

// и with a breve, of four bytes, is й in CP866.
const std::string SHORT_I = "\xD0\xB8\xCC\x86";

// An e with its mark takes three bytes, so 3000 of them are 9000 bytes in and 3000 out. The
// Cyrillic pairs take four bytes with no ASCII among them, so a cut cannot rely on finding an
// ASCII byte to stop at. The words of the last case take four bytes with their blank, and
// READ_BLOCK / 2 of them come to about two blocks. That input ends in a blank and not a line end,
// and the blank is expected to be gone.
INSTANTIATE_TEST_SUITE_P(Cases, LongWrittenLine,
                         testing::Values(LongWrittenCase{"letters_and_marks_longer_than_a_part",
                                                         "cp437",
                                                         repeated("e" + ACUTE, 3000) + "\n",
                                                         {cut_in_79s(std::string(3000, '\x82'))}},
                                         LongWrittenCase{"letters_and_marks_without_ascii",
                                                         "cp866",
                                                         repeated(SHORT_I, 3000) + "\n",
                                                         {cut_in_79s(std::string(3000, '\xA9'))}},
                                         LongWrittenCase{"words_longer_than_the_block",
                                                         "cp437",
                                                         repeated("e" + ACUTE + " ", READ_BLOCK / 2),
                                                         {accented_words_in_pieces(READ_BLOCK / 2)}}),
                         CaseName{});

// Marks with nothing to compose with are written as nothing, and counted.
TEST(LongWrittenLine, OfMarksAloneIsWrittenAsNothing)
{
    const OutputEncoding output = output_encoding(*find_encoding("cp437"), false);
    // The first line gives the marks an x before them, which has no composed form with an acute;
    // the second gives them nothing at all.
    const Read got =
        read_from(file_holding("x" + repeated(ACUTE, 5000) + "\n" + repeated(ACUTE, 5000) + "\nb\n"),
                  FortuneFormat, true, 0, false, nullptr, &output);
    // The line of marks alone stays as an empty line inside the quote, so the lines around it are
    // not joined.
    EXPECT_EQ(got.quotes, (Quotes{{"x", "", "b"}}));
    EXPECT_EQ(got.changed, (std::vector<NearestTally>{{10000, 0, 1, 0}}));
}

// --from names each format as the import's messages name it, and nothing else.
TEST(FormatName, FindsItsFormatAndNoOther)
{
    for (const InputFormat format : {FortuneFormat, ParagraphsFormat, CollectionFormat}) {
        // Starts as a format other than the one looked for, so the check below passes only if
        // find_format really wrote its answer.
        InputFormat found = format == FortuneFormat ? CollectionFormat : FortuneFormat;
        EXPECT_TRUE(find_format(format_name(format), found)) << format;
        EXPECT_EQ(found, format);
    }
    // The loop above would pass with any names that are distinct and agree with each other; this
    // pins one to the word itself.
    EXPECT_STREQ(format_name(ParagraphsFormat), "paragraphs");
    // Near misses: nothing at all, one letter too many, one or two too few, and a capital. The
    // match must be of the whole name and mind its case.
    for (const char* name : {"", "fortunes", "fortun", "Fortune", "paragraph"}) {
        InputFormat found = ParagraphsFormat;
        EXPECT_FALSE(find_format(name, found)) << name;
        // A failed search must leave the caller's value as it was.
        EXPECT_EQ(found, ParagraphsFormat) << name;
    }
}

}  // namespace
