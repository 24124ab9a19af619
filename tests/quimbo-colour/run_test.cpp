// Runs the real quimbo-colour in a temporary directory: files in order, the
// three WHEN values and the environment, failing inputs (one midway) and
// outputs, a reader that goes away and an input that stays open.
#include <gtest/gtest.h>

#include <unistd.h>

#include <ostream>
#include <string>

#include "run_fixture.h"
#include "test_helpers.h"

namespace {

using namespace std::string_literals;

// Colour 1 left in force at the end; colour 2 closed by code 0; a mark at the end.
const std::string TITLE_FILE = "\x03"s + "1Title\n";
const std::string LINE_FILE = "\x03"s + "2Line\n\x03" + "0\n";
const std::string MARK_FILE = "x\x03"s;
// Its 0x03, no code, shown as the control byte it is.
const std::string MARK_SHOWN = "x^C";

// A quote line of a collection kept on DOS, in CP437, with a bell.
const std::string DOS_FILE = "\x03"s + "2F\x81r \xAE\x82\xAF\x07\n";
const std::string DOS_IN_UTF8 = "F\xC3\xBCr \xC2\xAB\xC3\xA9\xC2\xBB";  // Für «é»

const std::string TITLE_SHOWN = "\x1b[34mTitle\n\x1b[0m";
const std::string LINE_SHOWN = "\x1b[32mLine\n\x1b[0m\n";

class ColourRun : public ProgramRun {
protected:
    void SetUp() override
    {
        ProgramRun::SetUp();
        write_file(path("title"), TITLE_FILE);
        write_file(path("line"), LINE_FILE);
        write_file(path("mark"), MARK_FILE);
        write_file(path("dos"), DOS_FILE);
    }
};

struct FilterRun {
    const char* name;
    const char* command;  // writes to out and err
    int status;
    std::string out;
    std::string err;
};

void PrintTo(const FilterRun& test_case, std::ostream* os) { *os << test_case.name; }

class QuimboColourRun : public ColourRun, public testing::WithParamInterface<FilterRun> {};

TEST_P(QuimboColourRun, WritesAndEndsWithItsStatus)
{
    const RunResult result = run(GetParam().command);
    EXPECT_EQ(result.status, GetParam().status);
    EXPECT_EQ(result.out, GetParam().out);
    EXPECT_EQ(result.err, GetParam().err);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuimboColourRun,
    testing::Values(
        FilterRun{"always_shows_the_files_in_order", "quimbo-colour --colour=always title line >out 2>err", 0,
                  TITLE_SHOWN + LINE_SHOWN, ""},
        FilterRun{"never_removes_the_codes", "quimbo-colour --color=never title line >out 2>err", 0,
                  "Title\nLine\n\n", ""},
        FilterRun{"auto_is_the_default_and_removes_them_in_a_file",
                  "TERM=xterm quimbo-colour title line >out 2>err", 0, "Title\nLine\n\n", ""},
        FilterRun{"always_whatever_the_environment",
                  "NO_COLOR=1 TERM=dumb quimbo-colour title --colour=always >out 2>err", 0, TITLE_SHOWN, ""},
        FilterRun{"standard_input_alone", "quimbo-colour --colour=always <line >out 2>err", 0, LINE_SHOWN,
                  ""},
        FilterRun{"standard_input_among_files", "quimbo-colour --colour=always title - line <mark >out 2>err",
                  0, TITLE_SHOWN + MARK_SHOWN + LINE_SHOWN, ""},
        FilterRun{"a_code_does_not_run_into_the_next_file",
                  "quimbo-colour --colour=always mark line >out 2>err", 0, MARK_SHOWN + LINE_SHOWN, ""},
        // Each FILE is closed after it is shown: more FILEs than open descriptors allowed.
        FilterRun{"more_files_than_descriptors",
                  "ulimit -n 16 && quimbo-colour --colour=never $(seq 20 | sed s/.*/mark/) >out 2>err", 0,
                  repeated(MARK_FILE, 20), ""},
        FilterRun{"a_missing_file_among_others",
                  "quimbo-colour --colour=always title missing line >out 2>err", 2, TITLE_SHOWN + LINE_SHOWN,
                  "quimbo-colour: missing: No such file or directory\n"},
        FilterRun{"a_directory_among_others", "quimbo-colour --colour=never title . line >out 2>err", 2,
                  "Title\nLine\n\n", "quimbo-colour: .: Is a directory\n"},
        // The first read of a process's own memory, at address 0, fails.
        FilterRun{"a_file_that_cannot_be_read", "quimbo-colour --colour=never /proc/self/mem line >out 2>err",
                  2, "Line\n\n", "quimbo-colour: /proc/self/mem: Input/output error\n"},
        FilterRun{"a_full_disk", "quimbo-colour --colour=always title line >/dev/full 2>err", 2, "",
                  "quimbo-colour: standard output: No space left on device\n"},
        // Without libfaketime, which would take the free descriptor 1 for itself.
        FilterRun{"a_closed_output", "env -u LD_PRELOAD quimbo-colour title <line >&- 2>err", 2, "",
                  "quimbo-colour: standard output: Bad file descriptor\n"},
        FilterRun{
            "an_unknown_when", "quimbo-colour title --colour=sometimes >out 2>err", 2, "",
            "quimbo-colour: --colour: \"sometimes\" is not a WHEN: auto, always or never (try --help)\n"},
        FilterRun{"an_encoding_converts_every_file",
                  "quimbo-colour --colour=always --encoding=cp437 dos - <title >out 2>err", 0,
                  "\x1b[32m" + DOS_IN_UTF8 + "^G\n\x1b[0m" + TITLE_SHOWN, ""},
        FilterRun{"an_encoding_without_colours",
                  "quimbo-colour --colour=never --encoding IBM437 dos >out 2>err", 0, DOS_IN_UTF8 + "\x07\n",
                  ""},
        FilterRun{
            "an_unknown_encoding", "quimbo-colour --encoding=dos dos >out 2>err", 2, "",
            "quimbo-colour: --encoding: \"dos\" is not an encoding: utf-8, iso-8859-1, iso-8859-2, "
            "iso-8859-3, iso-8859-4, iso-8859-5, iso-8859-6, iso-8859-7, iso-8859-8, iso-8859-9, "
            "iso-8859-10, iso-8859-11, iso-8859-13, iso-8859-14, iso-8859-15, iso-8859-16, cp1252, cp437, "
            "koi8-r, koi8-u, cp850, cp866, cp1251, cp1250, mac-roman (try --help)\n"}),
    CaseName{});

// An input that fails after a colour came, with no line end: the colour is
// reset before the failure is reported.
TEST_F(ColourRun, ResetsTheColourOfAnInputThatFailsMidway)
{
    const int terminal = terminal_that_fails_after("\x03"s + "1Title");
    ASSERT_GE(terminal, 0);
    const RunResult result =
        run("quimbo-colour --colour=always <&" + std::to_string(terminal) + " >out 2>err");
    close(terminal);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "\x1b[34mTitle\x1b[0m");
    EXPECT_EQ(result.err, "quimbo-colour: -: Input/output error\n");
}

