// Runs the real quimbo and quimbo-check in a temporary directory, with the
// clock set by libfaketime, and compares whole outputs as bytes.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "expected_output.h"

namespace {

// Seconds whose draw is known: the generator seeded with their low 16 bits.
constexpr long DRAWS_0 = 1769472000;
constexpr long DRAWS_114 = 1767225600;
// 4103 seconds after DRAWS_114: the low 16 bits are 51463 here and 47360 there. 187 is the last
// number that can be drawn.
constexpr long DRAWS_187 = 1767229703;

struct RunResult {
    int status;
    std::string out;
    std::string err;
};

std::string read_file(const std::string& path)
{
    // A file that cannot be opened reads as an empty string, so a run that never made out or err
    // compares equal to "".
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::string& path, const std::string& bytes)
{
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before a program is started on it.
    std::ofstream(path, std::ios::binary) << bytes;
}

// 188 quotes, each naming its number, each closed.
std::string numbered_collection()
{
    std::string collection = "A preamble line\r\n";
    for (int k = 0; k < 188; ++k) {
        collection += "*#*\r\nQuote " + std::to_string(k) + "\r\n";
    }
    // The last delimiter line closes quote 187: 188 closed quotes take 189 delimiter lines.
    return collection + "*#*\r\n\x1A";
}

class QuimboRun : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the name it chose over the six X's, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/quimbo-run-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        // Set only once the directory exists. GoogleTest calls TearDown even after a fatal failure
        // in SetUp, and rm then gets an empty name, not the unfilled pattern.
        dir_ = pattern;
    }

    void TearDown() override { shell("rm -rf '" + dir_ + "'"); }

    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    void collection(const std::string& bytes) const { write_file(path("QUIMBO.TXT"), bytes); }

    // Runs script in the directory with $QUIMBO naming the program; the
    // script writes the program's output to the files out and err.
    RunResult run(const std::string& script, long at = DRAWS_114) const
    {
        // LD_PRELOAD and the clock are exported last, so they reach the programs that script
        // starts but not the shell already running. The status is that of the last command in
        // script, or 99 when the directory cannot be entered.
        const int status = shell("cd '" + dir_ +
                                 "' || exit 99; QUIMBO='" QUIMBO_BINARY "'; CHECK='" QUIMBO_CHECK_BINARY
                                 "'; TZ=UTC; FAKETIME_FMT=%s; " +
                                 "FAKETIME=" + std::to_string(at) + "; LD_PRELOAD='" FAKETIME_LIBRARY "'; " +
                                 "export TZ FAKETIME_FMT FAKETIME LD_PRELOAD; " + script);
        return {status, read_file(path("out")), read_file(path("err"))};
    }

    RunResult run_plain(long at = DRAWS_114) const { return run("\"$QUIMBO\" >out 2>err", at); }

    static int shell(const std::string& script)
    {
        const int status = std::system(script.c_str());
        // A shell ended by a signal gives -1, and so does a failed std::system: its own -1 does
        // not read as a normal exit.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    std::string dir_;
};

// Takes the first and the last drawable number and one between them. The collection's CR LF line
// ends are expected as plain LF.
TEST_F(QuimboRun, ShowsTheQuoteThatTheSecondDraws)
{
    collection(numbered_collection());
    for (const auto& [at, k] :
         {std::pair{DRAWS_0, 0}, std::pair{DRAWS_114, 114}, std::pair{DRAWS_187, 187}}) {
        const RunResult result = run_plain(at);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out, BANNER + LINE + "Quote " + std::to_string(k) + "\n" + CLOSING);
        EXPECT_EQ(result.err, "");
    }
}

// Draw 187 needs the whole shipped collection to be counted correctly, as it picks the last quote.
// LINE is expected before each line of the quote, not once for the quote.
TEST_F(QuimboRun, ShowsTheShippedCollection)
{
    collection(read_file(SHIPPED_COLLECTION));
    const RunResult result = run_plain(DRAWS_187);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, BANNER + LINE +
                              "I am writing a book of my own quotations. So far it is mostly this one.\n" +
                              LINE + "                                        -- Quimbo\n" + CLOSING);
}

TEST_F(QuimboRun, ShowsAnUnclosedLastQuoteWithoutTheClosingSequence)
{
    // The file stops without a line end or a second delimiter, so the output must stop at "no end"
    // too, with neither a newline nor CLOSING after it.
    collection("*#*\r\nonly\r\nno end");
    const RunResult result = run_plain(DRAWS_0);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, BANNER + LINE + "only\n" + LINE + "no end");
}

TEST_F(QuimboRun, ShowsTheBannerAloneWhenTheQuoteIsMissing)
{
    // Only quote 0 exists here, while the second draws 114. Running out of quotes is no error: the
    // status stays 0.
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

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const UnusableCollection& test_case, std::ostream* os) { *os << test_case.name; }

