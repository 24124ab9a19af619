// Runs the real quimbo-import in a temporary directory: its collections as
// bytes, its warnings, summaries and errors, the file it replaces, and what
// quimbo-check and quimbo make of its output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "expected_output.h"
#include "import_expected.h"
#include "run_fixture.h"
#include "test_helpers.h"

namespace {

// Quote k names its number: "Quote k", one line each, in the fortune format.
std::string numbered_quotes(int count)
{
    // The last quote is closed by a % line as well, so a count of 2 gives four lines: Quote 0, %,
    // Quote 1, %.
    std::string quotes;
    for (int k = 0; k < count; ++k) {
        quotes += "Quote " + std::to_string(k) + "\n%\n";
    }
    return quotes;
}

// Gives the quotes as collection_of takes them, one line to a quote and in the order of the
// numbers: {2, 6} becomes {{"Quote 2"}, {"Quote 6"}}. Expected picks are therefore listed in the
// order in which the output must hold them.
Quotes numbered_lines(const std::vector<int>& numbers)
{
    Quotes quotes(numbers.size());
    std::transform(numbers.begin(), numbers.end(), quotes.begin(),
                   [](int k) { return std::vector<std::string>{"Quote " + std::to_string(k)}; });
    return quotes;
}

// The line that says how a FILE whose format was told by its start was read.
std::string read_as(const std::string& name, const std::string& format)
{
    // Expected only where the command leaves --from out. A run that names its format must not
    // print this line, and since err is compared whole, an extra one fails the test.
    return "quimbo-import: " + name + ": read as --from=" + format + "\n";
}

// The two counts differ when --pick drops quotes: summary(10, 3, ...) begins "10 quotes read, 3
// written". Only the count of quotes read decides between "quote" and "quotes".
std::string summary(int read, int written, const std::string& draws)
{
    return "quimbo-import: " + std::to_string(read) + " quote" + (read == 1 ? "" : "s") + " read, " +
           std::to_string(written) + " written; " + draws + "\n";
}

// What q.txt makes, and the collection that a failed run must leave as it was.
const std::string Q_COLLECTION = collection_of(numbered_lines({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
// Differs from Q_COLLECTION in its bytes, so a run that replaced, emptied or cut the file before
// it failed shows up in the comparison.
const std::string OLD_COLLECTION = "*#*\r\nold quote\r\n*#*\r\n\x1A";

// A directory that holds q.txt, ten numbered quotes.
class ImportRun : public ProgramRun {
protected:
    // The base class sets up first, since q.txt is written into the run's directory. Each test
    // gets its own q.txt and may count on it in the listing.
    void SetUp() override
    {
        ProgramRun::SetUp();
        write_file(path("q.txt"), numbered_quotes(10));
    }

    // The names in the run's directory, hidden ones too.
    std::string listing() const { return read_file(path("listing")); }

    // Runs command with its output in out and err, and lists the directory.
    RunResult import(const std::string& command) const
    {
        // The braces put a whole list such as "a && b" under one pair of redirections. The status
        // is saved before ls runs, which would replace it. The shell creates listing before ls
        // starts, so that name is in the list, as are out and err. LC_ALL=C sorts by byte value,
        // which puts QUIMBO.TXT before err whatever the locale. A command that uses exec or exit
        // needs parentheses of its own, or the listing would not be made.
        return run("{ " + command + "; } >out 2>err; status=$?; LC_ALL=C ls -A >listing; exit $status");
    }
};

// One run of quimbo-import and what it must give. The setup "true" prepares nothing, which leaves
// q.txt as the only input file. The err text is compared in full, so an unexpected warning fails a
// case too.
struct ImportCase {
    const char* name;
    const char* setup;      // a shell command that prepares the run's directory
    const char* arguments;  // of quimbo-import, its redirections included
    int status;
    std::optional<std::string> out;  // none: what a run that failed midway wrote is not compared
    std::string err;
};

// GoogleTest finds this overload through the namespace of the type and prints the case's name in
// its messages, where it would otherwise dump the bytes of the struct.
void PrintTo(const ImportCase& test_case, std::ostream* os) { *os << test_case.name; }

class QuimboImportRun : public ImportRun, public testing::WithParamInterface<ImportCase> {};

TEST_P(QuimboImportRun, WritesAndEndsWithItsStatus)
{
    // The setup runs outside import, so what it prints does not get into out or err. If it fails,
    // the test stops here, as the results of the run would mean nothing.
    ASSERT_EQ(shell("cd '" + path("") + "' && " + GetParam().setup), 0);
    const RunResult result = import(std::string("quimbo-import ") + GetParam().arguments);
    EXPECT_EQ(result.status, GetParam().status);
    // An empty string and no value differ here: "" demands that nothing was written to standard
    // output, while std::nullopt skips the comparison.
    if (GetParam().out) {
        EXPECT_EQ(result.out, *GetParam().out);
    }
    EXPECT_EQ(result.err, GetParam().err);
}

// Draw numbers count from 0. Two quotes answer draws 0 and 1, which leaves 2 to 187 without one.
const std::string TWO_DRAWN = "quimbo's draws 2 to 187 show nothing";

INSTANTIATE_TEST_SUITE_P(
    Cases, QuimboImportRun,
    testing::Values(
        ImportCase{"fortune_from_standard_input", "printf 'A\\n%%\\n\\tB  \\r\\n' >q.txt",
                   "--from=fortune <q.txt", 0, collection_of({{"A"}, {"        B"}}),
                   summary(2, 2, TWO_DRAWN)},
        ImportCase{"files_in_order_and_dash_for_standard_input",
                   "printf 'A\\n' >a.txt && printf 'B\\n%%\\nC' >b.txt", "b.txt - a.txt <a.txt", 0,
                   collection_of({{"B"}, {"C"}, {"A"}, {"A"}}),
                   read_as("b.txt", "fortune") + read_as("-", "paragraphs") + read_as("a.txt", "paragraphs") +
                       summary(4, 4, "quimbo's draws 4 to 187 show nothing")},
        ImportCase{"paragraphs", "printf 'A\\nB\\n\\n  \\n%%\\n' >p.txt", "--from=paragraphs p.txt", 0,
                   collection_of({{"A", "B"}, {"%"}}), summary(2, 2, TWO_DRAWN)},
        ImportCase{
            "collection_keeps_its_preamble",
            "printf 'Mine\\r\\n*#*\\r\\nA\\r\\n*#* 9\\r\\n\\r\\n*#*\\r\\nB\\r\\n*#*\\r\\n\\032' >c.txt",
            "--from collection c.txt", 0, collection_of({{"A"}, {"B"}}, "Mine\r\n"),
            summary(2, 2, TWO_DRAWN)},
        ImportCase{
            "warnings_name_file_and_line", "printf 'A\\001\\n%%\\n*#* x\\n  *#*\\n*#\\n' >w.txt", "w.txt", 0,
            collection_of({{"A"}, {" *#* x", "  *#*", "*#"}}),
            read_as("w.txt", "fortune") +
                "quimbo-import: w.txt:1: control byte dropped\n"
                "quimbo-import: w.txt:3: line begins with \"*#*\": a blank put before it, so that it is no "
                "delimiter line\n"
                "quimbo-import: w.txt:4: blank before \"*#*\": this is no delimiter line\n"
                "quimbo-import: w.txt:5: \"*#\" alone is no delimiter line: a delimiter line begins with "
                "\"*#*\"\n" +
                summary(2, 2, TWO_DRAWN)},
        ImportCase{
            "warnings_of_a_sequence_and_a_stray_byte", "printf 'A\\033[2J\\n%%\\n\\302\\001\\240\\n' >s.txt",
            "s.txt", 0, collection_of({{"A"}, {"\xC2"}}),
            read_as("s.txt", "fortune") +
                "quimbo-import: s.txt:1: terminal control sequence dropped\n"
                "quimbo-import: s.txt:3: control byte dropped\n"
                "quimbo-import: s.txt:3: stray byte dropped: after the ones before it, it would read as a "
                "character\n" +
                summary(2, 2, TWO_DRAWN)},
        ImportCase{
            "preamble_larger_than_the_quotes", "printf 'Notes on notes on notes\\n*#*\\nA\\n' >c.txt",
            "c.txt --from=collection", 0, collection_of({{"A"}}, "Notes on notes on notes\r\n"),
            "quimbo-import: c.txt:1: the preamble (24 bytes) is larger than the quotes (16 bytes), and "
            "every run reads it\n" +
                summary(1, 1, "quimbo's draws 1 to 187 show nothing")},
        ImportCase{"preamble_of_a_later_collection_dropped",
                   "printf 'P\\n*#*\\nA\\n' >c.txt && printf '\\nQ\\n*#*\\nB\\n' >d.txt",
                   "--from=collection c.txt d.txt", 0, collection_of({{"A"}, {"B"}}, "P\r\n"),
                   "quimbo-import: d.txt:2: preamble dropped: only the first file's preamble is kept\n" +
                       summary(2, 2, TWO_DRAWN)},
        ImportCase{"empty_input", "true", "</dev/null", 0, collection_of({}),
                   read_as("-", "paragraphs") + summary(0, 0, "quimbo's draws 0 to 187 show nothing")},
        ImportCase{"a_collection_told_by_its_delimiter_lines",
                   "printf 'Mine\\r\\n*#*\\r\\nA\\r\\n*#* end\\r\\n\\032' >c.txt", "c.txt", 0,
                   collection_of({{"A"}}, "Mine\r\n"),
                   read_as("c.txt", "collection") + summary(1, 1, "quimbo's draws 1 to 187 show nothing")},
        ImportCase{"formats_told_file_by_file",
                   "printf 'P\\n*#*\\nA\\n' >c.txt && printf 'B\\n\\nC\\n' >p.txt", "p.txt c.txt", 0,
                   collection_of({{"B"}, {"C"}, {"A"}}),
                   read_as("p.txt", "paragraphs") + read_as("c.txt", "collection") +
                       "quimbo-import: c.txt:1: preamble dropped: only the first file's preamble is kept\n" +
                       summary(3, 3, "quimbo's draws 3 to 187 show nothing")},
        ImportCase{"pick_with_a_seed", "true", "--pick 3 --seed 1 - <q.txt", 0,
                   collection_of(numbered_lines({2, 6, 7})),
                   read_as("-", "fortune") + summary(10, 3, "quimbo's draws 3 to 187 show nothing")},
        ImportCase{"pick_of_another_seed", "true", "--seed=2 --pick=3 q.txt", 0,
                   collection_of(numbered_lines({0, 7, 9})),
                   read_as("q.txt", "fortune") + summary(10, 3, "quimbo's draws 3 to 187 show nothing")},
        ImportCase{"pick_of_more_than_there_are", "true", "--pick 19 --seed 0 q.txt", 0, Q_COLLECTION,
                   read_as("q.txt", "fortune") + summary(10, 10, "quimbo's draws 10 to 187 show nothing")},
        ImportCase{"missing_input", "true", "q.txt nothing.txt", 2, std::nullopt,
                   read_as("q.txt", "fortune") + "quimbo-import: nothing.txt: No such file or directory\n"},
        ImportCase{"directory", "mkdir folder", "folder", 2, std::nullopt,
                   "quimbo-import: folder: Is a directory\n"},
        ImportCase{"read_failure", "true", "/proc/self/mem", 2, std::nullopt,
                   "quimbo-import: /proc/self/mem: Input/output error\n"},
        ImportCase{
            "unknown_format", "true", "--from=ballads", 2, "",
            "quimbo-import: --from: \"ballads\" is not a format: fortune, paragraphs or collection (try "
            "--help)\n"},
        ImportCase{"pick_of_none", "true", "--pick 0 q.txt", 2, "",
                   "quimbo-import: --pick: \"0\" is not a number of quotes of at least 1 (try --help)\n"},
        ImportCase{"output_without_a_name", "true", "--output= q.txt", 2, "",
                   "quimbo-import: --output: needs a file name (try --help)\n"},
        ImportCase{"seed_without_pick", "true", "--seed 1 q.txt", 2, "",
                   "quimbo-import: --seed: only with --pick (try --help)\n"},
        ImportCase{"output_in_a_missing_directory", "true", "--output nowhere/QUIMBO.TXT q.txt", 2, "",
                   "quimbo-import: nowhere: No such file or directory\n"},
        ImportCase{"full_output", "true", "--from=fortune q.txt >/dev/full", 2, "",
                   "quimbo-import: standard output: No space left on device\n"},
        // An index made byte by byte: version 2, 2 quotes, the longest 16 bytes, the
        // shortest 14, flags ROTATED_FLAG or none, '%' and its pad, 3 offsets.
        ImportCase{"rotated_file_decoded_as_its_index_says",
                   "printf 'Uryyb, jbeyq!\\n%%\\nN ebgngrq dhbgr\\n' >r.txt && "
                   "printf '\\0\\0\\0\\2\\0\\0\\0\\2\\0\\0\\0\\20\\0\\0\\0\\16\\0\\0\\0\\4%%\\0\\0\\0' "
                   ">r.txt.dat && "
                   "printf '\\0\\0\\0\\0\\0\\0\\0\\20\\0\\0\\0\\40' >>r.txt.dat",
                   "r.txt", 0, collection_of({{"Hello, world!"}, {"A rotated quote"}}),
                   read_as("r.txt", "fortune") + summary(2, 2, TWO_DRAWN) +
                       "quimbo-import: decoded from ROT13: r.txt\n"},
        ImportCase{
            "index_that_marks_no_rotation_wins_over_rot13",
            "printf 'Uryyb\\n' >r.txt && "
            "printf '\\0\\0\\0\\2\\0\\0\\0\\1\\0\\0\\0\\6\\0\\0\\0\\6\\0\\0\\0\\0%%\\0\\0\\0' >r.txt.dat && "
            "printf '\\0\\0\\0\\0\\0\\0\\0\\10' >>r.txt.dat",
            "--from=fortune --rot13 r.txt", 0, collection_of({{"Uryyb"}}),
            summary(1, 1, "quimbo's draws 1 to 187 show nothing")},
        ImportCase{"rot13_decodes_files_without_an_index", "printf 'Uryyb\\n' >n.txt",
                   "--from=fortune --rot13 n.txt - <n.txt", 0, collection_of({{"Hello"}, {"Hello"}}),
                   summary(2, 2, TWO_DRAWN) + "quimbo-import: decoded from ROT13: n.txt, -\n"},
        ImportCase{"odd_index_ignored_with_a_warning",
                   "printf 'Uryyb\\n' >r.txt && printf '\\0\\0\\0\\2' >r.txt.dat", "--from=fortune r.txt", 0,
                   collection_of({{"Uryyb"}}),
                   "quimbo-import: r.txt.dat: index ignored: too short for its header and offsets\n" +
                       summary(1, 1, "quimbo's draws 1 to 187 show nothing")},
        ImportCase{"a_name_that_holds_control_bytes", "printf 'A\\001\\n' >\"$(printf 'x\\033]0;T\\a')\"",
                   "--from=fortune \"$(printf 'x\\033]0;T\\a')\"", 0, collection_of({{"A"}}),
                   "quimbo-import: 'x'$'\\033'']0;T'$'\\a':1: control byte dropped\n" +
                       summary(1, 1, "quimbo's draws 1 to 187 show nothing")}),
    CaseName{});

// Tries the counts on both sides of each change in the wording. Draws run from 0 to 187, 188 in
// all: 187 quotes leave one draw empty, 188 leave none, and with 189 the last quote, number 188,
// cannot be drawn.
TEST_F(ImportRun, SummarySaysWhatTheDrawsMakeOfTheQuotes)
{
    const std::map<int, std::string> draws{
        {1, "quimbo's draws 1 to 187 show nothing"},
        {187, "quimbo's draw 187 shows nothing"},
        {188, "every draw of quimbo shows a quote"},
        {189, "quimbo draws only quotes 0 to 187: --pick 188 keeps a random 188"},
    };
    // n.txt is written anew for each count, so no quotes carry over from the round before.
    for (const auto& [count, what] : draws) {
        write_file(path("n.txt"), numbered_quotes(count));
        const RunResult result = import("quimbo-import --from=fortune n.txt");
        EXPECT_EQ(result.status, 0);
        // The count read equals the count written even at 189: without --pick, quotes beyond the
        // last draw are reported but still written.
        EXPECT_EQ(result.err, summary(count, count, what));
    }
}

// Without --seed the run chooses a seed and prints it as its first line. The test feeds that seed
// back and expects the same pick.
TEST_F(ImportRun, PrintsTheSeedOfThePickThatRepeatsIt)
{
    const RunResult first = import("quimbo-import --pick 4 q.txt");
    unsigned long long seed = 0;
    unsigned long long again = 0;
    // sscanf returns how many numbers it converted, so 2 means that both places in the message
    // held one. They are compared afterwards, because the advice must name the seed that was used.
    ASSERT_EQ(
        std::sscanf(first.err.c_str(), "quimbo-import: seed %llu: --seed %llu picks the same quotes again\n",
                    &seed, &again),
        2)
        << first.err;
    EXPECT_EQ(seed, again);
    const RunResult seeded = import("quimbo-import --pick 4 --seed " + std::to_string(seed) + " q.txt");
    EXPECT_EQ(seeded.out, first.out);
    // The seed line is the one difference between the two runs. Cut off after its newline, the
    // first run's messages must equal all those of the seeded run, which prints no seed line.
    EXPECT_EQ(first.err.substr(first.err.find('\n') + 1), seeded.err);
    // The seed comes from the clock, which libfaketime holds still: a run at
    // another second draws another.
    EXPECT_NE(run("quimbo-import --pick 4 q.txt >out 2>err", DRAWS_0).err, first.err);
}

// An existing target must get the new content whole, keep its permissions and leave no other file
// behind.
TEST_F(ImportRun, ReplacesTheOutputFileWithTheWholeCollection)
{
    write_file(path("QUIMBO.TXT"), "old\r\n");
    // Bits beyond those of a new file are kept too.
    ASSERT_EQ(shell("chmod 750 '" + path("QUIMBO.TXT") + "'"), 0);
    // stat runs only if the import succeeded, and writes to a file of its own, so that out holds
    // nothing but what quimbo-import printed.
    const RunResult result =
        import("quimbo-import --from=fortune --output QUIMBO.TXT q.txt && stat -c %a QUIMBO.TXT >mode");
    EXPECT_EQ(result.status, 0);
    // With --output the collection goes to the file alone, and standard output must stay empty.
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, summary(10, 10, "quimbo's draws 10 to 187 show nothing"));
    EXPECT_EQ(read_file(path("QUIMBO.TXT")), Q_COLLECTION);
    EXPECT_EQ(read_file(path("mode")), "750\n");
    // ls -A shows hidden names as well, so a temporary file left beside the target would appear
    // here. The file mode is in the list because the command itself made it.
    EXPECT_EQ(listing(), "QUIMBO.TXT\nerr\nlisting\nmode\nout\nq.txt\n");
}

// With no earlier file to take the mode from, the umask decides: 666 less the bits of 027 is 640.
// A file left with the 600 that mkstemp gives would fail here.
TEST_F(ImportRun, MakesANewOutputFileAsTheUmaskSays)
{
    const RunResult result =
        import("umask 027; quimbo-import --output=new.txt q.txt && stat -c %a new.txt >mode");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(read_file(path("new.txt")), Q_COLLECTION);
    EXPECT_EQ(read_file(path("mode")), "640\n");
}

// A limit of 10 allows descriptors 0 to 9, and the standard streams take three of them. Twenty
// inputs fit only if each is closed before many more are opened.
TEST_F(ImportRun, ReadsMoreFilesThanItMayHoldOpenAtOnce)
{
    const RunResult result = import("ulimit -n 10; quimbo-import --from=fortune" + repeated(" q.txt", 20));
    EXPECT_EQ(result.status, 0);
    // The same file named 20 times counts 20 times: 20 times 10 quotes is 200, with no repeats
    // removed. That is more than 188, hence the advice to pick.
    EXPECT_EQ(result.err,
              summary(200, 200, "quimbo draws only quotes 0 to 187: --pick 188 keeps a random 188"));
}

// Input and output are the same file, so it must be read to its end before it is replaced. Opening
// it for writing at the start would empty it and lose the quotes.
TEST_F(ImportRun, RemakesACollectionInPlace)
{
    ASSERT_EQ(import("quimbo-import --output QUIMBO.TXT q.txt").status, 0);
    const std::string made = read_file(path("QUIMBO.TXT"));
    const RunResult again = import("quimbo-import --from=collection --output QUIMBO.TXT QUIMBO.TXT");
    EXPECT_EQ(again.status, 0);
    // Reading a collection and writing it again must give the same bytes, so that repeated imports
    // do not change it bit by bit.
    EXPECT_EQ(read_file(path("QUIMBO.TXT")), made);
    EXPECT_EQ(listing(), "QUIMBO.TXT\nerr\nlisting\nout\nq.txt\n");
}

// Unlike ImportCase this holds a full shell command, since some cases set limits first. It has no
// status field because each of these runs must end with 2.
struct KeptCase {
    const char* name;
    const char* setup;
    const char* command;
    std::string err;
    std::string listing;  // the names in the directory at the end
};

void PrintTo(const KeptCase& test_case, std::ostream* os) { *os << test_case.name; }

// For cases whose setup adds no file. The others spell out the list with their own files in it, in
// the byte order that import's ls uses.
const std::string ONLY_THE_RUNS_FILES = "QUIMBO.TXT\nerr\nlisting\nout\nq.txt\n";

class OutputFileOnFailure : public ImportRun, public testing::WithParamInterface<KeptCase> {};

TEST_P(OutputFileOnFailure, StaysAsItWasWithNoTemporaryFileLeft)
{
    // The old collection is in place before the setup and the run, so each case starts with
    // something to lose, even the one that names another output.
    write_file(path("QUIMBO.TXT"), OLD_COLLECTION);
    ASSERT_EQ(shell("cd '" + path("") + "' && " + GetParam().setup), 0);
    const RunResult result = import(GetParam().command);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, GetParam().err);
    EXPECT_EQ(read_file(path("QUIMBO.TXT")), OLD_COLLECTION);
    // Complements the check of the content: the target may be intact while a hidden temporary file
    // still lies beside it.
    EXPECT_EQ(listing(), GetParam().listing);
}

// Several cases fail after q.txt was read well, when quotes are already at hand. /proc/self/mem
// can be opened, but a read at address 0 fails, which gives an error in the middle of reading. In
// write_failure the 20000 bytes of big.txt exceed the file size limit of one block. Passing it
// raises SIGXFSZ, which would kill the run; ignored by the trap, and still ignored after exec, it
// lets the write fail with "File too large". The parentheses keep limit and exec away from the
// shell that makes the listing.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutputFileOnFailure,
    testing::Values(
        KeptCase{"missing_input", "true",
                 "quimbo-import --from=fortune --output QUIMBO.TXT q.txt nothing.txt",
                 "quimbo-import: nothing.txt: No such file or directory\n", ONLY_THE_RUNS_FILES},
        KeptCase{"directory_after_a_good_input", "mkdir folder",
                 "quimbo-import --from=fortune --output QUIMBO.TXT q.txt folder",
                 "quimbo-import: folder: Is a directory\n", "QUIMBO.TXT\nerr\nfolder\nlisting\nout\nq.txt\n"},
        KeptCase{"read_failure_after_a_good_input", "true",
                 "quimbo-import --from=fortune --output QUIMBO.TXT q.txt /proc/self/mem",
                 "quimbo-import: /proc/self/mem: Input/output error\n", ONLY_THE_RUNS_FILES},
        KeptCase{"write_failure", "head -c 20000 /dev/zero | tr '\\0' 'x' | fold -w 60 >big.txt",
                 "(trap '' XFSZ; ulimit -f 1; exec quimbo-import --from=fortune --output QUIMBO.TXT big.txt)",
                 "quimbo-import: QUIMBO.TXT: File too large\n",
                 "QUIMBO.TXT\nbig.txt\nerr\nlisting\nout\nq.txt\n"},
        KeptCase{"output_is_a_directory", "mkdir folder", "quimbo-import --output folder q.txt",
                 "quimbo-import: folder: is a directory\n", "QUIMBO.TXT\nerr\nfolder\nlisting\nout\nq.txt\n"},
        KeptCase{"bad_argument", "true", "quimbo-import --output QUIMBO.TXT --pick=none q.txt",
                 "quimbo-import: --pick: \"none\" is not a number of quotes of at least 1 (try --help)\n",
                 ONLY_THE_RUNS_FILES}),
    CaseName{});

// The input has no % line, so all 40000000 bytes form one quote, while ulimit -v 30000 counts in
// units of 1024 bytes and allows about 30.7 million. The limit sits in a subshell, so the other
// commands run without it. The status is saved because rm would replace it, and (exit $status)
// hands it back without ending the shell that has yet to write the listing.
TEST_F(ImportRun, PickThatRunsOutOfMemoryFailsAndLeavesNoFile)
{
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer reserves a very large range of addresses for its shadow memory when a
    // program starts, so the run would die before it reached the pick.
    GTEST_SKIP() << "AddressSanitizer needs more address space than the limit leaves";
#endif
    // One quote of 40 MB, to be kept in 30 MB of address space.
    const RunResult result = import(
        "head -c 40000000 /dev/zero | tr '\\0' x | fold -w 70 >huge.txt && "
        "(ulimit -v 30000; exec quimbo-import --from=fortune --pick 1 --seed 1 --output QUIMBO.TXT "
        "huge.txt); "
        "status=$?; rm huge.txt; (exit $status)");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "quimbo-import: --pick: out of memory\n");
    // There was no QUIMBO.TXT before this run, so a failure must leave neither that name nor a
    // temporary one.
    EXPECT_EQ(listing(), "err\nlisting\nout\nq.txt\n");
}

