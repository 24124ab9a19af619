// The services of the platform layer on a stream's descriptor. Only a POSIX
// system can make some fixtures: a pipe whose writer stays, a stream open
// for writing alone, a terminal, and a file that grows under a stream that
// met its end.
#include "platform.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "test_streams.h"
#include "tool.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

TEST(ReadAvailable, GivesAFileInReadsAndThenItsEnd)
{
    std::FILE* file = file_holding(
        "abcdef\r\n\x1A"
        "g");
    char buffer[100];
    AvailableRead got = read_available(file, buffer, 4);
    EXPECT_EQ(got.count, 4U);
    EXPECT_EQ(std::string(buffer, 4), "abcd");
    got = read_available(file, buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, got.count),
              "ef\r\n\x1A"
              "g");
    got = read_available(file, buffer, sizeof buffer);
    EXPECT_EQ(got.count, 0U);
    EXPECT_EQ(got.error, 0);
    std::fclose(file);
}

#if !defined(_WIN32)

TEST(ReadAvailable, GivesWhatAPipeHoldsWithoutWaitingForMore)
{
    int ends[2] = {-1, -1};
    ASSERT_EQ(pipe(ends), 0);
    std::FILE* in = fdopen(ends[0], "rb");
    ASSERT_EQ(write(ends[1], "abcdef", 6), 6);
    char buffer[100];
    AvailableRead got = read_available(in, buffer, 4);
    EXPECT_EQ(got.count, 4U);
    EXPECT_EQ(got.error, 0);
    EXPECT_EQ(std::string(buffer, 4), "abcd");
    // The write end stays open: a read that waited to fill the buffer would not return.
    got = read_available(in, buffer, sizeof buffer);
    EXPECT_EQ(got.count, 2U);
    EXPECT_EQ(std::string(buffer, 2), "ef");
    close(ends[1]);
    got = read_available(in, buffer, sizeof buffer);
    EXPECT_EQ(got.count, 0U);
    EXPECT_EQ(got.error, 0);
    std::fclose(in);
}

TEST(ReadAvailable, ReportsAFailedReadWithItsError)
{
    std::FILE* out = std::fopen("/dev/null", "wb");
    ASSERT_NE(out, nullptr);
    char buffer[16];
    const AvailableRead got = read_available(out, buffer, sizeof buffer);
    EXPECT_EQ(got.count, 0U);
    EXPECT_EQ(got.error, EBADF);
    std::fclose(out);
}

TEST(IsTerminal, TellsATerminalFromAFile)
{
    std::FILE* file = output_file();
    EXPECT_FALSE(is_terminal(file));
    std::fclose(file);
    const int controller = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(controller, 0);
    ASSERT_EQ(grantpt(controller), 0);
    ASSERT_EQ(unlockpt(controller), 0);
    std::FILE* terminal = std::fopen(ptsname(controller), "wb");
    ASSERT_NE(terminal, nullptr);
    EXPECT_TRUE(is_terminal(terminal));
    std::fclose(terminal);
    close(controller);
}

// Bytes written to the file after the stream met its end, as a terminal
// gives more after an end of input: they are not read.
TEST(ReadBlock, ReadsNothingOnceTheEndWasMet)
{
    std::FILE* file = file_holding("ab");
    ASSERT_NE(file, nullptr);
    static char block[65536];
    EXPECT_EQ(read_block(file, block, sizeof block), 2U);
    EXPECT_EQ(std::string(block, 2), "ab");
    EXPECT_EQ(read_block(file, block, sizeof block), 0U);
    ASSERT_EQ(pwrite(fileno(file), "cd", 2, 2), 2);
    EXPECT_EQ(read_block(file, block, sizeof block), 0U);
    EXPECT_EQ(read_block(file, block, 1), 0U);
    std::fclose(file);
}
#endif

}  // namespace