TEST_F(ColourRun, ShowsTheOutputOfQuimbo)
{
    write_file(path("QUIMBO.TXT"), numbered_collection());
    const RunResult result = run("quimbo | quimbo-colour --colour=always >out 2>err", DRAWS_187);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(
        result.out,
        "\n\x1b[34mQuimbo Quotes - Copyright the quimbo authors - \x1b[36mMade by the quimbo authors.\n\n"
        "\x1b[32mQuote 187\n\x1b[0m\n\n");
}

// Endless input, so that the filter ends only because its reader went away.
constexpr char ENDLESS_INPUT[] = "yes \"$(printf '\\0032a quote line')\" | ";

TEST_F(ColourRun, EndsQuietlyWhenTheReaderGoesAway)
{
    const RunResult result =
        run(ENDLESS_INPUT +
            "{ env --default-signal=PIPE quimbo-colour --colour=always 2>err; echo $? >status; } "
            "| head -n 2 >out"s);
    EXPECT_EQ(read_file(path("status")), "141\n") << "killed by SIGPIPE";
    EXPECT_EQ(result.out, "\x1b[32ma quote line\n\x1b[32ma quote line\n");
    EXPECT_EQ(result.err, "");
}

TEST_F(ColourRun, ReportsAReaderGoneAwayWhenSigpipeIsIgnored)
{
    const RunResult result =
        run(ENDLESS_INPUT +
            "{ env --ignore-signal=PIPE quimbo-colour --colour=never 2>err; echo $? >status; } "
            "| head -n 1 >out"s);
    EXPECT_EQ(read_file(path("status")), "2\n");
    EXPECT_EQ(result.out, "a quote line\n");
    EXPECT_EQ(result.err, "quimbo-colour: standard output: Broken pipe\n");
}

TEST_F(ColourRun, StopsReadingWhenTheOutputFails)
{
    const RunResult result = run(ENDLESS_INPUT + "timeout 10 quimbo-colour >/dev/full 2>err"s);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "quimbo-colour: standard output: No space left on device\n");
}

// The input stays open: what came is shown before more comes, but for a
// 0x03 at the end, whose code waits for the next byte; and the next read,
// of that one byte, completes the code.
TEST_F(ColourRun, ShowsEachReadBeforeTheNextComes)
{
    const RunResult result = run(
        "mkfifo feed; quimbo-colour --colour=always <feed >out 2>err & filter=$!; exec 3>feed; "
        "printf '\\0032first\\n\\003' >&3; wait_until grep -q first out; wait_until waits_for_input $filter; "
        "cp out early; "
        "grown() { [ $(wc -c <out) -gt $(wc -c <early) ]; }; printf 4 >&3; wait_until grown; "
        "printf x >&3; exec 3>&-; wait $filter");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(read_file(path("early")), "\x1b[32mfirst\n");
    EXPECT_EQ(result.out, "\x1b[32mfirst\n\x1b[31mx\x1b[0m");
    EXPECT_EQ(result.err, "");
}

TEST_F(ColourRun, KeepsItsMemoryOnEndlessInput)
{
    for (const char* options : {"--colour=always", "--colour=always --encoding=cp437"}) {
        const PeakMemory peaks =
            peak_memory(ENDLESS_INPUT + "quimbo-colour "s + options + " >/dev/null 2>err");
        ASSERT_GT(peaks.early_kib, 0) << options << ": the filter ended by itself";
        ASSERT_GT(peaks.late_kib, 0) << options << ": the filter ended or stopped reading";
        EXPECT_LE(peaks.late_kib - peaks.early_kib, 256)
            << options << ": peak resident set grew from " << peaks.early_kib << " KiB";
    }
}

}  // namespace