// The input is a pipe that the script holds open on descriptor 3 (opened
// for reading too, so that no open waits for the other side): the run
// makes its temporary file beside the target in target/ and then waits on
// the pipe. The script goes on once the run is blocked reading it, past
// the handling of signals, which comes after the temporary file is made.
constexpr char WAITING_RUN[] =
    "mkdir -p target; mkfifo in; exec 3<>in; "
    "quimbo-import --output target/QUIMBO.TXT in 2>err 3>&- & import=$!; "
    "made() { ls -A target | grep -q '^\\.quimbo-'; }; "
    "wait_until made && wait_until waits_for_input $import; "
    "ls -A target | grep -c '^\\.quimbo-' >seen; ";

// Ends a run with SIGTERM at the moment its temporary file exists, and checks that the file is
// removed and the target untouched.
TEST_F(ImportRun, TemporaryFileGoesWhenASignalEndsTheRun)
{
    // The directory is made here because the old collection must be in it before the run. The
    // mkdir -p in WAITING_RUN accepts that it exists.
    ASSERT_EQ(shell("mkdir '" + path("target") + "'"), 0);
    write_file(path("target/QUIMBO.TXT"), OLD_COLLECTION);
    // Uses run and not import, as the script does its own redirections and lists target/ rather
    // than the whole directory. listing() then reads that shorter list.
    run(std::string(WAITING_RUN) +
        "kill -TERM $import; wait $import; echo $? >status; LC_ALL=C ls -A target >listing");
    // Proves that one temporary file was there before the signal. Without this, its absence at the
    // end could also mean that it was not made at all.
    EXPECT_EQ(read_file(path("seen")), "1\n");
    // A shell reports a process ended by a signal as 128 plus the signal's number, and SIGTERM is
    // 15: 143.
    EXPECT_EQ(read_file(path("status")), "143\n");
    EXPECT_EQ(read_file(path("target/QUIMBO.TXT")), OLD_COLLECTION);
    EXPECT_EQ(listing(), "QUIMBO.TXT\n");
}

