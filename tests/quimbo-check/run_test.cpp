// Runs the real quimbo-check in a temporary directory and compares its
// reports and statuses.
#include <gtest/gtest.h>

#include <unistd.h>

#include <ostream>
#include <string>

#include "run_fixture.h"
#include "test_helpers.h"

namespace {

// One row of the table below. Both expected texts are compared whole, so a changed word or a lost
// newline in a report fails its row.
struct CheckRun {
    const char* name;
    const char* setup;      // a shell command that prepares the run's directory
    // Pasted into the command line as shell text, so a row can redirect standard input with it,
    // and has to quote an empty name as ''.
    const char* arguments;  // of quimbo-check
    // In the rows below, 0 stands for no findings, 1 for findings and 2 for an argument or an
    // input that could not be used.
    int status;
    std::string out;
    std::string err;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CheckRun; without it a failing row is printed as raw bytes.
void PrintTo(const CheckRun& test_case, std::ostream* os) { *os << test_case.name; }

// The parameter comes from WithParamInterface and not from TestWithParam, because ProgramRun is
// already a fixture and a second testing::Test base would be ambiguous.
class QuimboCheckRun : public ProgramRun, public testing::WithParamInterface<CheckRun> {};

TEST_P(QuimboCheckRun, ReportsAndEndsWithItsStatus)
{
    // The collection is copied before the row's setup runs, because a setup may read it: the sed
    // of dos_collection makes DOS.TXT from QUIMBO.TXT. A failed step ends the && chain and then
    // the test, so quimbo-check is not run in a half-made directory.
    ASSERT_EQ(shell("cd '" + path("") + "' && cp '" SHIPPED_COLLECTION "' QUIMBO.TXT && " + GetParam().setup),
              0);
    const RunResult result = run(std::string("quimbo-check ") + GetParam().arguments + " >out 2>err");
    EXPECT_EQ(result.status, GetParam().status);
    // Reports go to standard output and the reasons for status 2 to standard error. In each row
    // one of the two is empty, so text on the wrong stream fails.
    EXPECT_EQ(result.out, GetParam().out);
    EXPECT_EQ(result.err, GetParam().err);
}

// This is a plain pointer, so a row has to start its sum with a std::string: two pointers cannot
// be added. The 188 drawable numbers are 0 to 187.
const char* const SHIPPED_SUMMARY =
    "188 quotes; 188 of the 188 drawable numbers show a closed quote; the longest quote has 3 lines\n";

// Quote K needs delimiter lines K + 1 and K + 2. The two delimiters of few.txt therefore close
// quote 0 alone, and draw 187 would take 187 + 2 = 189 of them. /proc/self/mem can be opened but
// not read at its start, which gives a read error after a successful open. The doubled backslashes
// leave octal escapes such as \201 for the shell's printf to turn into bytes.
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
        CheckRun{"standard_input", "true", "- <QUIMBO.TXT", 0,
                 std::string("-: ") + SHIPPED_SUMMARY + "-: no findings\n", ""},
        CheckRun{"missing_file", "true", "nothing.txt", 2, "",
                 "quimbo-check: nothing.txt: No such file or directory\n"},
        CheckRun{"empty_name", "true", "''", 2, "", "quimbo-check: '': No such file or directory\n"},
        CheckRun{"directory", "mkdir folder", "folder", 2, "", "quimbo-check: folder: Is a directory\n"},
        CheckRun{"read_failure", "true", "/proc/self/mem", 2, "",
                 "quimbo-check: /proc/self/mem: Input/output error\n"},
        CheckRun{"two_files", "true", "QUIMBO.TXT QUIMBO.TXT", 2, "",
                 "quimbo-check: QUIMBO.TXT: one file at a time (try --help)\n"},
        CheckRun{"no_such_quote_to_show", "true", "--show 188", 2, "",
                 "quimbo-check: --show: \"188\" is too large: a quote number is at most 187 (try --help)\n"},
        // The shipped collection with a letter of CP437 in every quote's
        // signature: clean on DOS, and not UTF-8 elsewhere.
        CheckRun{"dos_collection", "sed 's/-- Quimbo/-- Qu\\x82mbo/' QUIMBO.TXT >DOS.TXT",
                 "--encoding=IBM437 DOS.TXT", 0,
                 std::string("DOS.TXT: ") + SHIPPED_SUMMARY + "DOS.TXT: no findings\n", ""},
        CheckRun{
            "dos_bell", "printf '*#*\\nF\\201r\\007\\n*#*\\n' >bell.txt", "--encoding cp437 bell.txt", 1,
            "bell.txt:2: bell: DOS rings it instead of showing it\n"
            "bell.txt:3: 2 delimiter lines: draws 1 to 187 show no closed quote (it takes 189)\n"
            "bell.txt: 1 quote; 1 of the 188 drawable numbers show a closed quote; the longest quote has 1 "
            "line\nbell.txt: 2 findings\n",
            ""},
        CheckRun{
            "unknown_encoding", "true", "--encoding=ebcdic", 2, "",
            "quimbo-check: --encoding: \"ebcdic\" is not an encoding: utf-8, iso-8859-1, iso-8859-2, "
            "iso-8859-3, iso-8859-4, iso-8859-5, iso-8859-6, iso-8859-7, iso-8859-8, iso-8859-9, "
            "iso-8859-10, iso-8859-11, iso-8859-13, iso-8859-14, iso-8859-15, iso-8859-16, cp1252, cp437, "
            "koi8-r, koi8-u, cp850, cp866, cp1251, cp1250, mac-roman (try --help)\n"}),
    CaseName{});

