// Runs the real quimbo in a temporary directory, with the clock set by
// libfaketime, and compares whole outputs as bytes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "expected_output.h"
#include "run_fixture.h"
#include "test_helpers.h"

namespace {

// The commands send their output to files named out and err in the run's directory, and the tests
// compare these as result.out and result.err.
class QuimboRun : public ProgramRun {
protected:
    // Without an argument the clock stands at a second that draws quote 114.
    RunResult run_plain(long at = DRAWS_114) const { return run("quimbo >out 2>err", at); }
};

TEST_F(QuimboRun, ShowsTheQuoteThatTheSecondDraws)
{
    // The same collection serves all three runs, so only the clock can change the quote.
    collection(numbered_collection());
    for (const auto& [at, k] :
         {std::pair{DRAWS_0, 0}, std::pair{DRAWS_114, 114}, std::pair{DRAWS_187, 187}}) {
        const RunResult result = run_plain(at);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out, BANNER + LINE + "Quote " + std::to_string(k) + "\n" + CLOSING);
        EXPECT_EQ(result.err, "");
    }
}

TEST_F(QuimboRun, ShowsTheShippedCollection)
{
    // The expected text below is quote 187 of the shipped file, so editing that quote means
    // editing this test as well.
    collection(read_file(SHIPPED_COLLECTION));
    const RunResult result = run_plain(DRAWS_187);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, BANNER + LINE +
                              "I am writing a book of my own quotations. So far it is mostly this one.\n" +
                              LINE + "                                        -- Quimbo\n" + CLOSING);
}

TEST_F(QuimboRun, ShowsAnUnclosedLastQuoteWithoutTheClosingSequence)
{
    // The second drawn is quote 0, which opens at the only delimiter. Its last line comes out
    // without a line end, as in the file, and an unclosed quote still counts as success.
    collection("*#*\r\nonly\r\nno end");
    const RunResult result = run_plain(DRAWS_0);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, BANNER + LINE + "only\n" + LINE + "no end");
}

TEST_F(QuimboRun, ShowsTheBannerAloneWhenTheQuoteIsMissing)
{
    // Two delimiters reach no further than number 1, so quote 114 is not there. That still ends
    // with status 0, unlike a collection that cannot be opened.
    collection("*#*\r\nQuote 0\r\n*#*\r\n");
    const RunResult result = run_plain(DRAWS_114);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, BANNER);
}

struct UnusableCollection {
    const char* name;
    const char* setup;  // a shell command that makes QUIMBO.TXT in the run's directory
    int status;
};

void PrintTo(const UnusableCollection& test_case, std::ostream* os) { *os << test_case.name; }

// QuimboRun is already a gtest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second testing::Test base.
class QuimboWithoutCollection : public QuimboRun, public testing::WithParamInterface<UnusableCollection> {};

TEST_P(QuimboWithoutCollection, WritesTheBannerAloneAndNothingElse)
{
    // The setup runs inside the run's directory so that it can name the file without a path. Its
    // status is checked first, since a setup that failed could pass for the missing file.
    ASSERT_EQ(shell("cd '" + path("") + "' && " + GetParam().setup), 0);
    const RunResult result = run_plain();
    EXPECT_EQ(result.status, GetParam().status);
    EXPECT_EQ(result.out, BANNER);
    EXPECT_EQ(result.err, "");
}

// Status 1 stands for a collection that cannot be opened as a file, and 2 for one that opens and
// then fails when read.
INSTANTIATE_TEST_SUITE_P(Cases, QuimboWithoutCollection,
                         testing::Values(UnusableCollection{"missing", "true", 1},
                                         UnusableCollection{"directory", "mkdir QUIMBO.TXT", 1},
                                         UnusableCollection{"dangling_link", "ln -s nowhere QUIMBO.TXT", 1},
                                         // The first read of a process's own memory, at address 0, fails.
                                         UnusableCollection{"read_failure", "ln -s /proc/self/mem QUIMBO.TXT",
                                                            2}),
                         CaseName{});

struct LostOutput {
    const char* name;
    bool with_collection;
    const char* command;  // writes to err; $terminal is a terminal that loses every write
};

void PrintTo(const LostOutput& test_case, std::ostream* os) { *os << test_case.name; }

class QuimboLosingItsOutput : public QuimboRun, public testing::WithParamInterface<LostOutput> {};