// An ignored signal stays ignored in the programs a shell starts, which is how nohup works. A run
// that set its own SIGHUP handler regardless would end at the hangup, so the trap has to come
// before WAITING_RUN starts it.
TEST_F(ImportRun, SignalIgnoredWhenTheRunBeginsStaysIgnored)
{
    // The quote comes after the hangup, with no wait between: kill returns
    // with the signal discarded, or made pending, and a run that took it
    // would take it before it reads the quote.
    run("trap '' HUP; " + std::string(WAITING_RUN) +
        "kill -HUP $import; printf 'A\\n%%\\n' >&3; exec 3>&-; wait $import; echo $? >status; "
        "LC_ALL=C ls -A target >listing");
    EXPECT_EQ(read_file(path("seen")), "1\n");
    // The run ends by itself once the script closes descriptor 3: that was the last writing end of
    // the pipe, as the run was started with its own copy closed, so the reader meets the end of
    // the input.
    EXPECT_EQ(read_file(path("status")), "0\n");
    EXPECT_EQ(read_file(path("target/QUIMBO.TXT")), collection_of({{"A"}}));
    EXPECT_EQ(listing(), "QUIMBO.TXT\n");
}

// 200 quotes of two lines: the first long enough to be wrapped, the second
// an attribution behind a tab.
std::string long_quotes()
{
    // With a number of three digits the first line is 81 characters long. The wrap shown for quote
    // 114 takes its first 77 and leaves "way" for a line of its own.
    std::string quotes;
    for (int k = 0; k < 200; ++k) {
        quotes += "Quote " + std::to_string(k) +
                  " is a sentence that goes on long enough to need a second line on the way\n"
                  "\t-- Author " +
                  std::to_string(k) + "\n%\n";
    }
    return quotes;
}