class QuimboWithoutCollection : public QuimboRun, public testing::WithParamInterface<UnusableCollection> {};

TEST_P(QuimboWithoutCollection, WritesTheBannerAloneAndNothingElse)
{
    // path("") is the run's directory with a slash after it. The setup goes through shell and not
    // run, so it works without the faked clock, and a failed setup stops the test before the
    // program starts.
    ASSERT_EQ(shell("cd '" + path("") + "' && " + GetParam().setup), 0);
    const RunResult result = run_plain();
    EXPECT_EQ(result.status, GetParam().status);
    EXPECT_EQ(result.out, BANNER);
    EXPECT_EQ(result.err, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, QuimboWithoutCollection,
                         testing::Values(UnusableCollection{"missing", "true", 1},
                                         UnusableCollection{"directory", "mkdir QUIMBO.TXT", 1},
                                         UnusableCollection{"dangling_link", "ln -s nowhere QUIMBO.TXT", 1},
                                         // The first read of a process's own memory, at address 0, fails.
                                         UnusableCollection{"read_failure", "ln -s /proc/self/mem QUIMBO.TXT",
                                                            2}),
                         [](const testing::TestParamInfo<UnusableCollection>& param_info) {
                             // The name becomes part of the test's name, where GoogleTest takes
                             // only letters, digits and underscores; it must also be unique among
                             // the cases.
                             return std::string(param_info.param.name);
                         });

TEST_F(QuimboRun, EndsWithStatusTwoWhenTheOutputCannotBeWritten)
{
    collection(numbered_collection());
    // /dev/full can be opened, but writes to it fail for lack of space. No file out is made, so
    // result.out is empty and says nothing about the program.
    const RunResult result = run("\"$QUIMBO\" >/dev/full 2>err");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "");
}

TEST_F(QuimboRun, EndsWithStatusTwoWhenStandardOutputIsClosed)
{
    collection(numbered_collection());
    // Without libfaketime, which would take the free descriptor 1 for itself.
    const RunResult result = run("env -u LD_PRELOAD \"$QUIMBO\" >&- 2>err");
    // With libfaketime gone the real clock decides the draw, so only the status and err can be
    // compared.
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "");
}

TEST_F(QuimboRun, KeepsItsMemoryOnEndlessInput)
{
    // Zeros without end: one chunk of 80 NULs after another, no line end.
    ASSERT_EQ(shell("ln -s /dev/zero '" + path("QUIMBO.TXT") + "'"), 0);
    // The program runs in the background while VmHWM, its peak resident set in KiB, is read after
    // 0.5 and again after 2 seconds. It is then killed, as the input would never end it. A program
    // that has already ended has no VmHWM line, so peaks lacks a number and the sscanf below finds
    // fewer than two.
    run("\"$QUIMBO\" >out 2>err & quimbo=$!; peak() { awk '/^VmHWM/ {print $2}' /proc/$quimbo/status; }; "
        "sleep 0.5; early=$(peak); sleep 1.5; late=$(peak); kill $quimbo && wait $quimbo 2>/dev/null; "
        "echo \"$early $late\" >peaks");

    long early_kib = 0;
    long late_kib = 0;
    ASSERT_EQ(std::sscanf(read_file(path("peaks")).c_str(), "%ld %ld", &early_kib, &late_kib), 2)
        << "the program ended by itself";
    EXPECT_GT(early_kib, 0);
    // The peak can only rise, so the difference is the growth in 1.5 seconds of reading; 256 KiB
    // leaves room for small changes, but not for keeping the input.
    EXPECT_LE(late_kib - early_kib, 256) << "peak resident set grew from " << early_kib << " KiB";
}

TEST_F(QuimboRun, IgnoresItsArguments)
{
    collection(numbered_collection());
    const RunResult plain = run_plain();
    // Both runs use the default second and so draw the same quote; any difference comes from the
    // arguments.
    const RunResult with_arguments = run("\"$QUIMBO\" --help -x 'QUIMBO.TXT' %s >out 2>err");
    EXPECT_EQ(with_arguments.status, plain.status);
    EXPECT_EQ(with_arguments.out, plain.out);
    EXPECT_EQ(with_arguments.err, "");
}

TEST_F(QuimboRun, WritesTheSameBytesToAPipeAsToAFile)
{
    collection(numbered_collection());
    const RunResult to_file = run_plain();
    // A pipeline's status is that of its last command, here cat. The program's own status
    // therefore goes through the file status and is given back by exit.
    const RunResult to_pipe =
        run("{ \"$QUIMBO\" 2>err; echo $? >status; } | cat >out; exit \"$(cat status)\"");
    EXPECT_EQ(to_pipe.status, 0);
    EXPECT_EQ(to_pipe.out, to_file.out);
    EXPECT_EQ(to_pipe.out, BANNER + LINE + "Quote 114\n" + CLOSING);
}

