// The services of the platform layer on a stream's descriptor. Only a POSIX
// system can make some fixtures: a pipe whose writer stays, a stream open
// for writing alone, a terminal, and a file that grows under a stream that
// met its end.
#include "platform.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "test_streams.h"
#include "tool.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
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

TEST(IsRegularFile, TellsAFileAndItsLength)
{
    std::FILE* file = file_holding("abcde");
    std::uint64_t length = 7;
    EXPECT_TRUE(is_regular_file(file, length));
    EXPECT_EQ(length, 5U);
    EXPECT_TRUE(is_regular_file(file));
    std::fclose(file);
}

#if !defined(_WIN32)

// A pipe and a device are no regular files, and tell no length.
TEST(IsRegularFile, IsNoPipeNorDevice)
{
    int ends[2] = {-1, -1};
    ASSERT_EQ(pipe(ends), 0);
    std::FILE* in = fdopen(ends[0], "rb");
    std::FILE* device = std::fopen("/dev/null", "rb");
    ASSERT_NE(device, nullptr);
    for (std::FILE* stream : {in, device}) {
        std::uint64_t length = 7;
        EXPECT_FALSE(is_regular_file(stream, length));
        EXPECT_EQ(length, 7U);
        EXPECT_FALSE(is_regular_file(stream));
    }
    std::fclose(device);
    std::fclose(in);
    close(ends[1]);
}

struct LookUpCase {
    const char* name;
    bool found;
    FileKind kind;  // when found
    int error;      // when not
};

// A name is looked up through its links, by itself or in a directory; one
// that leads to no file says why.
TEST(LookUpFile, TellsTheKindOfTheFileANameLeadsTo)
{
    char directory[] = "/tmp/quimbo-look-up-XXXXXX";
    ASSERT_NE(mkdtemp(directory), nullptr);
    const std::string at = std::string(directory) + "/";
    std::fclose(std::fopen((at + "file").c_str(), "wb"));
    ASSERT_EQ(mkdir((at + "directory").c_str(), 0700), 0);
    ASSERT_EQ(symlink("file", (at + "link").c_str()), 0);
    ASSERT_EQ(symlink("nothing", (at + "dangling").c_str()), 0);
    ASSERT_EQ(symlink("/dev/null", (at + "device").c_str()), 0);
    const std::vector<LookUpCase> cases{
        {"file", true, RegularFile, 0},        {"directory", true, DirectoryFile, 0},
        {"link", true, RegularFile, 0},        {"device", true, OtherFile, 0},
        {"missing", false, OtherFile, ENOENT}, {"dangling", false, OtherFile, ENOENT},
        {"file/x", false, OtherFile, ENOTDIR},
    };
    const int descriptor = open(directory, O_RDONLY | O_DIRECTORY);
    ASSERT_GE(descriptor, 0);
    for (const LookUpCase& test_case : cases) {
        for (const bool in_directory : {false, true}) {
            FileKind kind = test_case.kind == OtherFile ? RegularFile : OtherFile;
            errno = 0;
            const bool found = in_directory ? look_up_file_in(descriptor, test_case.name, kind)
                                            : look_up_file((at + test_case.name).c_str(), kind);
            const std::string where = std::string(test_case.name) + (in_directory ? " in its directory" : "");
            EXPECT_EQ(found, test_case.found) << where;
            if (found) {
                EXPECT_EQ(kind, test_case.kind) << where;
            } else {
                EXPECT_EQ(errno, test_case.error) << where;
            }
        }
    }
    close(descriptor);
    for (const char* name : {"file", "link", "dangling", "device"}) {
        unlink((at + name).c_str());
    }
    rmdir((at + "directory").c_str());
    rmdir(directory);
}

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