// Takes one collection through all three programs: quimbo-import makes it, quimbo-check counts it
// and quimbo shows a quote from it.
TEST_F(ImportRun, OutputPassesQuimboCheckAndQuimboShowsIt)
{
    write_file(path("long.txt"), long_quotes());
    // The collection goes to QUIMBO.TXT, so out holds only the report of quimbo-check, which runs
    // if the import succeeded. Its longest quote has 3 lines: two from the wrapped sentence and
    // one for the author.
    const RunResult made = import("quimbo-import --output QUIMBO.TXT long.txt && quimbo-check");
    EXPECT_EQ(made.status, 0);
    EXPECT_EQ(
        made.out,
        "QUIMBO.TXT: 200 quotes; 188 of the 188 drawable numbers show a closed quote; the longest quote has "
        "3 lines\nQUIMBO.TXT: no findings\n");
    // Numbers count from 0, so draw 114 shows the quote named "Quote 114". The tab before the
    // author must come out as eight blanks.
    const RunResult shown = run("quimbo >out 2>err", DRAWS_114);
    EXPECT_EQ(shown.out,
              BANNER + LINE +
                  "Quote 114 is a sentence that goes on long enough to need a second line on the\n" + LINE +
                  "way\n" + LINE + "        -- Author 114\n" + CLOSING);
    // Lines that were wrapped once must not be wrapped or altered again when the collection is
    // read back.
    const RunResult again = import("quimbo-import --from=collection QUIMBO.TXT");
    EXPECT_EQ(again.out, read_file(path("QUIMBO.TXT")));
}

