/*
 * Checks how a file is opened and cut into chunks, and what is reported when a read fails. The
 * chunk tests wrap a file in a TextStream and call read_text_chunk until it returns 0, mostly
 * through read_all, which also closes the file. A return of 0 means the end or a failure alike, so
 * the stream's failed flag is looked at afterwards. The tests of open_text_file cover what it
 * refuses, that a refusal leaves no descriptor behind, and two large files read in turns.
 */
#include "text_reader.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "failure_reason.h"
#include "test_helpers.h"
#include "test_streams.h"

namespace {

// Room for 80 characters and the NUL behind them.
constexpr std::size_t CAPACITY = 81;

struct ReadOut {
    std::vector<std::string> chunks;
    bool failed;
};

// Takes over the file and closes it, so a caller must not use it again.
ReadOut read_all(std::FILE* file)
{
    TextStream stream{file, false, false};
    ReadOut out{{}, false};
    char buffer[CAPACITY];
    std::size_t length = 0;
    while ((length = read_text_chunk(stream, buffer, sizeof buffer)) > 0) {
        // The NUL comes on top of the length: a full chunk of 80 has it at index 80, the last
        // place in the buffer.
        EXPECT_EQ(buffer[length], '\0');
        // Built from the length, since a chunk may hold NULs of its own: "A\0B\n" has to come back
        // as four bytes.
        out.chunks.emplace_back(buffer, length);
    }
    out.failed = stream.failed;
    std::fclose(file);
    return out;
}

// chunks lists what successive calls return, line ends included; an empty list means that the
// first call already gives 0.
struct ChunkCase {
    const char* name;
    std::string input;
    std::vector<std::string> chunks;
};

// Names the case in test output, in place of its raw bytes.
void PrintTo(const ChunkCase& test_case, std::ostream* os) { *os << test_case.name; }

class TextChunks : public testing::TestWithParam<ChunkCase> {};

TEST_P(TextChunks, FollowTheReadingRules)
{
    const ReadOut out = read_all(file_holding(GetParam().input));
    EXPECT_EQ(out.chunks, GetParam().chunks);
    // An end mark, a NUL or a missing last line end is ordinary input and must not be reported as
    // a failed read.
    EXPECT_FALSE(out.failed);
}

using namespace std::string_literals;

// The lengths lie around the limit of 80, which counts only characters that are kept. 79 letters,
// CR and LF fit one chunk, as the CR takes no place. 78 letters, three CRs and "yz" make exactly
// 80, so the LF becomes a chunk of its own. A NUL does count: 40 letters, the NUL and 39 more fill
// the first chunk, and 11 letters with the LF are left. The mark 0x1A hides all that follows, even
// straight after a CR.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextChunks,
    testing::Values(
        ChunkCase{"empty_file", "", {}}, ChunkCase{"lf_lines", "A\nB\n", {"A\n", "B\n"}},
        ChunkCase{"crlf_lines_read_as_lf", "A\r\nB\r\n", {"A\n", "B\n"}},
        ChunkCase{"cr_inside_a_line_vanishes", "A\rB\n", {"AB\n"}},
        ChunkCase{"crs_before_the_lf_all_vanish", "A\r\r\nB\r\r", {"A\n", "B"}},
        ChunkCase{"crlf_alone", "\r\n\r\n", {"\n", "\n"}}, ChunkCase{"only_crs_make_no_chunk", "\r\r\r", {}},
        ChunkCase{"last_line_without_lf", "A\nB", {"A\n", "B"}},
        ChunkCase{"line_of_80_leaves_its_lf_alone", run_of(80, 'x') + "\n", {run_of(80, 'x'), "\n"}},
        ChunkCase{
            "line_of_100_in_two_chunks", run_of(100, 'x') + "\n", {run_of(80, 'x'), run_of(20, 'x') + "\n"}},
        ChunkCase{
            "line_of_160_in_three_chunks", run_of(160, 'x') + "\n", {run_of(80, 'x'), run_of(80, 'x'), "\n"}},
        ChunkCase{"dropped_cr_makes_room_for_the_lf", run_of(79, 'x') + "\r\n", {run_of(79, 'x') + "\n"}},
        ChunkCase{
            "crs_do_not_count_towards_80", run_of(78, 'x') + "\r\r\ryz\n", {run_of(78, 'x') + "yz", "\n"}},
        ChunkCase{"eof_mark_ends_the_file", "A\nB\x1A"s + "C\n", {"A\n", "B"}},
        ChunkCase{"eof_mark_first_hides_everything", "\x1A"s + "A\n", {}},
        ChunkCase{"eof_mark_after_a_cr", "A\r\x1A\n"s, {"A"}},
        ChunkCase{"eof_mark_right_before_the_lf", "A\x1A\nB\n"s, {"A"}},
        ChunkCase{"cr_before_a_byte_other_than_lf",
                  "A\r\x03"
                  "B\n"s,
                  {"A\x03"
                   "B\n"s}},
        // The first read ends on a high byte, one character short of 80.
        ChunkCase{"cr_in_a_long_line_of_high_bytes",
                  run_of(40, 'x') + "\r" + run_of(40, '\xE9') + "yz\n",
                  {run_of(40, 'x') + run_of(40, '\xE9'), "yz\n"}},
        ChunkCase{"nul_is_kept_in_the_chunk", "A\0B\n"s, {"A\0B\n"s}},
        // A NUL ends a read only right after an LF; after any other byte it is text.
        ChunkCase{"nul_after_a_high_byte", "A\xE9\0B\n"s, {"A\xE9\0B\n"s}},
        ChunkCase{"nul_after_a_control_byte", "A\x05\0B\n"s, {"A\x05\0B\n"s}},
        ChunkCase{"nul_after_a_colour_code_mark", "A\x03\0B\n"s, {"A\x03\0B\n"s}},
        ChunkCase{"nul_and_cr_in_a_last_line", "A\n\0\rB\0"s, {"A\n", "\0B\0"s}},
        ChunkCase{"bytes_after_nul_count_towards_80",
                  run_of(40, 'x') + '\0' + run_of(50, 'y') + "\n",
                  {run_of(40, 'x') + '\0' + run_of(39, 'y'), run_of(11, 'y') + "\n"}},
        ChunkCase{"high_bytes_pass_unchanged", "\xE9\xFF\x80\n", {"\xE9\xFF\x80\n"}}),
    CaseName{});