TEST_F(QuimboRun, EndsWhenACollectionPipeStaysOpenAfterTheClosingDelimiter)
{
    ASSERT_EQ(shell("mkfifo '" + path("QUIMBO.TXT") + "'"), 0);
    // Opening a FIFO for writing waits for a reader, so the writer has to be in the background.
    // After two quotes it becomes sleep, which holds the pipe open: no end of file comes for 30
    // seconds. A program that reads on past the delimiter closing quote 0 is stopped by timeout,
    // with status 124. The exec lets kill reach the sleep itself.
    const RunResult result =
        run("sh -c 'printf \"*#*\\r\\nA\\r\\n*#*\\r\\nB\\r\\n\"; exec sleep 30' "
            ">QUIMBO.TXT 2>/dev/null & writer=$!; "
            "timeout 10 \"$QUIMBO\" >out 2>err; status=$?; kill $writer; exit $status",
            DRAWS_0);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, BANNER + LINE + "A\n" + CLOSING);
}

struct CheckRun {
    const char* name;
    const char* setup;      // a shell command that prepares the run's directory
    const char* arguments;  // of quimbo-check
    int status;
    std::string out;
    std::string err;
};

void PrintTo(const CheckRun& test_case, std::ostream* os) { *os << test_case.name; }

class QuimboCheckRun : public QuimboRun, public testing::WithParamInterface<CheckRun> {};

TEST_P(QuimboCheckRun, ReportsAndEndsWithItsStatus)
{
    // Each case starts with the shipped collection as QUIMBO.TXT, and setup comes after the copy,
    // so it can use that file, as the --help case does.
    ASSERT_EQ(shell("cd '" + path("") + "' && cp '" SHIPPED_COLLECTION "' QUIMBO.TXT && " + GetParam().setup),
              0);
    // The arguments are pasted in unquoted for the shell to split: "" gives no argument at all,
    // "QUIMBO.TXT QUIMBO.TXT" gives two.
    const RunResult result = run(std::string("\"$CHECK\" ") + GetParam().arguments + " >out 2>err");
    EXPECT_EQ(result.status, GetParam().status);
    EXPECT_EQ(result.out, GetParam().out);
    EXPECT_EQ(result.err, GetParam().err);
}

// Lacks the "name: " that begins the line, as the cases check the same collection under different
// file names.
const char* const SHIPPED_SUMMARY =
    "188 quotes; 188 of the 188 drawable numbers show a closed quote; the longest quote has 2 lines\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, QuimboCheckRun,
    testing::Values(
        CheckRun{"clean_collection_in_the_current_directory", "true", "", 0,
                 std::string("QUIMBO.TXT: ") + SHIPPED_SUMMARY + "QUIMBO.TXT: no findings\n", ""},
        CheckRun{
            "findings", "printf '*#*\\nA\\n*#*\\n' >few.txt", "few.txt", 1,
            "few.txt:3: 2 delimiter lines: draws 1 to 187 show no closed quote (it takes 189)\n"
            "few.txt: 1 quote; 1 of the 188 drawable numbers show a closed quote; the longest quote has 1 "
            "line\nfew.txt: 1 finding\n",
            ""},
        CheckRun{"missing_file", "true", "nothing.txt", 2, "",
                 "quimbo-check: nothing.txt: No such file or directory\n"},
        CheckRun{"directory", "mkdir folder", "folder", 2, "", "quimbo-check: folder: Is a directory\n"},
        CheckRun{"read_failure", "true", "/proc/self/mem", 2, "",
                 "quimbo-check: /proc/self/mem: read error\n"},
        CheckRun{"unknown_option", "true", "--fix", 2, "",
                 "quimbo-check: --fix: unknown option (try --help)\n"},
        CheckRun{"two_files", "true", "QUIMBO.TXT QUIMBO.TXT", 2, "",
                 "quimbo-check: QUIMBO.TXT: one file at a time (try --help)\n"},
        CheckRun{"version", "true", "--version", 0, "quimbo-check 1.0.0\n", ""},
        CheckRun{"a_name_after_the_options_end", "cp QUIMBO.TXT ./--help", "-- --help", 0,
                 std::string("--help: ") + SHIPPED_SUMMARY + "--help: no findings\n", ""}),
    [](const testing::TestParamInfo<CheckRun>& param_info) { return std::string(param_info.param.name); });

TEST_F(QuimboRun, CheckExplainsItselfOnHelp)
{
    const RunResult result = run("\"$CHECK\" --help >out 2>err");
    EXPECT_EQ(result.status, 0);
    // rfind from position 0 can match only at the start, so this checks the usage line and leaves
    // the rest of the help free to change.
    EXPECT_EQ(result.out.rfind("Usage: quimbo-check [FILE]\n", 0), 0U) << result.out;
    EXPECT_EQ(result.err, "");
}

}  // namespace