TEST_F(ImportRun, MakesCheckCleanCollectionsOfDebiansQuoteFiles)
{
    const std::string debian = "/usr/share/games/fortunes/";
    // These files come from a system package, so the test is skipped where any of the three is
    // absent.
    if (shell("test -f " + debian + "fortunes -a -f " + debian + "literature -a -f " + debian + "riddles") !=
        0) {
        GTEST_SKIP() << "Debian's fortunes-min is not installed";
    }
    const RunResult made =
        import("quimbo-import --from=fortune --pick 188 --seed 1 --output QUIMBO.TXT " + debian +
               "fortunes " + debian + "literature " + debian + "riddles && quimbo-check >check");
    EXPECT_EQ(made.status, 0);
    // A warning names its file first, and these paths begin with a slash, so this text finds
    // warnings but not the summary or the line about ROT13.
    EXPECT_EQ(made.err.find("quimbo-import: /"), std::string::npos) << "no warning: " << made.err;
    // Demands that "no findings" is the second line of the report: its position must be one past
    // the first newline. If the text is missing, find gives npos and the check fails.
    EXPECT_EQ(read_file(path("check")).find("QUIMBO.TXT: no findings\n"),
              read_file(path("check")).find('\n') + 1)
        << read_file(path("check"));
    const RunResult again = import("quimbo-import --from=collection QUIMBO.TXT");
    EXPECT_EQ(again.out, read_file(path("QUIMBO.TXT")));
}