class TextChunksOnFailure : public ReadFailureTest {};

TEST_F(TextChunksOnFailure, ChunkInProgressIsDroppedAndFailureReported)
{
    // At a true end of file "BC" would be the last chunk. After a failure nobody knows whether the
    // line went on, so it is held back.
    const ReadOut out = read_all(file_failing_after("A\nBC"));
    EXPECT_EQ(out.chunks, std::vector<std::string>{"A\n"});
    EXPECT_TRUE(out.failed);
}

TEST_F(TextChunksOnFailure, ChunkWaitingForMoreAfterACrIsDropped)
{
    // The CR is dropped, which leaves 79 characters and room for one more. The reader has to ask
    // for another byte, meets the failure and gives up the whole chunk.
    const ReadOut out = read_all(file_failing_after(run_of(79, 'x') + "\r"));
    EXPECT_TRUE(out.chunks.empty());
    EXPECT_TRUE(out.failed);
}

TEST_F(TextChunksOnFailure, FailureAtTheStartGivesNoChunk)
{
    // The chunks look the same as for an empty file; only the flag tells the two apart.
    const ReadOut out = read_all(file_failing_after(""));
    EXPECT_TRUE(out.chunks.empty());
    EXPECT_TRUE(out.failed);
}

// A failure is told by its errno, and as EIO when the call that failed set
// none: never as no error.
TEST(LastFailureReason, IsErrnoOrElseEio)
{
    errno = ENOSPC;
    EXPECT_EQ(last_failure_reason(), ENOSPC);
    errno = 0;
    EXPECT_EQ(last_failure_reason(), EIO);
}