TEST_P(QuimboLosingItsOutput, EndsWithStatusTwoAndSaysNothing)
{
    if (GetParam().with_collection) {
        collection(numbered_collection());
    }
    // The shell gets the descriptor by number, in the variable terminal, and inherits it. It
    // therefore has to stay open here until the command has ended.
    const int terminal = dead_terminal();
    ASSERT_GE(terminal, 0);
    const RunResult result = run("terminal=" + std::to_string(terminal) + "; " + GetParam().command);
    close(terminal);
    EXPECT_EQ(result.status, 2);
    // Lost output is told by the status alone, with no message on the error stream.
    EXPECT_EQ(result.err, "");
}

// /dev/full opens normally and fails each write for lack of space, while >&- starts the program
// with no descriptor 1 at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuimboLosingItsOutput,
    testing::Values(LostOutput{"full_disk", true, "quimbo >/dev/full 2>err"},
                    LostOutput{"dead_terminal", true, "quimbo >&$terminal 2>err"},
                    // Without libfaketime, which would take the free descriptor 1 for itself.
                    LostOutput{"closed_descriptor", true, "env -u LD_PRELOAD quimbo >&- 2>err"},
                    // The failed write outweighs the missing collection's status 1.
                    LostOutput{"full_disk_and_no_collection", false, "quimbo >/dev/full 2>err"}),
    CaseName{});

TEST_F(QuimboRun, KeepsItsMemoryOnEndlessInput)
{
    // Zeros without end: one chunk of 80 NULs after another, no line end.
    ASSERT_EQ(shell("ln -s /dev/zero '" + path("QUIMBO.TXT") + "'"), 0);
    // Both peaks are taken from one run that reaches neither a delimiter nor the end of its input.
    const PeakMemory peaks = peak_memory("quimbo >out 2>err");
    ASSERT_GT(peaks.early_kib, 0) << "the program ended by itself";
    // Without this check a late value of 0 would make the difference below negative, and the test
    // would pass on a program that had stopped.
    ASSERT_GT(peaks.late_kib, 0) << "the program ended or stopped reading";
    // A peak cannot fall, so the difference is what the program gained between the two samples; a
    // chunk kept for each read would soon exceed it.
    EXPECT_LE(peaks.late_kib - peaks.early_kib, 256)
        << "peak resident set grew from " << peaks.early_kib << " KiB";
}

TEST_F(QuimboRun, IgnoresItsArguments)
{
    collection(numbered_collection());
    const RunResult plain = run_plain();
    // The clock is left at the default of run, which has to draw the same quote as run_plain for
    // the outputs to match.
    const RunResult with_arguments = run("quimbo --help -x 'QUIMBO.TXT' %s >out 2>err");
    EXPECT_EQ(with_arguments.status, plain.status);
    EXPECT_EQ(with_arguments.out, plain.out);
    EXPECT_EQ(with_arguments.err, "");
}

TEST_F(QuimboRun, WritesTheSameBytesToAPipeAsToAFile)
{
    collection(numbered_collection());
    const RunResult to_file = run_plain();
    // A pipeline ends with the status of its last command, here cat. The status of quimbo goes
    // through a file instead and becomes the shell's own.
    const RunResult to_pipe = run("{ quimbo 2>err; echo $? >status; } | cat >out; exit \"$(cat status)\"");
    EXPECT_EQ(to_pipe.status, 0);
    EXPECT_EQ(to_pipe.out, to_file.out);
    // Pins the bytes themselves, as two runs that were wrong in the same way would still equal
    // each other.
    EXPECT_EQ(to_pipe.out, BANNER + LINE + "Quote 114\n" + CLOSING);
}

TEST_F(QuimboRun, EndsWhenACollectionPipeStaysOpenAfterTheClosingDelimiter)
{
    ASSERT_EQ(shell("mkfifo '" + path("QUIMBO.TXT") + "'"), 0);
    // The writer runs in the background because opening a FIFO for writing waits for a reader. It
    // sends a closed quote and one more line, then holds the pipe open for 30 seconds. A program
    // that waited for the end of the input would be stopped by timeout after 10 seconds with
    // status 124. The exec lets sleep keep the writer's process number, so the kill reaches it.
    const RunResult result =
        run("sh -c 'printf \"*#*\\r\\nA\\r\\n*#*\\r\\nB\\r\\n\"; exec sleep 30' "
            ">QUIMBO.TXT 2>/dev/null & writer=$!; "
            "timeout 10 quimbo >out 2>err; status=$?; kill $writer; exit $status",
            DRAWS_0);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, BANNER + LINE + "A\n" + CLOSING);
}
}  // namespace