// Compares quimbo-import with a real terminal, which serves as the reference for tabs and
// backspaces. In the last source the first two backspaces do nothing at column 0, "ab" and the tab
// lead to "c" in column 8, and four backspaces from column 9 put Z in column 5: "ab   Z  c".
TEST_F(ImportRun, MadeLinesShowAsATerminalShowsTheirSource)
{
    // Lines as a terminal shows them, and the same lines made: tabs,
    // overstrikes, and characters of more than one byte among them.
    const std::vector<std::string> sources{
        "a\tb\tc",           "_\bX *__\b\bUN* fl'\bechettes", "caf\xC3\xA9\tx\t|",
        "abcdefgh\b\b\b\tY", "xy\b\b\xE2\x82\xAC|",           "\b\bab\tc\b\b\b\bZ",
    };
    std::string lines;
    std::string quotes;
    // Both files hold the same lines in the same order. In quotes.txt each is a quote of its own,
    // so the results can be matched line by line.
    for (const std::string& source : sources) {
        lines += source + "\n";
        quotes += source + "\n%\n";
    }
    write_file(path("lines.txt"), lines);
    write_file(path("quotes.txt"), quotes);
    const std::string screen = type_into_a_shell("cat lines.txt").text;
    const RunResult made = import("quimbo-import --from=fortune quotes.txt");
    std::string made_lines;
    std::istringstream collection(made.out);
    for (std::string line; std::getline(collection, line);) {
        // A line that begins with "*#* " opens a quote, except the closing "*#* end", which no
        // quote follows. getline splits at \n alone, so the \r is still on the line and is part of
        // the comparison.
        if (line.rfind("*#* ", 0) == 0 && line != "*#* end\r") {
            std::getline(collection, line);
            // Takes off the \r that ends each line of a collection, as the screen text has plain
            // newlines.
            made_lines += line.substr(0, line.size() - 1) + "\n";
        }
    }
    // The screen begins with the command line typed.
    EXPECT_EQ(screen.substr(screen.find('\n') + 1, made_lines.size()), made_lines);
    // Tabs and backspaces are worked out and not reported: the summary is all that the run may
    // print.
    EXPECT_EQ(made.err, summary(6, 6, "quimbo's draws 6 to 187 show nothing"));
}

}  // namespace