TEST(TextChunksAfterTheEnd, NothingMoreIsRead)
{
    // The literal is split so that B is not read as a further digit of the hex escape.
    std::FILE* file = file_holding(
        "A\x1A"
        "B\nC\n");
    TextStream stream{file, false, false};
    char buffer[CAPACITY];
    EXPECT_EQ(read_text_chunk(stream, buffer, sizeof buffer), 1U);
    // Bytes still follow the mark in the file, so the end has to be remembered between calls: a
    // second and a third call both give 0.
    EXPECT_EQ(read_text_chunk(stream, buffer, sizeof buffer), 0U);
    EXPECT_EQ(read_text_chunk(stream, buffer, sizeof buffer), 0U);
    std::fclose(file);
}

TEST(OpenTextFile, RefusesADirectoryAndAMissingFile)
{
    // On Linux fopen can open a directory for reading and only the reads fail, so refusing one
    // takes a check of its own.
    EXPECT_EQ(open_text_file("/"), nullptr);
    EXPECT_EQ(open_text_file("/nonexistent/QUIMBO.TXT"), nullptr);
}

TEST(OpenTextFile, RefusingADirectoryKeepsNoDescriptorOpen)
{
    std::FILE* file = open_text_file(SHIPPED_COLLECTION);
    ASSERT_NE(file, nullptr);
    // A new descriptor gets the lowest free number, so this is the number the next open should get
    // too. If the refused directory kept its descriptor, the reopened file below would get a
    // higher one.
    const int lowest_free = fileno(file);
    std::fclose(file);
    EXPECT_EQ(open_text_file("/"), nullptr);
    file = open_text_file(SHIPPED_COLLECTION);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(fileno(file), lowest_free);
    std::fclose(file);
}

TEST(OpenTextFile, OpensARegularFile)
{
    std::FILE* file = open_text_file(SHIPPED_COLLECTION);
    ASSERT_NE(file, nullptr);
    close_text_file(file);
}

// Two files longer than the large buffer, open at once: each is read whole
// and as it stands, though only one can have that buffer.
TEST(OpenTextFile, ReadsTwoLargeFilesOpenAtOnce)
{
    std::string first;
    std::string second;
    // 5000 lines make 108890 bytes in the first file and 113890 in the second. The first word of
    // each line tells which file a stray byte came from.
    for (int line = 0; line < 5000; ++line) {
        first += "first file, line " + std::to_string(line) + "\n";
        second += "second file, line " + std::to_string(line) + "\n";
    }
    const std::string first_name = testing::TempDir() + "quimbo-first";
    const std::string second_name = testing::TempDir() + "quimbo-second";
    for (const auto& [name, bytes] : {std::pair{first_name, first}, std::pair{second_name, second}}) {
        std::FILE* out = std::fopen(name.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        // Closing flushes the bytes, so the files are complete before they are opened for reading.
        std::fclose(out);
    }
    std::FILE* first_file = open_text_file(first_name.c_str());
    std::FILE* second_file = open_text_file(second_name.c_str());
    ASSERT_NE(first_file, nullptr);
    ASSERT_NE(second_file, nullptr);
    TextStream first_stream{first_file, false, false};
    TextStream second_stream{second_file, false, false};
    std::string first_read;
    std::string second_read;
    char buffer[CAPACITY];
    std::size_t length = 0;
    // In turns, so that a buffer shared by the two would mix their bytes.
    while ((length = read_text_chunk(first_stream, buffer, sizeof buffer)) > 0) {
        first_read.append(buffer, length);
        // length is shared with the loop condition, which sets it again before testing it. A
        // second file that ended early would therefore not stop the reading of the first.
        if ((length = read_text_chunk(second_stream, buffer, sizeof buffer)) > 0) {
            second_read.append(buffer, length);
        }
    }
    // Both files have 5000 lines shorter than 80 characters, so the turns should already have
    // taken both whole. Anything the second still holds is added here and shows up in the
    // comparison.
    while ((length = read_text_chunk(second_stream, buffer, sizeof buffer)) > 0) {
        second_read.append(buffer, length);
    }
    close_text_file(first_file);
    close_text_file(second_file);
    std::remove(first_name.c_str());
    std::remove(second_name.c_str());
    // Comparing the whole text catches bytes that were lost, doubled or taken from the other file.
    EXPECT_EQ(first_read, first);
    EXPECT_EQ(second_read, second);
}

}  // namespace