// What --show K writes is what quimbo writes at a second that draws K, and it
// ends with quimbo's status; where quimbo is silent, the check names the
// reason on its error stream.
struct ShowCase {
    const char* name;
    const char* setup;      // a shell command that prepares the run's directory
    // Passed to run as the time of quimbo's run. It has to draw the number given in arguments, or
    // the two programs show different quotes.
    long second;            // when quimbo draws the quote shown
    const char* arguments;  // after --show: the number of the quote shown, and any other
    // Where the standard output of both programs goes: a file, or /dev/full to make the write
    // fail.
    const char* output;
    int status;
    const char* err;  // of quimbo-check
};

void PrintTo(const ShowCase& test_case, std::ostream* os) { *os << test_case.name; }

class QuimboCheckShow : public ProgramRun, public testing::WithParamInterface<ShowCase> {};

TEST_P(QuimboCheckShow, WritesWhatQuimboWritesWhenItDrawsTheQuote)
{
    const ShowCase& test_case = GetParam();
    ASSERT_EQ(shell("cd '" + path("") + "' && " + test_case.setup), 0);
    // Both runs redirect to the same names, so the check's run overwrites what quimbo left;
    // quimbo's result has to hold its output by then.
    const RunResult quimbo = run(std::string("quimbo >") + test_case.output + " 2>err", test_case.second);
    const RunResult check =
        run(std::string("quimbo-check --show ") + test_case.arguments + " >" + test_case.output + " 2>err");
    EXPECT_EQ(quimbo.status, test_case.status);
    EXPECT_EQ(check.status, test_case.status);
    // quimbo stays silent even in the rows where it fails, so the expected error text applies to
    // the check alone.
    EXPECT_EQ(quimbo.err, "");
    EXPECT_EQ(check.out, quimbo.out);
    EXPECT_EQ(check.err, test_case.err);
}

// A missing collection gives status 1, a failed read or write 2. The unclosed quote expects 0 and
// an empty error stream, because --show writes the quote and reports no findings about it.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuimboCheckShow,
    testing::Values(
        ShowCase{"first_quote", "cp '" SHIPPED_COLLECTION "' QUIMBO.TXT", DRAWS_0, "0", "out", 0, ""},
        ShowCase{"a_quote", "cp '" SHIPPED_COLLECTION "' QUIMBO.TXT", DRAWS_114, "114", "out", 0, ""},
        ShowCase{"last_quote", "cp '" SHIPPED_COLLECTION "' QUIMBO.TXT", DRAWS_187, "187", "out", 0, ""},
        ShowCase{"unclosed_quote", "printf '*#*\\nA\\nB' >QUIMBO.TXT", DRAWS_0, "0", "out", 0, ""},
        // An encoding changes nothing of quimbo's bytes.
        ShowCase{"dos_collection", "printf '*#*\\nF\\201r\\007 \\033[2J\\n*#*\\n' >QUIMBO.TXT", DRAWS_0,
                 "0 --encoding=cp437", "out", 0, ""},
        ShowCase{"no_collection", "true", DRAWS_0, "0", "out", 1,
                 "quimbo-check: QUIMBO.TXT: No such file or directory\n"},
        ShowCase{"read_failure", "ln -s /proc/self/mem QUIMBO.TXT", DRAWS_0, "0", "out", 2,
                 "quimbo-check: QUIMBO.TXT: Input/output error\n"},
        ShowCase{"full_disk", "cp '" SHIPPED_COLLECTION "' QUIMBO.TXT", DRAWS_0, "0", "/dev/full", 2,
                 "quimbo-check: standard output: No space left on device\n"}),
    CaseName{});

// quimbo reads nothing after a 0x1A, and the check of what follows it ends
// too, with every finding; timeout only guards against a check that hangs.
TEST_F(ProgramRun, QuimboCheckEndsOnAnEndlessInputAfterA0x1A)
{
    // The status of the pipeline is that of its last command, timeout, which passes on the status
    // of quimbo-check or gives 124 when the time is up. yes does not stop by itself: it ends when
    // its reader has gone and a write fails.
    const RunResult result =
        run("{ printf '*#*\\nA\\nB\\032'; yes; } | timeout 20 quimbo-check - >out 2>err");
    EXPECT_EQ(result.status, 1) << "124: it ran on until the timeout";
    EXPECT_EQ(result.out,
              "-:3: 0x1A ends the file here: more than 1048576 bytes after it are never read\n"
              "-:3: the last quote, 0, is not closed by a delimiter line\n"
              "-:3: 1 delimiter line: draws 0 to 187 show no closed quote (it takes 189)\n"
              "-: 1 quote; 0 of the 188 drawable numbers show a closed quote; the longest quote has 2 "
              "lines\n-: 3 findings\n");
    EXPECT_EQ(result.err, "");
}

TEST_F(ProgramRun, QuimboCheckReportsAnOutputThatCannotBeWritten)
{
    ASSERT_EQ(shell("cp '" SHIPPED_COLLECTION "' '" + path("QUIMBO.TXT") + "'"), 0);
    // A descriptor that is open but whose writes fail, with the input/output error that the second
    // pair below expects.
    const int terminal = dead_terminal();
    ASSERT_GE(terminal, 0);
    // The first name is made a std::string so that both pairs have one type, which the braced list
    // requires. The second turns into >&N in the command, which duplicates the open descriptor
    // instead of creating a file called N.
    for (const auto& [output, reason] : {std::pair{std::string("/dev/full"), "No space left on device"},
                                         std::pair{"&" + std::to_string(terminal), "Input/output error"}}) {
        const RunResult result = run("quimbo-check >" + output + " 2>err");
        EXPECT_EQ(result.status, 2) << output;
        EXPECT_EQ(result.err, std::string("quimbo-check: standard output: ") + reason + "\n") << output;
    }
    // Reached even when a comparison fails, since the loop uses EXPECT and not ASSERT.
    close(terminal);
}

}  // namespace
