/*
 * Reads one file in successive calls of read_available: first as many bytes as the limit of 4
 * allows, then the other 6 with \r, \n and \x1A unchanged, then a count of 0 without an error.
 */
#include "platform.h"

#include <gtest/gtest.h>

#include <string>

#include "test_streams.h"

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

}  // namespace
