// Runs the real quimbo-import in a temporary directory: its collections as
// bytes, its warnings, summaries and errors, the file it replaces, and what
// quimbo-check and quimbo make of its output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <numeric>
#include <optional>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "expected_output.h"
#include "import_expected.h"
#include "run_fixture.h"
#include "test_helpers.h"
#include "utf8.h"

namespace {

// Quote k names its number: "Quote k", one line each, in the fortune format.
std::string numbered_quotes(int count)
{
    // Each quote, the last one too, is closed by a "%" line, so a file made here is read as
    // fortune even without --from. A count of 2 gives "Quote 0\n%\nQuote 1\n%\n", and a count of 0
    // gives an empty string.
    std::string quotes;
    for (int k = 0; k < count; ++k) {
        quotes += "Quote " + std::to_string(k) + "\n%\n";
    }
    return quotes;
}

// The expected side of numbered_quotes: one quote of one line for each number, in the order given.
// It takes the numbers themselves, not a count, so that a pick such as 2, 6 and 7 can be written
// down, and so can a fill that repeats them.
Quotes numbered_lines(const std::vector<int>& numbers)
{
    // The result has its full size before the transform, which writes through begin() and cannot
    // make the vector grow.
    Quotes quotes(numbers.size());
    std::transform(numbers.begin(), numbers.end(), quotes.begin(),
                   [](int k) { return std::vector<std::string>{"Quote " + std::to_string(k)}; });
    return quotes;
}

// The line that says how a FILE whose format was told by its start was read,
// with --verbose.
std::string read_as(const std::string& name, const std::string& format)
{
    return "quimbo-import: " + name + ": read as --from=" + format + "\n";
}

// The summary line, after files, what the inputs were when a directory was
// given or a file skipped.
std::string summary(int read, int written, const std::string& draws, const std::string& files = "")
{
    return "quimbo-import: " + files + std::to_string(read) + " quote" + (read == 1 ? "" : "s") + " read, " +
           std::to_string(written) + " written; " + draws + "\n";
}

// The warning of a collection of more quotes than the draws, which the output
// (standard output, or the file of --output) is named by.
std::string undrawn(const std::string& output, int quotes)
{
    // Holds for counts above 188, which the callers check first. Numbers begin at 0, so 189 quotes
    // leave one undrawn, "quote 188 is", while 200 leave twelve, "quotes 188 to 199 are".
    const std::string which =
        quotes == 189 ? "quote 188 is" : "quotes 188 to " + std::to_string(quotes - 1) + " are";
    return "quimbo-import: " + output + ": " + which +
           " never drawn: quimbo draws quotes 0 to 187 (--pick 188 keeps a random 188)\n";
}

// What a draw of a collection of one quote leaves.
const std::string ONE_DRAWN = "quimbo's draws 1 to 187 show nothing";

// The encodings an unknown NAME is told of.
const std::string ENCODING_LIST =
    "utf-8, iso-8859-1, iso-8859-2, iso-8859-3, iso-8859-4, iso-8859-5, iso-8859-6, iso-8859-7, "
    "iso-8859-8, iso-8859-9, iso-8859-10, iso-8859-11, iso-8859-13, iso-8859-14, iso-8859-15, "
    "iso-8859-16, cp1252, cp437, koi8-r, koi8-u, cp850, cp866, cp1251, cp1250, mac-roman (try --help)\n";

// What q.txt makes, and the collection that a failed run must leave as it was.
const std::string Q_COLLECTION = collection_of(numbered_lines({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
// Valid as a collection, yet different from Q_COLLECTION in its bytes, so that a comparison tells
// a file left alone from one replaced. It ends with the byte 0x1A and has CR LF line ends; a
// failed run must keep these too.
const std::string OLD_COLLECTION = "*#*\r\nold quote\r\n*#*\r\n\x1A";

// A directory that holds q.txt, ten numbered quotes.
class ImportRun : public ProgramRun {
protected:
    void SetUp() override
    {
        ProgramRun::SetUp();
        // Written before the test's body runs, which is why the expected listings of the run's
        // directory name q.txt.
        write_file(path("q.txt"), numbered_quotes(10));
    }

    // The names in the run's directory, hidden ones too.
    std::string listing() const { return read_file(path("listing")); }

    // Runs command with its output in out and err, and lists the directory.
    RunResult import(const std::string& command) const
    {
        // The braces send the output of the whole command, "&&" chains included, to out and err.
        // They open no subshell, so a umask or ulimit in the command holds for the import after
        // it. The status is saved before ls overwrites it. The shell creates out, err and listing
        // before it lists, so all three are among the names, and -A shows a hidden temporary file
        // left behind. A command that uses exec must do so in parentheses, or the shell would be
        // replaced before the listing is made.
        return run("{ " + command + "; } >out 2>err; status=$?; LC_ALL=C ls -A >listing; exit $status");
    }
};

// A shell command that writes an index of one quote of 6 bytes to file:
// version 2, one quote, the longest and the shortest 6, the flags none or
// ROT13's 0x4, '%' and its pad, then its two offsets.
std::string one_quote_index(bool rotated, const std::string& file)
{
    // The first literal ends in a backslash, and the digit chosen after it completes the octal
    // escape of the flag's last byte. printf turns "%%" into one "%", and three zero bytes pad it
    // to four. Two offsets of four bytes follow, 0 and octal 10, which is 8. That makes 32 bytes:
    // 20 of numbers, 4 of delimiter and pad, 8 of offsets.
    return std::string("printf '\\0\\0\\0\\2\\0\\0\\0\\1\\0\\0\\0\\6\\0\\0\\0\\6\\0\\0\\0\\") +
           (rotated ? "4" : "0") + "%%\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\10' >" + file;
}

struct ImportCase {
    const char* name;
    // A case that needs no preparation says "true", since the test puts this after "&&" and the
    // shell needs a command there.
    std::string setup;      // a shell command that prepares the run's directory
    // Pasted into the command line without quotes, so the shell expands its globs and
    // substitutions. A redirection here lies inside the braces of import() and wins over theirs:
    // with ">d/out" the file out stays empty, and so such a case expects an empty output.
    const char* arguments;  // of quimbo-import, its redirections included
    // The cases expect 0 also of a run that warned or skipped files, and 2 of one that ended with
    // an error.
    int status;
    std::optional<std::string> out;  // none: what a run that failed midway wrote is not compared
    // Compared as a whole, so a case lists each line the run writes to its standard error, in
    // order.
    std::string err;
};

// GoogleTest finds this overload through the type's namespace and prints the name with a failed
// case. Without it, a struct with no output operator is printed as its raw bytes.
void PrintTo(const ImportCase& test_case, std::ostream* os) { *os << test_case.name; }

// ImportRun is already a GoogleTest fixture, so the parameter comes from WithParamInterface.
// TestWithParam would bring in testing::Test a second time.
class QuimboImportRun : public ImportRun, public testing::WithParamInterface<ImportCase> {};

TEST_P(QuimboImportRun, WritesAndEndsWithItsStatus)
{
    // The setup has a shell of its own, so a "cd" in it does not move the import, which starts in
    // the run's directory in any case. A setup that fails ends the test here, before a missing
    // file could look like a fault of the import.
    ASSERT_EQ(shell("cd '" + path("") + "' && " + GetParam().setup), 0);
    const RunResult result = import(std::string("quimbo-import ") + GetParam().arguments);
    EXPECT_EQ(result.status, GetParam().status);
    // A case without an expected output still has its status and messages compared.
    if (GetParam().out) {
        EXPECT_EQ(result.out, *GetParam().out);
    }
    EXPECT_EQ(result.err, GetParam().err);
}

// For two quotes written: they take draws 0 and 1, which leaves 2 to 187 with nothing to show.
const std::string TWO_DRAWN = "quimbo's draws 2 to 187 show nothing";

// Quotes of 1, 3 and 3 lines as shown (the empty lines that begin and end a
// quote are dropped, one inside it is shown), and one of 2: a line wrapped.
constexpr char MADE_LINES_SETUP[] =
    "printf 'One\\n%%\\nTwo\\n\\nlines\\n%%\\n\\nThree\\nmade\\nlines\\n\\n%%\\n%s %s\\n' "
    "$(head -c 60 /dev/zero | tr '\\0' x) $(head -c 60 /dev/zero | tr '\\0' x) >m.txt";

// Quotes of 21, 20 and 22 lines.
constexpr char LONG_QUOTES_SETUP[] = "{ seq 21; echo %; seq 20; echo %; seq 22; } >l.txt";

// The numbers of the quotes in the 188 slots of a fill of kept, in order.
std::vector<int> filled(const std::vector<int>& kept)
{
    // Slot s holds kept[s % size], so the quotes come round in turn. With 2, 6 and 7 kept, slots 0
    // to 3 are 2, 6, 7, 2. As 188 is 62 times 3 and 2 over, quotes 2 and 6 get 63 slots and quote
    // 7 gets 62. kept must not be empty, for the remainder by a size of zero is undefined, and
    // numbers beyond the first 188 would be left out.
    std::vector<int> slots(188);
    for (std::size_t slot = 0; slot < slots.size(); ++slot) {
        slots[slot] = kept[slot % kept.size()];
    }
    return slots;
}

// A directory laid out as Debian's quote files are: the quote file q and its
// index q.dat, as strfile writes it (version 2, 2 quotes of 2 bytes, no flag,
// '%' and its pad, 3 offsets); the rotated r and its index (flag 0x4); a link
// X.u8 to each; a link to nothing; and a subdirectory with a quote file.
constexpr char DEBIAN_LAYOUT[] =
    "mkdir fortunes fortunes/sub && cd fortunes && printf 'A\\n%%\\nB\\n' >q && "
    "printf '\\0\\0\\0\\2\\0\\0\\0\\2\\0\\0\\0\\2\\0\\0\\0\\2\\0\\0\\0\\0%%\\0\\0\\0"
    "\\0\\0\\0\\0\\0\\0\\0\\4\\0\\0\\0\\6' >q.dat && printf 'Uryyb\\n%%\\n' >r && "
    "printf '\\0\\0\\0\\2\\0\\0\\0\\1\\0\\0\\0\\6\\0\\0\\0\\6\\0\\0\\0\\4%%\\0\\0\\0"
    "\\0\\0\\0\\0\\0\\0\\0\\10' >r.dat && ln -s q q.u8 && ln -s r r.u8 && ln -s gone dangling && "
    "printf 'S\\n' >sub/s && cd ..";

// What the import says of a file it skips, and of the files it read and skipped.
std::string skipped(const std::string& name, const std::string& why)
{
    return "quimbo-import: " + name + ": skipped: " + why + "\n";
}

std::string files(int read, int skips)
{
    return std::to_string(read) + " file" + (read == 1 ? "" : "s") + " read, " + std::to_string(skips) +
           " skipped; ";
}

const std::string INDEX = "an index of strfile";
const std::string NONE_READ =
    "quimbo-import: standard output: no quote to write (none read): nothing written\n";
const std::string SEEN = "the same file as one read before";
// DEBIAN_LAYOUT ends with "cd ..", so these commands work in the run's directory again. They make
// an index whose name does not end in .dat and a quote file whose name does, the two ways in which
// a name can mislead.
const std::string INDEX_AND_NOTES =
    DEBIAN_LAYOUT + std::string(" && cp fortunes/r.dat index && printf 'C\\n' >notes.dat");

INSTANTIATE_TEST_SUITE_P(
    Cases, QuimboImportRun,
    testing::Values(
        ImportCase{"fortune_from_standard_input", "printf 'A\\n%%\\n\\tB  \\r\\n' >q.txt",
                   "--from=fortune <q.txt", 0, collection_of({{"A"}, {"        B"}}),
                   summary(2, 2, TWO_DRAWN)},
        ImportCase{"files_in_order_and_dash_for_standard_input",
                   "printf 'A\\n' >a.txt && cp a.txt c.txt && printf 'B\\n%%\\nC' >b.txt",
                   "--verbose b.txt - a.txt <c.txt", 0, collection_of({{"B"}, {"C"}, {"A"}, {"A"}}),
                   read_as("b.txt", "fortune") + read_as("-", "paragraphs") + read_as("a.txt", "paragraphs") +
                       summary(4, 4, "quimbo's draws 4 to 187 show nothing")},
        // Standard input is read once: a later "-" is empty, and no file that
        // another name could be the same as; a name that sorts before "-" is a file.
        ImportCase{"standard_input_named_again_is_empty", "printf 'A\\n' >a.txt && cp a.txt +a.txt",
                   "- - /dev/null +a.txt +a.txt <a.txt", 0, collection_of({{"A"}, {"A"}}),
                   skipped("+a.txt", SEEN) + summary(2, 2, TWO_DRAWN, files(4, 1))},
        ImportCase{"paragraphs", "printf 'A\\nB\\n\\n  \\n%%\\n' >p.txt", "--from=paragraphs p.txt", 0,
                   collection_of({{"A", "B"}, {"%"}}), summary(2, 2, TWO_DRAWN)},
        ImportCase{
            "collection_keeps_its_preamble",
            "printf 'Mine\\r\\n*#*\\r\\nA\\r\\n*#* 9\\r\\n\\r\\n*#*\\r\\nB\\r\\n*#*\\r\\n\\032' >c.txt",
            "--from collection c.txt", 0, collection_of({{"A"}, {"B"}}, "Mine\r\n"),
            summary(2, 2, TWO_DRAWN)},
        ImportCase{
            "warnings_name_file_and_line", "printf 'A\\001\\n%%\\n*#* x\\n  *#*\\n*#\\n' >w.txt",
            "--from=fortune w.txt", 0, collection_of({{"A"}, {" *#* x", "  *#*", "*#"}}),
            "quimbo-import: w.txt:1: control byte dropped\n"
            "quimbo-import: w.txt:3: line begins with \"*#*\": a blank put before it, so that it is no "
            "delimiter line\n"
            "quimbo-import: w.txt:4: blank before \"*#*\": this is no delimiter line\n"
            "quimbo-import: w.txt:5: \"*#\" alone is no delimiter line: a delimiter line begins with "
            "\"*#*\"\n" +
                summary(2, 2, TWO_DRAWN)},
        ImportCase{"warnings_of_a_sequence_and_a_stray_byte",
                   "printf 'A\\033[2J\\n%%\\n\\302\\001\\240\\n' >s.txt", "s.txt", 0,
                   collection_of({{"A"}, {"\xC2"}}),
                   "quimbo-import: s.txt:1: terminal control sequence dropped\n"
                   "quimbo-import: s.txt:3: control byte dropped\n"
                   "quimbo-import: s.txt:3: stray byte dropped: after the ones before it, it would read as a "
                   "character\n"
                   "quimbo-import: s.txt: 1 byte is not UTF-8, shown as replacement characters: "
                   "--encoding=NAME "
                   "reads a file of another encoding (latin1, cp1252, cp437, ...)\n" +
                       summary(2, 2, TWO_DRAWN)},
        ImportCase{"encoding_converted", "printf 'caf\\351\\n' >l.txt", "--encoding=latin1 l.txt", 0,
                   collection_of({{"caf\xC3\xA9"}}), summary(1, 1, "quimbo's draws 1 to 187 show nothing")},
        ImportCase{"encoding_unknown", "true", "--encoding=klingon q.txt", 2, "",
                   "quimbo-import: --encoding: \"klingon\" is not an encoding: " + ENCODING_LIST},
        ImportCase{
            "output_encoding_writes_each_character_as_the_nearest_it_has",
            "printf 'Gr\\303\\274\\303\\237e \\342\\200\\223 caf\\303\\251 "
            "\\344\\270\\255\\n%%\\n\\344\\270\\255\\344\\270\\255 a\\n' >u.txt",
            "--output-encoding=cp437 u.txt", 0,
            collection_of({{"Gr\x81\xE1"
                            "e - caf\x82 ?"}}),
            "quimbo-import: u.txt:1: 1 character that cp437 lacks changed to the nearest it has, the "
            "first on this line; 1 with no nearest written as '?', the first on line 1\n"
            "quimbo-import: u.txt:3: 1 quote left out: more than half of its characters but blanks "
            "would be '?' in cp437, beginning on this line\n"
            "quimbo-import: 2 quotes read, 1 left out as mostly '?' in cp437, 1 written; quimbo's draws "
            "1 to 187 show nothing\n"},
        ImportCase{"for_dos_leaves_colour_codes_out_and_lines_at_77",
                   "printf '\\033[31m%s\\033[m\\n' \"$(head -c 78 /dev/zero | tr '\\0' x)\" >d.txt",
                   "--for-dos d.txt", 0, collection_of({{run_of(77), "x"}}), summary(1, 1, ONE_DRAWN)},
        ImportCase{"for_dos_in_the_dos_code_page_named",
                   "printf '\\320\\226\\320\\260\\320\\261\\320\\260 \\342\\200\\224\\n' >r.txt",
                   "--for-dos --output-encoding=ibm866 r.txt", 0, collection_of({{"\x86\xA0\xA1\xA0 -"}}),
                   "quimbo-import: r.txt:1: 1 character that cp866 lacks changed to the nearest it has, the "
                   "first on this line\n" +
                       summary(1, 1, ONE_DRAWN)},
        ImportCase{"for_dos_of_an_encoding_of_no_dos_screen", "true",
                   "--for-dos --output-encoding=latin1 q.txt", 2, "",
                   "quimbo-import: --for-dos: is for a DOS code page (cp437, cp850, cp866), not iso-8859-1 "
                   "(try --help)\n"},
        ImportCase{"output_encoding_unknown", "true", "--output-encoding=klingon q.txt", 2, "",
                   "quimbo-import: --output-encoding: \"klingon\" is not an encoding: " + ENCODING_LIST},
        ImportCase{"output_encoding_utf8_writes_as_ever", "true", "--output-encoding=UTF-8 q.txt", 0,
                   Q_COLLECTION, summary(10, 10, "quimbo's draws 10 to 187 show nothing")},
        ImportCase{
            "bytes_not_utf8_written_as_question_marks", "printf 'caf\\351\\n' >l.txt", "--for-dos l.txt", 0,
            collection_of({{"caf?"}}),
            "quimbo-import: l.txt: 1 byte is not UTF-8, written as '?': --encoding=NAME reads a file of "
            "another encoding (latin1, cp1252, cp437, ...)\n" +
                summary(1, 1, ONE_DRAWN)},
        ImportCase{"no_quote_to_write_of_quotes_mostly_question_marks", "printf '\\344\\270\\255\\n' >z.txt",
                   "--for-dos z.txt", 2, "",
                   "quimbo-import: z.txt:1: 1 quote left out: more than half of its characters but blanks "
                   "would be '?' in cp437, beginning on this line\n"
                   "quimbo-import: standard output: no quote to write (the 1 read would be mostly '?' in "
                   "cp437): nothing written\n"},
        ImportCase{
            "no_quote_to_write_of_quotes_mostly_question_marks_and_long",
            "printf '\\344\\270\\255\\n%%\\n\\344\\270\\255\\n%%\\nA\\nB\\n' >z.txt",
            "--for-dos --max-lines 1 z.txt", 2, "",
            "quimbo-import: z.txt:1: 2 quotes left out: more than half of each one's characters but "
            "blanks would be '?' in cp437, the first beginning on this line\n"
            "quimbo-import: standard output: no quote to write (of the 3 read, 2 would be mostly '?' in "
            "cp437 and the rest has more than 1 line, --max-lines): nothing written\n"},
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
        // With no quote to write, nothing is written: there is no collection.
        ImportCase{"empty_input", "true", "</dev/null", 2, "", NONE_READ},
        ImportCase{"a_collection_told_by_its_delimiter_lines",
                   "printf 'Mine\\r\\n*#*\\r\\nA\\r\\n*#* end\\r\\n\\032' >c.txt", "--verbose c.txt", 0,
                   collection_of({{"A"}}, "Mine\r\n"),
                   read_as("c.txt", "collection") + summary(1, 1, "quimbo's draws 1 to 187 show nothing")},
        ImportCase{"a_fortune_file_told_by_its_last_line", "printf 'A\\n%%' >f.txt", "--verbose f.txt", 0,
                   collection_of({{"A"}}),
                   read_as("f.txt", "fortune") + summary(1, 1, "quimbo's draws 1 to 187 show nothing")},
        ImportCase{"formats_told_file_by_file",
                   "printf 'P\\n*#*\\nA\\n' >c.txt && printf 'B\\n\\nC\\n' >p.txt", "--verbose p.txt c.txt",
                   0, collection_of({{"B"}, {"C"}, {"A"}}),
                   read_as("p.txt", "paragraphs") + read_as("c.txt", "collection") +
                       "quimbo-import: c.txt:1: preamble dropped: only the first file's preamble is kept\n" +
                       summary(3, 3, "quimbo's draws 3 to 187 show nothing")},
        ImportCase{"pick_with_a_seed", "true", "--pick 3 --seed 1 - <q.txt", 0,
                   collection_of(numbered_lines({2, 6, 7})),
                   summary(10, 3, "quimbo's draws 3 to 187 show nothing")},
        ImportCase{"pick_of_another_seed", "true", "--seed=2 --pick=3 q.txt", 0,
                   collection_of(numbered_lines({0, 7, 9})),
                   summary(10, 3, "quimbo's draws 3 to 187 show nothing")},
        ImportCase{"pick_of_more_than_there_are", "true", "--pick 19 --seed 0 q.txt", 0, Q_COLLECTION,
                   summary(10, 10, "quimbo's draws 10 to 187 show nothing")},
        ImportCase{
            "max_lines_keeps_the_quotes_that_fit", MADE_LINES_SETUP, "--from=fortune --max-lines 2 m.txt", 0,
            collection_of({{"One"}, {run_of(60), run_of(60)}}),
            "quimbo-import: 4 quotes read, 2 of more than 2 lines left out, 2 written; " + TWO_DRAWN + "\n"},
        ImportCase{
            "max_lines_of_one", MADE_LINES_SETUP, "--from=fortune --max-lines=1 m.txt", 0,
            collection_of({{"One"}}),
            "quimbo-import: 4 quotes read, 3 of more than 1 line left out, 1 written; quimbo's draws 1 to "
            "187 show nothing\n"},
        ImportCase{
            "max_lines_that_every_quote_fits_in_two_files",
            MADE_LINES_SETUP + std::string(" && cp m.txt n.txt"),
            "--from=fortune --max-lines 3 - m.txt <n.txt", 0,
            collection_of({{"One"},
                           {"Two", "", "lines"},
                           {"Three", "made", "lines"},
                           {run_of(60), run_of(60)},
                           {"One"},
                           {"Two", "", "lines"},
                           {"Three", "made", "lines"},
                           {run_of(60), run_of(60)}}),
            "quimbo-import: 8 quotes read, 0 of more than 3 lines left out, 8 written; quimbo's draws 8 to "
            "187 show nothing\n"},
        ImportCase{
            "max_lines_before_the_pick", MADE_LINES_SETUP,
            "--from=fortune --pick 1 --seed 3 --max-lines 1 m.txt", 0, collection_of({{"One"}}),
            "quimbo-import: 4 quotes read, 3 of more than 1 line left out, 1 written; quimbo's draws 1 to "
            "187 show nothing\n"},
        // quimbo's banner, the quote, the closing empty row and a prompt fill
        // a screen of 25 rows with a quote of 20 lines.
        ImportCase{
            "quotes_too_long_for_a_screen", LONG_QUOTES_SETUP, "--from=fortune l.txt", 0, std::nullopt,
            "quimbo-import: standard output: 2 quotes have more than 20 lines (quote 0 first, the longest "
            "22): with the banner and a prompt, no quote of more than 20 fits a screen of 25 rows "
            "(--max-lines 20 leaves them out)\n" +
                summary(3, 3, "quimbo's draws 3 to 187 show nothing")},
        ImportCase{
            "quote_too_long_for_a_screen_in_every_slot", LONG_QUOTES_SETUP,
            "--from=fortune --pick 1 --seed 1 --fill --output QUIMBO.TXT l.txt", 0, "",
            "quimbo-import: QUIMBO.TXT: quote 0 has 21 lines: with the banner and a prompt, no quote of more "
            "than 20 fits a screen of 25 rows (--max-lines 20 leaves it out)\n"
            "quimbo-import: 3 quotes read, 188 written (1 kept, each in 188 slots); every draw of quimbo "
            "shows a quote\n"},
        ImportCase{
            "quotes_that_fit_a_screen", LONG_QUOTES_SETUP, "--from=fortune --max-lines 20 l.txt", 0,
            std::nullopt,
            "quimbo-import: 3 quotes read, 2 of more than 20 lines left out, 1 written; quimbo's draws 1 to "
            "187 show nothing\n"},
        ImportCase{
            "fill_after_a_pick", "true", "--from=fortune --pick 3 --seed 1 --fill q.txt", 0,
            collection_of(numbered_lines(filled({2, 6, 7}))),
            "quimbo-import: 10 quotes read, 188 written (3 kept, each in 62 or 63 slots); every draw of "
            "quimbo shows a quote\n"},
        ImportCase{
            "fill_after_max_lines", MADE_LINES_SETUP, "--from=fortune --fill --max-lines 1 m.txt", 0,
            collection_of(Quotes(188, {"One"})),
            "quimbo-import: 4 quotes read, 3 of more than 1 line left out, 188 written (1 kept, each in 188 "
            "slots); every draw of quimbo shows a quote\n"},
        ImportCase{"fill_of_no_quote", "true", "--fill </dev/null", 2, "", NONE_READ},
        ImportCase{"max_lines_that_no_quote_fits", "printf 'A\\nB\\n%%\\nC\\nD\\n' >t.txt",
                   "--from=fortune --fill --max-lines 1 t.txt", 2, "",
                   "quimbo-import: standard output: no quote to write (all 2 read have more than 1 line, "
                   "--max-lines): nothing written\n"},
        ImportCase{"max_lines_of_none", "true", "--max-lines 0 q.txt", 2, "",
                   "quimbo-import: --max-lines: \"0\" is not a number of lines of at least 1 (try --help)\n"},
        ImportCase{"missing_input", "true", "q.txt nothing.txt", 2, std::nullopt,
                   "quimbo-import: nothing.txt: No such file or directory\n"},
        ImportCase{"empty_directory", "mkdir folder", "folder", 2, "", NONE_READ},
        ImportCase{"directory_as_debian_lays_it_out", DEBIAN_LAYOUT, "--verbose fortunes", 0,
                   collection_of({{"A"}, {"B"}, {"Hello"}}),
                   skipped("fortunes/dangling", "a symbolic link to nothing") +
                       read_as("fortunes/q", "fortune") + skipped("fortunes/q.dat", INDEX) +
                       skipped("fortunes/q.u8", SEEN) + read_as("fortunes/r", "fortune") +
                       skipped("fortunes/r.dat", INDEX) + skipped("fortunes/r.u8", SEEN) +
                       skipped("fortunes/sub", "a directory in a directory is read only when named") +
                       summary(3, 3, "quimbo's draws 3 to 187 show nothing", files(2, 6)) +
                       "quimbo-import: decoded from ROT13: fortunes/r\n"},
        // Quiet, a run writes its warnings alone: no note of a file skipped,
        // nor of the seed, nor the summary.
        ImportCase{"quiet_run_writes_its_warnings_alone",
                   DEBIAN_LAYOUT + std::string(" && printf 'A\\001\\n' >w.txt"),
                   "--quiet --pick 2 fortunes w.txt", 0, std::nullopt,
                   "quimbo-import: w.txt:1: control byte dropped\n"},
        ImportCase{"quiet_and_verbose_at_once", "true", "--verbose --quiet q.txt", 2, "",
                   "quimbo-import: --quiet: not with --verbose (try --help)\n"},
        ImportCase{"directory_named_with_its_separator", DEBIAN_LAYOUT, "--from=fortune fortunes/sub/", 0,
                   collection_of({{"S"}}),
                   summary(1, 1, "quimbo's draws 1 to 187 show nothing", files(1, 0))},
        ImportCase{"u8_names_take_the_index_of_their_file", DEBIAN_LAYOUT, "fortunes/*.u8", 0,
                   collection_of({{"A"}, {"B"}, {"Hello"}}),
                   summary(3, 3, "quimbo's draws 3 to 187 show nothing") +
                       "quimbo-import: decoded from ROT13: fortunes/r.u8\n"},
        ImportCase{
            "index_known_by_its_bytes_not_its_name", INDEX_AND_NOTES, "index notes.dat", 0,
            collection_of({{"C"}}),
            skipped("index", INDEX) + summary(1, 1, "quimbo's draws 1 to 187 show nothing", files(1, 1))},
        ImportCase{"same_file_named_twice", "ln q.txt again.txt", "--from=fortune q.txt again.txt q.txt", 0,
                   Q_COLLECTION,
                   skipped("again.txt", SEEN) + skipped("q.txt", SEEN) +
                       summary(10, 10, "quimbo's draws 10 to 187 show nothing", files(1, 2))},
        // Standard input is a file like any other: read once, by any name; a
        // later "-" is empty.
        ImportCase{"standard_input_that_is_a_later_name", "printf 'A\\n%%\\nB\\n' >ab.txt",
                   "--from=fortune - ab.txt <ab.txt", 0, collection_of({{"A"}, {"B"}}),
                   skipped("ab.txt", SEEN) + summary(2, 2, TWO_DRAWN, files(1, 1))},
        ImportCase{"standard_input_that_is_an_earlier_name", "printf 'A\\n%%\\nB\\n' >ab.txt",
                   "--from=fortune ab.txt - - <ab.txt", 0, collection_of({{"A"}, {"B"}}),
                   skipped("-", SEEN) + summary(2, 2, TWO_DRAWN, files(2, 1))},
        // What no regular file can be is skipped in a directory, as a link to
        // nothing is; named, its open says why.
        ImportCase{"links_that_lead_nowhere_in_a_directory",
                   "mkdir d && printf 'A\\n' >d/a && ln -s loop d/loop && ln -s a/x d/through",
                   "--from=fortune d", 0, collection_of({{"A"}}),
                   skipped("d/loop", "a loop of symbolic links") +
                       skipped("d/through", "a symbolic link through a file") +
                       summary(1, 1, "quimbo's draws 1 to 187 show nothing", files(1, 2))},
        ImportCase{"loop_of_links_named", "ln -s loop loop", "--from=fortune q.txt loop", 2, std::nullopt,
                   "quimbo-import: loop: Too many levels of symbolic links\n"},
        ImportCase{"link_through_a_file_named", "ln -s q.txt/x through", "--from=fortune through", 2, "",
                   "quimbo-import: through: Not a directory\n"},
        ImportCase{"link_to_nothing_named", "ln -s gone link", "--from=fortune link q.txt", 0, Q_COLLECTION,
                   skipped("link", "a symbolic link to nothing") +
                       summary(10, 10, "quimbo's draws 10 to 187 show nothing", files(1, 1))},
        ImportCase{"pipe_in_a_directory_never_opened", "mkdir d && mkfifo d/pipe && printf 'A\\n' >d/a",
                   "--from=fortune d", 0, collection_of({{"A"}}),
                   skipped("d/pipe", "not a regular file") +
                       summary(1, 1, "quimbo's draws 1 to 187 show nothing", files(1, 1))},
        ImportCase{"output_in_the_directory_read", "mkdir d && printf 'A\\n' >d/a", "--from=fortune d >d/out",
                   0, "",
                   skipped("d/out", "the output of this run") +
                       summary(1, 1, "quimbo's draws 1 to 187 show nothing", files(1, 1))},
        // The link is replaced, and the file it leads to, which is no output, read.
        ImportCase{"output_that_links_to_a_file_in_the_directory_read",
                   "mkdir d && printf 'A\\n' >d/a && ln -s a d/QUIMBO.TXT",
                   "--from=fortune --output d/QUIMBO.TXT d", 0, "",
                   skipped("d/a", SEEN) + summary(1, 1, "quimbo's draws 1 to 187 show nothing", files(1, 1))},
        ImportCase{"temporary_output_file_in_the_directory_read", "mkdir d && printf 'A\\n' >d/a",
                   "--from=fortune --output d/QUIMBO.TXT d", 0, "",
                   summary(1, 1, "quimbo's draws 1 to 187 show nothing", files(1, 0))},
        ImportCase{"read_failure", "true", "/proc/self/mem", 2, std::nullopt,
                   "quimbo-import: /proc/self/mem: Input/output error\n"},
        ImportCase{
            "unknown_format", "true", "--from=ballads", 2, "",
            "quimbo-import: --from: \"ballads\" is not a format: fortune, paragraphs or collection (try "
            "--help)\n"},
        ImportCase{"pick_of_none", "true", "--pick 0 q.txt", 2, "",
                   "quimbo-import: --pick: \"0\" is not a number of quotes of at least 1 (try --help)\n"},
        ImportCase{
            "pick_of_more_than_any_number", "true", "--pick 99999999999999999999 q.txt", 2, "",
            "quimbo-import: --pick: \"99999999999999999999\" is too large: a number of quotes is at most "
            "18446744073709551615 (try --help)\n"},
        ImportCase{"seed_not_a_number", "true", "--pick 1 --seed 0x10 q.txt", 2, "",
                   "quimbo-import: --seed: \"0x10\" is not a number from 0 to 18446744073709551615 (try "
                   "--help)\n"},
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
                   summary(2, 2, TWO_DRAWN) + "quimbo-import: decoded from ROT13: r.txt\n"},
        ImportCase{"index_that_marks_no_rotation_wins_over_rot13",
                   "printf 'Uryyb\\n' >r.txt && " + one_quote_index(false, "r.txt.dat"),
                   "--from=fortune --rot13 r.txt", 0, collection_of({{"Uryyb"}}),
                   summary(1, 1, "quimbo's draws 1 to 187 show nothing")},
        ImportCase{"rot13_decodes_files_without_an_index", "printf 'Uryyb\\n' >n.txt && cp n.txt o.txt",
                   "--from=fortune --rot13 n.txt - <o.txt", 0, collection_of({{"Hello"}, {"Hello"}}),
                   summary(2, 2, TWO_DRAWN) + "quimbo-import: decoded from ROT13: n.txt, -\n"},
        ImportCase{"rot13_decodes_a_collection",
                   "printf 'Cer\\r\\n*#* 0\\r\\n\\003\\064Uryyb\\r\\n*#* raq\\r\\n\\032' >c.txt",
                   "--rot13 c.txt", 0, collection_of({{"\x03\x34Hello"}}, "Pre\r\n"),
                   summary(1, 1, "quimbo's draws 1 to 187 show nothing") +
                       "quimbo-import: decoded from ROT13: c.txt\n"},
        // Standard input has no index: a file named "-.dat" is none of its own.
        ImportCase{"standard_input_has_no_index",
                   "printf 'Uryyb\\n' >r.txt && " + one_quote_index(true, "-.dat"), "--from=fortune - <r.txt",
                   0, collection_of({{"Uryyb"}}), summary(1, 1, "quimbo's draws 1 to 187 show nothing")},
        ImportCase{"odd_index_ignored_with_a_warning",
                   "printf 'Uryyb\\n' >r.txt && printf '\\0\\0\\0\\2' >r.txt.dat", "--from=fortune r.txt", 0,
                   collection_of({{"Uryyb"}}),
                   "quimbo-import: r.txt.dat: index ignored: too short for its header and offsets\n" +
                       summary(1, 1, "quimbo's draws 1 to 187 show nothing")},
        ImportCase{"index_that_is_a_directory_ignored_with_a_warning",
                   "printf 'Uryyb\\n' >r.txt && mkdir r.txt.dat", "--from=fortune --rot13 r.txt", 0,
                   collection_of({{"Hello"}}),
                   "quimbo-import: r.txt.dat: index ignored: not a regular file\n" +
                       summary(1, 1, "quimbo's draws 1 to 187 show nothing") +
                       "quimbo-import: decoded from ROT13: r.txt\n"},
        ImportCase{"a_name_that_holds_control_bytes", "printf 'A\\001\\n' >\"$(printf 'x\\033]0;T\\a')\"",
                   "--from=fortune \"$(printf 'x\\033]0;T\\a')\"", 0, collection_of({{"A"}}),
                   "quimbo-import: 'x'$'\\033'']0;T'$'\\a':1: control byte dropped\n" +
                       summary(1, 1, "quimbo's draws 1 to 187 show nothing")}),
    CaseName{});

// An index that is a FIFO no one writes to is ignored, and the run goes on:
// it neither waits to open it nor to read it. Should the run wait, the
// script opens the FIFO's other side itself, so that the test ends.
TEST_F(ImportRun, IndexThatIsAFifoIsIgnoredWithoutAWait)
{
    // The import runs in the background and leaves its exit status in a file. "test -s" asks for a
    // file that has bytes, because the shell creates status before echo fills it. In the branch
    // that rescues a run which waits, opening the FIFO for reading and writing lets a blocked open
    // return, and closing it again gives a blocked reader its end of file. The last wait then
    // collects the import either way.
    const RunResult result =
        run("printf 'Uryyb\\n' >r.txt && mkfifo r.txt.dat && "
            "{ (quimbo-import --from=fortune --rot13 r.txt >out 2>err; echo $? >status) & }; "
            "wait_until test -s status || { echo waited >waited; exec 3<>r.txt.dat; exec 3>&-; }; wait");
    // The script writes this file in its rescue branch alone, so text in it means that the import
    // did wait.
    EXPECT_EQ(read_file(path("waited")), "");
    EXPECT_EQ(read_file(path("status")), "0\n");
    // With its index ignored, the file is decoded because of --rot13, as a file without an index
    // would be: "Uryyb" becomes "Hello".
    EXPECT_EQ(result.out, collection_of({{"Hello"}}));
    EXPECT_EQ(result.err, "quimbo-import: r.txt.dat: index ignored: not a regular file\n" +
                              summary(1, 1, "quimbo's draws 1 to 187 show nothing") +
                              "quimbo-import: decoded from ROT13: r.txt\n");
}

TEST_F(ImportRun, GlobOfADirectoryGivesItsQuotesAndThoseOfTheDirectoryInIt)
{
    ASSERT_EQ(shell("cd '" + path("") + "' && " + DEBIAN_LAYOUT), 0);
    const RunResult glob = import("LC_ALL=C; quimbo-import fortunes/*");
    EXPECT_EQ(glob.status, 0);
    EXPECT_EQ(glob.out, collection_of({{"A"}, {"B"}, {"Hello"}, {"S"}}));
    const RunResult named = import("quimbo-import fortunes fortunes/sub");
    EXPECT_EQ(named.out, glob.out);
    EXPECT_EQ(glob.err.substr(glob.err.rfind("quimbo-import: 3 files")),
              summary(4, 4, "quimbo's draws 4 to 187 show nothing", files(3, 5)) +
                  "quimbo-import: decoded from ROT13: fortunes/r\n");
}

class FilledCollection : public ImportRun, public testing::WithParamInterface<int> {};

// Fills collections of sizes on both sides of the 188 draws and compares the file made, the
// messages, and up to 188 quotes the verdict of quimbo-check. The check runs after "&&", so the
// output and status seen here are its own once the import has succeeded.
TEST_P(FilledCollection, ShowsAQuoteAtEveryDrawThatQuimboCheckPasses)
{
    const int count = GetParam();
    write_file(path("n.txt"), numbered_quotes(count));
    const RunResult made =
        import("quimbo-import --fill --from=fortune --output QUIMBO.TXT n.txt && quimbo-check");
    std::vector<int> kept(static_cast<std::size_t>(count));
    std::iota(kept.begin(), kept.end(), 0);
    // A fill adds slots up to 188 and takes no quote away: 20 quotes make 188 written, and 189
    // stay 189.
    const int written = std::max(count, 188);
    EXPECT_EQ(read_file(path("QUIMBO.TXT")),
              collection_of(numbered_lines(count < 188 ? filled(kept) : kept)));
    // The slots for each quote are 188 divided by the count. For 20 that is 9 with 8 over, so the
    // first 8 quotes have 10 slots and the others 9. For 187 the first quote has 2 slots and the
    // others 1. With 188 or more no quote is repeated, and the summary has no such note.
    const std::string slots = count == 1     ? " (1 kept, each in 188 slots)"
                              : count == 20  ? " (20 kept, each in 9 or 10 slots)"
                              : count == 187 ? " (187 kept, each in 1 or 2 slots)"
                                             : "";
    EXPECT_EQ(made.err, (count > 188 ? undrawn("QUIMBO.TXT", count) : "") +
                            "quimbo-import: " + std::to_string(count) + " quote" + (count == 1 ? "" : "s") +
                            " read, " + std::to_string(written) + " written" + slots +
                            "; every draw of quimbo shows a quote\n");
    // With 189 quotes the last is never drawn, so the verdict of quimbo-check is not compared for
    // that count.
    if (count <= 188) {
        EXPECT_EQ(made.status, 0);
        // The first line of quimbo-check holds its counts and is cut off; what follows must be the
        // line without findings and nothing else. If the output had no line end, find would give
        // npos, and adding 1 makes that 0, so the whole output would be compared and fail.
        EXPECT_EQ(made.out.substr(made.out.find('\n') + 1), "QUIMBO.TXT: no findings\n") << made.out;
    }
}

// 189 quotes leave none to fill: they are written as they came.
INSTANTIATE_TEST_SUITE_P(Counts, FilledCollection, testing::Values(1, 20, 187, 188, 189));

struct MemoryCase {
    const char* name;
    const char* command;  // whose last process reads without end
};

void PrintTo(const MemoryCase& test_case, std::ostream* os) { *os << test_case.name; }

class EndlessImport : public ImportRun, public testing::WithParamInterface<MemoryCase> {};

// Runs an import whose input does not end and looks at its peak memory twice. A peak does not
// fall, so the difference is what the import came to need between the two looks. An import that
// held on to what it reads would grow with its input and pass the bound.
TEST_P(EndlessImport, KeepsItsMemory)
{
    const PeakMemory peaks = peak_memory(GetParam().command);
    // A value of 0 stands for an import that was no longer there to measure. Without these two
    // checks, a run that ended early could pass with a difference of nothing.
    ASSERT_GT(peaks.early_kib, 0) << "the import ended by itself";
    ASSERT_GT(peaks.late_kib, 0) << "the import ended or stopped reading";
    // The bound of 256 KiB is on growth, not on size, so it does not depend on how much the
    // program and its libraries take at the start.
    EXPECT_LE(peaks.late_kib - peaks.early_kib, 256)
        << "peak resident set grew from " << peaks.early_kib << " KiB";
}

// In the first case the text has no "%" line, so it is one quote that keeps growing, and after
// more than 5 lines it can no longer fit. In the second, yes repeats a line of text and a "%"
// line, so each repeat is a complete quote; past 188 of them there is no slot left to fill, and
// none needs to be kept for repeating.
INSTANTIATE_TEST_SUITE_P(
    Cases, EndlessImport,
    testing::Values(
        // One quote that never ends, held no longer than it may fit.
        MemoryCase{"max_lines",
                   "yes 'a line of a quote that never ends' | quimbo-import --max-lines 5 >out 2>err"},
        // Quotes without end: 188 held, then written as they come.
        MemoryCase{"fill",
                   "yes \"$(printf 'a quote of one line\\n%%')\" | quimbo-import --fill >/dev/null 2>err"}),
    CaseName{});

TEST_F(ImportRun, SummarySaysWhatTheDrawsMakeOfTheQuotes)
{
    // The counts at which the wording changes: several empty draws, exactly one, none, and none
    // with a quote too many. With 187 quotes the draws 0 to 186 show one, so the message speaks of
    // "draw 187" in the singular.
    const std::map<int, std::string> draws{
        {1, "quimbo's draws 1 to 187 show nothing"},
        {187, "quimbo's draw 187 shows nothing"},
        {188, "every draw of quimbo shows a quote"},
        {189, "every draw of quimbo shows a quote"},
    };
    for (const auto& [count, what] : draws) {
        write_file(path("n.txt"), numbered_quotes(count));
        const RunResult result = import("quimbo-import --from=fortune n.txt");
        EXPECT_EQ(result.status, 0);
        // The warning about undrawn quotes comes before the summary and names standard output,
        // since the run has no --output.
        EXPECT_EQ(result.err,
                  (count > 188 ? undrawn("standard output", count) : "") + summary(count, count, what));
    }
}

// A pick without --seed chooses a seed and prints it. The test reads that seed from the message,
// hands it back with --seed, and expects the same quotes.
TEST_F(ImportRun, PrintsTheSeedOfThePickThatRepeatsIt)
{
    const RunResult first = import("quimbo-import --pick 4 q.txt");
    unsigned long long seed = 0;
    unsigned long long again = 0;
    // sscanf returns how many numbers it stored, so 2 means that the message has both places of
    // the seed. The whole message is shown if they could not be read.
    ASSERT_EQ(
        std::sscanf(first.err.c_str(), "quimbo-import: seed %llu: --seed %llu picks the same quotes again\n",
                    &seed, &again),
        2)
        << first.err;
    EXPECT_EQ(seed, again);
    const RunResult seeded = import("quimbo-import --pick 4 --seed " + std::to_string(seed) + " q.txt");
    EXPECT_EQ(seeded.out, first.out);
    // Past its first line, the one with the seed, the first run says just what the seeded run
    // says. This also holds the seeded run to printing no line about its seed.
    EXPECT_EQ(first.err.substr(first.err.find('\n') + 1), seeded.err);
    // The seed comes from the clock, which libfaketime holds still: a run at
    // another second draws another.
    EXPECT_NE(run("quimbo-import --pick 4 q.txt >out 2>err", DRAWS_0).err, first.err);
}

TEST_F(ImportRun, ReplacesTheOutputFileWithTheWholeCollection)
{
    write_file(path("QUIMBO.TXT"), "old\r\n");
    // Bits beyond those of a new file are kept too.
    ASSERT_EQ(shell("chmod 750 '" + path("QUIMBO.TXT") + "'"), 0);
    // stat runs only if the import succeeded, and writes the mode to a file because out must stay
    // empty to show that --output sends nothing to standard output.
    const RunResult result =
        import("quimbo-import --from=fortune --output QUIMBO.TXT q.txt && stat -c %a QUIMBO.TXT >mode");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, summary(10, 10, "quimbo's draws 10 to 187 show nothing"));
    EXPECT_EQ(read_file(path("QUIMBO.TXT")), Q_COLLECTION);
    EXPECT_EQ(read_file(path("mode")), "750\n");
    // The exact listing shows that no temporary file is left beside the new one; mode is there
    // because the command itself made it.
    EXPECT_EQ(listing(), "QUIMBO.TXT\nerr\nlisting\nmode\nout\nq.txt\n");
}

TEST_F(ImportRun, MakesANewOutputFileAsTheUmaskSays)
{
    // The umask is set in the shell that starts the import, which inherits it. A new file asks for
    // 666, and 027 takes away the write bit of the group and all bits of the others, which leaves
    // 640.
    const RunResult result =
        import("umask 027; quimbo-import --output=new.txt q.txt && stat -c %a new.txt >mode");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(read_file(path("new.txt")), Q_COLLECTION);
    EXPECT_EQ(read_file(path("mode")), "640\n");
}

struct ModeCase {
    const char* name;
    // Joined to the import by ";" in one shell, so the umask of the last case still holds when the
    // import runs.
    const char* setup;  // gives QUIMBO.TXT its mode, or none
    const char* mode;   // of the replaced file, as stat -c %a writes it
};

void PrintTo(const ModeCase& test_case, std::ostream* os) { *os << test_case.name; }

class OutputFileMode : public ImportRun, public testing::WithParamInterface<ModeCase> {};

// The collection reaches its name by way of a temporary file, which has a mode of its own, so the
// mode of the old file has to be carried over to it. Each case gives the old file a mode, or
// removes the file, and reads the mode after the run.
TEST_P(OutputFileMode, IsTheOneTheFileHad)
{
    write_file(path("QUIMBO.TXT"), OLD_COLLECTION);
    const RunResult result =
        import(std::string(GetParam().setup) +
               "; quimbo-import --output QUIMBO.TXT q.txt && stat -c %a QUIMBO.TXT >mode");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(read_file(path("QUIMBO.TXT")), Q_COLLECTION);
    EXPECT_EQ(read_file(path("mode")), std::string(GetParam().mode) + "\n");
}

// The first of four digits holds the special bits: 4 for set-user-ID, 2 for set-group-ID, 1 for
// sticky, and 7 for all three. The last case has no file to take a mode from, so 666 under a umask
// of 002 gives 664.
INSTANTIATE_TEST_SUITE_P(Cases, OutputFileMode,
                         testing::Values(ModeCase{"permissions", "chmod 604 QUIMBO.TXT", "604"},
                                         ModeCase{"set_user_id", "chmod 4755 QUIMBO.TXT", "4755"},
                                         ModeCase{"set_group_id", "chmod 2750 QUIMBO.TXT", "2750"},
                                         ModeCase{"sticky", "chmod 1644 QUIMBO.TXT", "1644"},
                                         ModeCase{"all_three", "chmod 7701 QUIMBO.TXT", "7701"},
                                         ModeCase{"a_new_file_under_the_umask", "rm QUIMBO.TXT; umask 002",
                                                  "664"}),
                         CaseName{});

TEST_F(ImportRun, ReadsMoreFilesThanItMayHoldOpenAtOnce)
{
    // Twenty files: the same file named twice is read once.
    ASSERT_EQ(shell("cd '" + path("") + "' && for i in $(seq 20); do cp q.txt q$i.txt; done"), 0);
    const RunResult result = import("ulimit -n 10; quimbo-import --from=fortune q?.txt q??.txt");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err,
              undrawn("standard output", 200) + summary(200, 200, "every draw of quimbo shows a quote"));
}

// A collection made of a directory, in it: run again, the run skips it there
// and makes the same collection, not one of its quotes twice.
TEST_F(ImportRun, ReadsNotTheCollectionItReplacesInTheDirectoryRead)
{
    ASSERT_EQ(shell("cd '" + path("") + "' && mkdir d && cp q.txt d/"), 0);
    ASSERT_EQ(import("quimbo-import --output d/QUIMBO.TXT d").status, 0);
    const RunResult again = import("quimbo-import --output d/QUIMBO.TXT d");
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(read_file(path("d/QUIMBO.TXT")), Q_COLLECTION);
    EXPECT_EQ(again.err, skipped("d/QUIMBO.TXT", "the output of this run") +
                             summary(10, 10, "quimbo's draws 10 to 187 show nothing", files(1, 1)));
}

// A run holds open the directory and the temporary file of --output and one
// input, and no more: not the file it replaces, which it looks at to know it
// in a directory. The limit leaves it three descriptors beside those it is
// given open, wherever they stand. The clock of the runs is left out: its
// library holds descriptors of its own, now and then one more.
TEST_F(ImportRun, HoldsNoMoreFilesOpenThanItUses)
{
    write_file(path("QUIMBO.TXT"), OLD_COLLECTION);
    const RunResult result = import(
        "env -u LD_PRELOAD sh -c 'free=0; n=0; while [ $free -lt 3 ]; do [ -e /proc/$$/fd/$n ] || "
        "free=$((free + 1)); n=$((n + 1)); done; "
        "ulimit -n $n; exec quimbo-import --quiet --from=fortune --output QUIMBO.TXT q.txt'");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(read_file(path("QUIMBO.TXT")), Q_COLLECTION);
}

TEST_F(ImportRun, RemakesACollectionInPlace)
{
    ASSERT_EQ(import("quimbo-import --output QUIMBO.TXT q.txt").status, 0);
    const std::string made = read_file(path("QUIMBO.TXT"));
    // Input and output are the same file. This works only if the old collection stays readable
    // until the new one is complete; a run that emptied its output first would find no quotes to
    // read.
    const RunResult again = import("quimbo-import --from=collection --output QUIMBO.TXT QUIMBO.TXT");
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(read_file(path("QUIMBO.TXT")), made);
    EXPECT_EQ(listing(), "QUIMBO.TXT\nerr\nlisting\nout\nq.txt\n");
}

// A collection remade in place, or read from standard input, without
// --from: its "%" lines, in the preamble or in a quote, make no fortune file,
// nor does a preamble longer than the first 64 KiB, in which no delimiter
// line stands.
struct RemadeCase {
    const char* name;
    std::string preamble;
    const char* command;
    // "-" for a collection that comes from standard input.
    const char* input_name;  // as the messages name it
    const char* made;        // the file that holds the collection made
};

void PrintTo(const RemadeCase& test_case, std::ostream* os) { *os << test_case.name; }

class CollectionRemade : public ImportRun, public testing::WithParamInterface<RemadeCase> {};

TEST_P(CollectionRemade, GivesTheSameBytesWithoutFrom)
{
    // Quotes that outweigh the longest preamble, and two "%" lines among them.
    Quotes quotes{{"A", "%", "B"}, {"%"}};
    for (int k = 2; k < 1100; ++k) {
        quotes.push_back(
            {"Quote " + std::to_string(k) + " of the collection, on a line of some seventy bytes"});
    }
    const std::string collection = collection_of(quotes, GetParam().preamble);
    write_file(path("QUIMBO.TXT"), collection);
    const RunResult result = import(GetParam().command);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(read_file(path(GetParam().made)), collection);
    EXPECT_EQ(result.err,
              undrawn(std::string(GetParam().made) == "out" ? "standard output" : GetParam().made, 1100) +
                  summary(1100, 1100, "every draw of quimbo shows a quote"));
}

// Begins with a "%" line, the sign of a fortune file, and grows until it has at least 70,000
// bytes. That is beyond the 65,536 of the first look, so a look that ends there meets no delimiter
// line.
std::string long_preamble()
{
    std::string preamble = "%\r\n";
    while (preamble.size() < 70000) {
        preamble += "Notes on the collection, kept above its quotes, never shown.\r\n";
    }
    return preamble;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CollectionRemade,
    testing::Values(RemadeCase{"percent_lines_in_its_preamble_and_quotes", "Notes\r\n%\r\n\r\n",
                               "quimbo-import --output QUIMBO.TXT QUIMBO.TXT", "QUIMBO.TXT", "QUIMBO.TXT"},
                    RemadeCase{"preamble_longer_than_the_look", long_preamble(),
                               "quimbo-import --output QUIMBO.TXT QUIMBO.TXT", "QUIMBO.TXT", "QUIMBO.TXT"},
                    RemadeCase{"preamble_longer_than_the_look_on_standard_input", long_preamble(),
                               "quimbo-import <QUIMBO.TXT", "-", "out"}),
    CaseName{});

struct KeptCase {
    const char* name;
    const char* setup;
    const char* command;
    std::string err;
    std::string listing;  // the names in the directory at the end
};

void PrintTo(const KeptCase& test_case, std::ostream* os) { *os << test_case.name; }

// The names that import() and the fixture account for, with the old collection. Capitals sort
// before small letters in the C locale, so QUIMBO.TXT comes first.
const std::string ONLY_THE_RUNS_FILES = "QUIMBO.TXT\nerr\nlisting\nout\nq.txt\n";

class OutputFileOnFailure : public ImportRun, public testing::WithParamInterface<KeptCase> {};

// Each case makes the run fail at another point: in its arguments, on an input, while writing, or
// at the output's name. In each the status is 2, the old collection keeps its bytes, and the
// listing has no name beyond those the case expects, so a leftover temporary file would show.
TEST_P(OutputFileOnFailure, StaysAsItWasWithNoTemporaryFileLeft)
{
    write_file(path("QUIMBO.TXT"), OLD_COLLECTION);
    ASSERT_EQ(shell("cd '" + path("") + "' && " + GetParam().setup), 0);
    const RunResult result = import(GetParam().command);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, GetParam().err);
    EXPECT_EQ(read_file(path("QUIMBO.TXT")), OLD_COLLECTION);
    EXPECT_EQ(listing(), GetParam().listing);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutputFileOnFailure,
    testing::Values(
        KeptCase{"missing_input", "true",
                 "quimbo-import --from=fortune --output QUIMBO.TXT q.txt nothing.txt",
                 "quimbo-import: nothing.txt: No such file or directory\n", ONLY_THE_RUNS_FILES},
        KeptCase{"read_failure_in_a_directory", "mkdir folder && ln -s /proc/self/mem folder/mem",
                 "quimbo-import --from=fortune --output QUIMBO.TXT q.txt folder",
                 "quimbo-import: folder/mem: Input/output error\n",
                 "QUIMBO.TXT\nerr\nfolder\nlisting\nout\nq.txt\n"},
        KeptCase{"read_failure_after_a_good_input", "true",
                 "quimbo-import --from=fortune --output QUIMBO.TXT q.txt /proc/self/mem",
                 "quimbo-import: /proc/self/mem: Input/output error\n", ONLY_THE_RUNS_FILES},
        KeptCase{"write_failure", "head -c 20000 /dev/zero | tr '\\0' 'x' | fold -w 60 >big.txt",
                 "(trap '' XFSZ; ulimit -f 1; exec quimbo-import --from=fortune --output QUIMBO.TXT big.txt)",
                 "quimbo-import: QUIMBO.TXT: File too large\n",
                 "QUIMBO.TXT\nbig.txt\nerr\nlisting\nout\nq.txt\n"},
        KeptCase{"output_is_a_directory", "mkdir folder", "quimbo-import --output folder q.txt",
                 "quimbo-import: folder: is a directory\n", "QUIMBO.TXT\nerr\nfolder\nlisting\nout\nq.txt\n"},
        KeptCase{"no_quote_read", "mkdir folder", "quimbo-import --output QUIMBO.TXT folder",
                 "quimbo-import: QUIMBO.TXT: no quote to write (none read): left as it was\n",
                 "QUIMBO.TXT\nerr\nfolder\nlisting\nout\nq.txt\n"},
        KeptCase{"no_quote_that_fits", "printf 'A\\nB\\n' >t.txt",
                 "quimbo-import --max-lines 1 --output QUIMBO.TXT t.txt",
                 "quimbo-import: QUIMBO.TXT: no quote to write (the 1 read has more than 1 line, "
                 "--max-lines): left "
                 "as it was\n",
                 "QUIMBO.TXT\nerr\nlisting\nout\nq.txt\nt.txt\n"},
        // No run reads what it writes: standard input that is the output is
        // skipped, and then there is no quote to write.
        KeptCase{"standard_input_that_is_the_output", "true", "quimbo-import <QUIMBO.TXT >>QUIMBO.TXT",
                 "quimbo-import: -: skipped: the output of this run\n"
                 "quimbo-import: standard output: no quote to write (none read): nothing written\n",
                 ONLY_THE_RUNS_FILES},
        KeptCase{"bad_argument", "true", "quimbo-import --output QUIMBO.TXT --pick=none q.txt",
                 "quimbo-import: --pick: \"none\" is not a number of quotes of at least 1 (try --help)\n",
                 ONLY_THE_RUNS_FILES}),
    CaseName{});

struct MemoryShortCase {
    const char* name;
    const char* options;  // that hold the one quote of 40 MB
    const char* err;
};

void PrintTo(const MemoryShortCase& test_case, std::ostream* os) { *os << test_case.name; }

class ImportOutOfMemory : public ImportRun, public testing::WithParamInterface<MemoryShortCase> {};

// The limit of 30,000 KiB of address space is set in a subshell, so it binds the import and not
// the tools that make the input. The file has no "%" line, so its 40,000,000 bytes are a single
// quote, and each option has to hold it before it can write. Running out must end in a message and
// status 2, with neither an output file nor a temporary one.
TEST_P(ImportOutOfMemory, FailsAndLeavesNoFile)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer needs more address space than the limit leaves";
#endif
    // One quote of 40 MB, to be held in 30 MB of address space.
    const RunResult result = import(
        "head -c 40000000 /dev/zero | tr '\\0' x | fold -w 70 >huge.txt && "
        "(ulimit -v 30000; exec quimbo-import --from=fortune " +
        std::string(GetParam().options) +
        " --output QUIMBO.TXT huge.txt); "
        "status=$?; rm huge.txt; (exit $status)");
    // The script removes its large input before the listing and must still hand on the status of
    // the import. "(exit $status)" sets it from a subshell; a plain exit would end the shell
    // before import() makes its listing.
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, GetParam().err);
    EXPECT_EQ(listing(), "err\nlisting\nout\nq.txt\n");
}

// With --max-lines the limit must be above the 571,429 lines of the quote, or the import could
// give the quote up early and would not run out of memory.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImportOutOfMemory,
    testing::Values(MemoryShortCase{"pick", "--pick 1 --seed 1", "quimbo-import: --pick: out of memory\n"},
                    MemoryShortCase{"fill", "--fill", "quimbo-import: --fill: out of memory\n"},
                    // Of 571,429 lines, held while they may fit.
                    MemoryShortCase{"max_lines", "--max-lines 1000000",
                                    "quimbo-import: --max-lines: out of memory\n"}),
    CaseName{});

// The input is a pipe that the script holds open on descriptor 3 (opened
// for reading too, so that no open waits for the other side): the run
// makes its temporary file beside the target in target/ and then waits on
// the pipe. The script goes on once the run is blocked reading it, past
// the handling of signals, which comes after the temporary file is made.
// SIGPIPE is as the system gives it to a program, whatever the test's own.
constexpr char WAITING_RUN[] =
    "mkdir -p target; mkfifo in; exec 3<>in; "
    "env --default-signal=PIPE quimbo-import --output target/QUIMBO.TXT in 2>err 3>&- & import=$!; "
    "made() { ls -A target | grep -q '^\\.quimbo-'; }; "
    "wait_until made && wait_until waits_for_input $import; "
    "ls -A target | grep -c '^\\.quimbo-' >seen; ";

// Ends the import with SIGTERM while its temporary file exists and its input is still open. The
// old collection must keep its bytes and the temporary file must be gone.
TEST_F(ImportRun, TemporaryFileGoesWhenASignalEndsTheRun)
{
    // WAITING_RUN makes target too, with "mkdir -p", which accepts a directory that exists. It is
    // made here first so that the old collection can be put into it.
    ASSERT_EQ(shell("mkdir '" + path("target") + "'"), 0);
    write_file(path("target/QUIMBO.TXT"), OLD_COLLECTION);
    run(std::string(WAITING_RUN) +
        "kill -TERM $import; wait $import; echo $? >status; LC_ALL=C ls -A target >listing");
    // Counted while the run waited. Without this, a run that had made no temporary file yet would
    // pass the listing below for the wrong reason.
    EXPECT_EQ(read_file(path("seen")), "1\n");
    // The shell reports a process ended by a signal as 128 plus its number, and SIGTERM is 15.
    EXPECT_EQ(read_file(path("status")), "143\n");
    EXPECT_EQ(read_file(path("target/QUIMBO.TXT")), OLD_COLLECTION);
    // This script writes the listing itself, so it holds the names in target and not those of the
    // run's directory.
    EXPECT_EQ(listing(), "QUIMBO.TXT\n");
}

// A second run waits beside the first, with a target of its own in the same
// directory: each has a temporary file of its own.
TEST_F(ImportRun, RunsInOneDirectoryAtOnceHaveATemporaryFileEach)
{
    // The second import closes descriptors 3 and 5, which it would otherwise inherit from the
    // script. A pipe gives its end of file once no process holds it open for writing, so an
    // inherited copy would keep an import waiting after the script has closed its own. The script
    // writes only when two temporary files are there and both runs are waiting, so their lifetimes
    // overlap.
    run(std::string(WAITING_RUN) +
        "mkfifo in2; exec 5<>in2; quimbo-import --output target/OTHER.TXT in2 2>err2 3>&- 5>&- & other=$!; "
        "two() { [ $(ls -A target | grep -c '^\\.quimbo-') -eq 2 ]; }; "
        "wait_until two && wait_until waits_for_input $other; "
        "printf 'A\\n%%\\n' >&3; printf 'B\\n%%\\n' >&5; exec 3>&- 5>&-; "
        "wait $import; echo $? >status; wait $other; echo $? >>status; LC_ALL=C ls -A target >listing");
    EXPECT_EQ(read_file(path("status")), "0\n0\n") << read_file(path("err2"));
    // The quotes differ between the two pipes, so a temporary file shared by both runs would show
    // as a wrong or mixed collection.
    EXPECT_EQ(read_file(path("target/QUIMBO.TXT")), collection_of({{"A"}}));
    EXPECT_EQ(read_file(path("target/OTHER.TXT")), collection_of({{"B"}}));
    EXPECT_EQ(listing(), "OTHER.TXT\nQUIMBO.TXT\n");
}

struct IgnoredCase {
    const char* name;
    // Put ahead of WAITING_RUN because a process takes over ignored signals when it starts; a trap
    // set later would not reach the import.
    const char* before;  // what the script does before the run begins
    const char* kill;    // sends $import a signal that the run ignores
};

void PrintTo(const IgnoredCase& test_case, std::ostream* os) { *os << test_case.name; }

class SignalThatIsIgnored : public ImportRun, public testing::WithParamInterface<IgnoredCase> {};

// Sends the signal to a waiting import and then gives it one quote and the end of its input. An
// import that the signal had ended would leave another status, and the quote would not arrive in
// the target.
TEST_P(SignalThatIsIgnored, LeavesTheRunToItsEnd)
{
    // The quote comes after the signal, with no wait between: kill returns
    // with the signal discarded, or made pending, and a run that took it
    // would take it before it reads the quote.
    run(std::string(GetParam().before) + WAITING_RUN + GetParam().kill +
        " $import; printf 'A\\n%%\\n' >&3; exec 3>&-; wait $import; echo $? >status; "
        "LC_ALL=C ls -A target >listing");
    EXPECT_EQ(read_file(path("seen")), "1\n");
    EXPECT_EQ(read_file(path("status")), "0\n");
    EXPECT_EQ(read_file(path("target/QUIMBO.TXT")), collection_of({{"A"}}));
    EXPECT_EQ(listing(), "QUIMBO.TXT\n");
}

// In the first case the import inherits SIGHUP as ignored, and must leave it so even though it
// handles signals for the sake of its temporary file. In the second WAITING_RUN has set SIGPIPE
// back to its default, which would end a process, so surviving it is the work of the import
// itself.
INSTANTIATE_TEST_SUITE_P(Cases, SignalThatIsIgnored,
                         testing::Values(IgnoredCase{"ignored_when_the_run_begins", "trap '' HUP; ",
                                                     "kill -HUP"},
                                         // A broken pipe is met by the stream that meets it.
                                         IgnoredCase{"sigpipe_which_the_tools_ignore", "", "kill -PIPE"}),
                         CaseName{});

struct MovedCase {
    const char* name;
    const char* end;  // ends $import, the run in the moved directory
    int status;
    std::string err;
    // Without a value where the name has become a directory, which cannot be compared as a file.
    // An empty string where the moved directory was removed and there is nothing left to read.
    std::optional<std::string> collection;  // moved/QUIMBO.TXT afterwards, when it is a file
    std::string listing;                    // of target and moved
};

void PrintTo(const MovedCase& test_case, std::ostream* os) { *os << test_case.name; }

class DirectoryMovedDuringTheRun : public ImportRun, public testing::WithParamInterface<MovedCase> {};

// The target's directory is moved away, and another made in its place, while
// the run waits: the run goes on in the moved one, and leaves no temporary
// file in either.
TEST_P(DirectoryMovedDuringTheRun, KeepsToTheMovedDirectory)
{
    ASSERT_EQ(shell("mkdir '" + path("target") + "'"), 0);
    write_file(path("target/QUIMBO.TXT"), OLD_COLLECTION);
    // The import has its temporary file in the directory when this is moved, so the new target is
    // another directory under the old name. ls is asked for both; its complaint about a moved
    // directory that is gone is thrown away, and the names it finds are kept.
    run(std::string(WAITING_RUN) + "mv target moved; mkdir target; " + GetParam().end +
        "; wait $import; echo $? >status; LC_ALL=C ls -A target moved >listing 2>/dev/null");
    EXPECT_EQ(read_file(path("seen")), "1\n");
    EXPECT_EQ(read_file(path("status")), std::to_string(GetParam().status) + "\n");
    // The messages name target/QUIMBO.TXT as the command line did, even when the directory behind
    // it is now called moved. A run ended by the signal says nothing.
    EXPECT_EQ(read_file(path("err")), GetParam().err);
    if (GetParam().collection) {
        EXPECT_EQ(read_file(path("moved/QUIMBO.TXT")), *GetParam().collection);
    }
    EXPECT_EQ(listing(), GetParam().listing);
}

// ls heads each of several directories with its name, sorts them, and puts an empty line between.
// Nothing under "target:" means that the new directory was left untouched. QUIMBO.TXT is listed
// alike whether it is a file or a directory, so two kinds of case share this text.
const std::string MOVED_LISTING = "moved:\nQUIMBO.TXT\n\ntarget:\n";
// Closing descriptor 3 closes the last writing end of the pipe, since the import was started
// without it. Only then does the import see the end of its input and go on to put its file in
// place.
constexpr char INPUT_ENDS[] = "printf 'A\\n%%\\n' >&3; exec 3>&-";

INSTANTIATE_TEST_SUITE_P(
    Cases, DirectoryMovedDuringTheRun,
    testing::Values(
        MovedCase{"ended_by_a_signal", "kill -TERM $import", 143, "", OLD_COLLECTION, MOVED_LISTING},
        MovedCase{"to_the_end_of_its_input", INPUT_ENDS, 0,
                  summary(1, 1, "quimbo's draws 1 to 187 show nothing"), collection_of({{"A"}}),
                  MOVED_LISTING},
        // Where the new file cannot be put, the run fails.
        MovedCase{"and_removed_before_the_end", "rm -r moved; printf 'A\\n%%\\n' >&3; exec 3>&-", 2,
                  "quimbo-import: target/QUIMBO.TXT: No such file or directory\n", "", "target:\n"},
        MovedCase{"whose_target_became_a_directory",
                  "rm moved/QUIMBO.TXT; mkdir moved/QUIMBO.TXT; printf 'A\\n%%\\n' >&3; exec 3>&-", 2,
                  "quimbo-import: target/QUIMBO.TXT: Is a directory\n", std::nullopt, MOVED_LISTING}),
    CaseName{});

// 188 quotes of two lines, one for each draw: the first long enough to be
// wrapped, the second an attribution behind a tab.
std::string long_quotes()
{
    std::string quotes;
    // Exactly one quote for each number that can be drawn, so that quimbo-check has no empty draw
    // and no undrawn quote to report.
    for (int k = 0; k < 188; ++k) {
        quotes += "Quote " + std::to_string(k) +
                  " is a sentence that goes on long enough to need a second line on the way\n"
                  "\t-- Author " +
                  std::to_string(k) + "\n%\n";
    }
    return quotes;
}

// Takes a collection through all three programs: the import makes it, quimbo-check passes it, and
// quimbo shows one of its quotes.
TEST_F(ImportRun, OutputPassesQuimboCheckAndQuimboShowsIt)
{
    write_file(path("long.txt"), long_quotes());
    const RunResult made = import("quimbo-import --output QUIMBO.TXT long.txt && quimbo-check");
    EXPECT_EQ(made.status, 0);
    // A source quote has two lines, and the wrapped first line makes them three, which is the
    // longest length reported here.
    EXPECT_EQ(
        made.out,
        "QUIMBO.TXT: 188 quotes; 188 of the 188 drawable numbers show a closed quote; the longest quote has "
        "3 lines\nQUIMBO.TXT: no findings\n");
    const RunResult shown = run("quimbo >out 2>err", DRAWS_114);
    // The first line of quote 114 has 81 characters and is broken before "way", after 77. The tab
    // before the attribution has become eight blanks.
    EXPECT_EQ(shown.out,
              BANNER + LINE +
                  "Quote 114 is a sentence that goes on long enough to need a second line on the\n" + LINE +
                  "way\n" + LINE + "        -- Author 114\n" + CLOSING);
    // A second import of the collection must change nothing: lines already wrapped are not wrapped
    // again, and tabs already expanded stay as blanks.
    const RunResult again = import("quimbo-import --from=collection QUIMBO.TXT");
    EXPECT_EQ(again.out, read_file(path("QUIMBO.TXT")));
}

TEST_F(ImportRun, MakesCheckCleanCollectionsOfDebiansQuoteFiles)
{
    const std::string debian = "/usr/share/games/fortunes/";
    if (shell("test -f " + debian + "fortunes -a -f " + debian + "literature -a -f " + debian + "riddles") !=
        0) {
        GTEST_SKIP() << "Debian's fortunes-min is not installed";
    }
    // The fixed seed picks the same quotes from the same files on each run, so a failure can be
    // repeated. 188 quotes are enough for each draw to show one.
    const RunResult made =
        import("quimbo-import --from=fortune --pick 188 --seed 1 --output QUIMBO.TXT " + debian +
               "fortunes " + debian + "literature " + debian + "riddles && quimbo-check >check");
    EXPECT_EQ(made.status, 0);
    // The inputs are named by absolute paths, so a warning about one of them begins with the
    // program's name and a slash. --from=fortune keeps out the read_as lines, which would begin
    // the same way.
    EXPECT_EQ(made.err.find("quimbo-import: /"), std::string::npos) << "no warning: " << made.err;
    // The line without findings must stand right after the first line end, as the second line of
    // the check. If it is missing, find gives npos, which does not equal the position on the
    // right, and the test fails.
    EXPECT_EQ(read_file(path("check")).find("QUIMBO.TXT: no findings\n"),
              read_file(path("check")).find('\n') + 1)
        << read_file(path("check"));
    const RunResult again = import("quimbo-import --from=collection QUIMBO.TXT");
    EXPECT_EQ(again.out, read_file(path("QUIMBO.TXT")));
}

TEST_F(ImportRun, ReadsDebiansDirectoryOfQuoteFilesWholeAndOnce)
{
    const std::string off = "/usr/share/games/fortunes/off/es/off";
    if (shell("test -d " + off) != 0) {
        GTEST_SKIP() << "Debian's fortunes-es-off is not installed";
    }
    const RunResult directory = import("quimbo-import --from=fortune " + off);
    EXPECT_EQ(directory.status, 0);
    EXPECT_EQ(import("quimbo-import --from=fortune " + off + "/*").out, directory.out);
    // Each quote once, and no quote of index bytes: as many as the indexes count.
    run("for index in " + off +
        "/*.dat; do od -An -tu4 --endian=big -j 4 -N 4 $index; done | "
        "awk '{ quotes += $1 } END { print quotes }' >out");
    const std::string quotes = read_file(path("out"));
    EXPECT_NE(directory.err.find("quimbo-import: 8 files read, 16 skipped; " +
                                 quotes.substr(0, quotes.size() - 1) + " quotes read, "),
              std::string::npos)
        << directory.err;
    EXPECT_EQ(directory.err.find("dropped"), std::string::npos) << directory.err;
    // Every file is stored rotated, and decoded.
    EXPECT_NE(directory.out.find(" que "), std::string::npos);
    EXPECT_EQ(directory.out.find(" dhr "), std::string::npos);
    const RunResult picked =
        import("quimbo-import --pick 188 --seed 1 --output QUIMBO.TXT " + off + " && quimbo-check >check");
    EXPECT_EQ(picked.status, 0);
    EXPECT_EQ(read_file(path("check")).find("QUIMBO.TXT: no findings\n"),
              read_file(path("check")).find('\n') + 1)
        << read_file(path("check"));
}

// Debian's own quote files hold text that was UTF-8, read as Latin-1 or
// Windows-1252 and written out as UTF-8 again: each such file is mended with
// one warning, and its lines keep their text, every line of them.
struct MisEncodedCase {
    const char* name;
    const char* file;  // under /usr/share/games/fortunes, of the package
    const char* package;
    std::vector<long> lines;         // that hold C1 controls, and get no warning of their own now
    std::string warning;             // after "FILE:"
    std::vector<std::string> shown;  // lines of the collection made
};

void PrintTo(const MisEncodedCase& test_case, std::ostream* os) { *os << test_case.name; }

class MisEncodedQuotes : public ImportRun, public testing::WithParamInterface<MisEncodedCase> {};

TEST_P(MisEncodedQuotes, KeepTheirText)
{
    const std::string file = std::string("/usr/share/games/fortunes/") + GetParam().file;
    if (shell("test -f " + file) != 0) {
        GTEST_SKIP() << "Debian's " << GetParam().package << " is not installed";
    }
    const RunResult result = import("quimbo-import --from=fortune " + file);
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.err.find("quimbo-import: " + file + ":" + GetParam().warning + "\n"), std::string::npos)
        << result.err;
    for (const long line : GetParam().lines) {
        EXPECT_EQ(result.err.find(file + ":" + std::to_string(line) + ": "),
                  line == GetParam().lines.front() ? result.err.find(file + ":" + GetParam().warning)
                                                   : std::string::npos)
            << result.err;
    }
    for (const std::string& line : GetParam().shown) {
        EXPECT_NE(result.out.find("\r\n" + line + "\r\n"), std::string::npos) << line;
    }
}

constexpr char MENDED_WITH[] = " of mis-encoded text mended, 0 C1 controls dropped, the first on this line";

INSTANTIATE_TEST_SUITE_P(
    Debian, MisEncodedQuotes,
    testing::Values(
        // Its OSC, U+009D, took "; you can say the same thing" as a control string.
        MisEncodedCase{
            "computers",
            "computers",
            "fortunes",
            {5451, 5453, 5454, 5462},
            "5451: 8 characters" + std::string(MENDED_WITH),
            {"We were a bit ahead of our time [\xE2\x88\x97\xE2\x88\x97]\"",
             "[\xE2\x88\x97\xE2\x88\x97] This is marketing-speak for \xE2\x80\x9Cwrong\xE2\x80\x9D; you "
             "can say the same thing",
             "for a batter\xE2\x80\x99s swing when he takes a strike.",
             "Why would you want to do this? You don\xE2\x80\x99t, forget I even mentioned it."}},
        // Mis-encoded twice.
        MisEncodedCase{
            "law",
            "law",
            "fortunes",
            {1288, 1289},
            "1288: 3 characters" + std::string(MENDED_WITH),
            {"Here\xE2\x80\x99s the thing about lawyers: they don\xE2\x80\x99t write to communicate. "
             "Lawyers",
             "are like programmers, their code doesn\xE2\x80\x99t have to be human-readable. It may"}},
        // Its lone U+0092 went, and "er's" became "ers".
        MisEncodedCase{"zitate",
                       "de/zitate",
                       "fortunes-de",
                       {44990, 44991},
                       "44990: 3 characters" + std::string(MENDED_WITH),
                       {"Schafft er\xE2\x80\x99s wohl auch noch bis neunzig?",
                        "G\xC3\xBCnstig w\xC3\xA4r\xE2\x80\x99s, denn\xE2\x80\x99s reimt sich."}},
        MisEncodedCase{"informatica",
                       "es/informatica.fortunes",
                       "fortunes-es",
                       {208, 374},
                       "208: 4 characters" + std::string(MENDED_WITH),
                       {"\xC2\xBFUS Robotics? \xC2\xBFPara qu\xC3\xA9? Mi Zoltrix "
                        "vue$$@@!!\xE2\x80\x98\xC5\x93\xC5\x93/!(*!3...",
                        "SeR\xC2\xB2qu\xC2\xAElehace mAlelcaf\xC3\xA9"
                        "alte\xE2\x80\x98lado?"}},
        // Its ESC before a blank took the p of "por" as an escape's.
        MisEncodedCase{"deprimente",
                       "es/deprimente.fortunes",
                       "fortunes-es",
                       {256},
                       "256: control byte dropped",
                       {"Si pudiera comprar a  por lo que vale, y venderlo por lo que cree"}},
        MisEncodedCase{
            "varios",
            "es/varios.fortunes",
            "fortunes-es",
            {56},
            "56: 1 character" + std::string(MENDED_WITH),
            {"\xC2\xA3\xC2\xB1\xC2\xB7%\xC3\x99\xC3\xA9\xC3\x9E{\xC3\x96r\xC2\xB2\xC2\xAB \xC2\xB1\xC2\xB3"
             "\xC2\xAC~/_z<\xC2\xB6\xC2\xB7\xC2\xBA\xE2\x80\xB9 Timofonica Taglines."}}),
    CaseName{});

// The text of each quote of a collection as quimbo-colour shows it without
// colours, its lines joined and its blanks left out, as characters: valid
// UTF-8 ones, or bytes alone.
std::vector<std::vector<std::string>> quote_texts(const std::string& shown)
{
    std::vector<std::vector<std::string>> quotes;
    std::istringstream lines(shown);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("*#*", 0) == 0) {
            quotes.emplace_back();
            continue;
        }
        if (quotes.empty()) {
            continue;
        }
        const auto* bytes = reinterpret_cast<const unsigned char*>(line.data());
        for (std::size_t at = 0; at < line.size();) {
            const std::size_t character =
                std::max<std::size_t>(utf8_character_length(bytes + at, line.size() - at), 1);
            if (line[at] != ' ' && line[at] != '\r') {
                quotes.back().push_back(line.substr(at, character));
            }
            at += character;
        }
    }
    if (!quotes.empty()) {
        quotes.pop_back();  // what follows "*#* end"
    }
    return quotes;
}

// How many characters of shown are not among written, taken in order: every
// character that the encoding has stands in written where it stood, among the
// nearest characters of the others, which it lacks.
unsigned long long characters_not_written(const std::vector<std::string>& shown,
                                          const std::vector<std::string>& written)
{
    unsigned long long missing = 0;
    auto next = written.begin();
    for (const std::string& character : shown) {
        const auto found = std::find(next, written.end(), character);
        if (found == written.end()) {
            ++missing;
        } else {
            next = found + 1;
        }
    }
    return missing;
}

// The sum of the numbers that the pattern's first group matches in text.
unsigned long long sum_of(const std::string& text, const std::string& pattern)
{
    unsigned long long sum = 0;
    const std::regex counted(pattern);
    for (auto match = std::sregex_iterator(text.begin(), text.end(), counted);
         match != std::sregex_iterator(); ++match) {
        sum += std::stoull((*match)[1]);
    }
    return sum;
}

// What quimbo-check finds in a collection, its line numbers and its
// summary left out.
std::multiset<std::string> findings(const std::string& check)
{
    std::multiset<std::string> found;
    const std::regex finding("^[^:]+:[0-9]+: (.*)$");
    std::istringstream lines(check);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_match(line, match, finding)) {
            found.insert(match[1]);
        }
    }
    return found;
}

// Debian's quote files, written for a DOS screen or in DOS's Cyrillic code
// page: each line fits; quimbo-check of the encoding finds nothing but what
// it finds in the collection in UTF-8; quimbo-colour of the encoding shows
// the text of the collection in UTF-8, but for the characters that the
// warnings count; the encoding's letters are its bytes; and imported again
// it gives the same bytes.
struct ScreenCase {
    const char* name;
    const char* directory;  // under /usr/share/games/fortunes
    const char* package;
    const char* options;
    const char* encoding;
    std::size_t most_bytes;  // of a line
    std::string letters;     // a word in the encoding's bytes, which the collection holds
};

void PrintTo(const ScreenCase& test_case, std::ostream* os) { *os << test_case.name; }

class QuotesForAScreen : public ImportRun, public testing::WithParamInterface<ScreenCase> {};

TEST_P(QuotesForAScreen, KeepTheirTextButTheCharactersCounted)
{
    const ScreenCase& c = GetParam();
    const std::string directory = std::string("/usr/share/games/fortunes/") + c.directory;
    if (shell("test -d " + directory) != 0) {
        GTEST_SKIP() << "Debian's " << c.package << " is not installed";
    }
    const std::string encoding = std::string(" --encoding=") + c.encoding;
    ASSERT_EQ(run("quimbo-import --quiet " + directory + " >utf8.txt && quimbo-import --quiet " + c.options +
                  " " + directory +
                  " >written.txt 2>warnings && quimbo-check utf8.txt >utf8.check; "
                  "quimbo-check" +
                  encoding +
                  " written.txt >written.check; "
                  "quimbo-colour --colour=never utf8.txt >utf8.shown && "
                  "quimbo-colour --colour=never" +
                  encoding + " written.txt >written.shown && quimbo-import --quiet" + encoding + " " +
                  c.options + " written.txt >again.txt")
                  .status,
              0);
    const std::string written = read_file(path("written.txt"));
    std::istringstream lines(written);
    std::size_t longest = 0;
    for (std::string line; std::getline(lines, line);) {
        longest = std::max(longest, line.size() - 1);
    }
    EXPECT_LE(longest, c.most_bytes);
    EXPECT_NE(written.find(c.letters), std::string::npos);

    const std::multiset<std::string> utf8_findings = findings(read_file(path("utf8.check")));
    const std::multiset<std::string> written_findings = findings(read_file(path("written.check")));
    EXPECT_TRUE(std::includes(utf8_findings.begin(), utf8_findings.end(), written_findings.begin(),
                              written_findings.end()))
        << read_file(path("written.check"));

    const std::string warnings = read_file(path("warnings"));
    EXPECT_EQ(warnings.find(" left out: "), std::string::npos) << warnings;
    const auto shown = quote_texts(read_file(path("utf8.shown")));
    const auto shown_written = quote_texts(read_file(path("written.shown")));
    ASSERT_EQ(shown.size(), shown_written.size());
    unsigned long long not_written = 0;
    for (std::size_t k = 0; k < shown.size(); ++k) {
        not_written += characters_not_written(shown[k], shown_written[k]);
    }
    const unsigned long long counted = sum_of(warnings, "([0-9]+) characters? that [^ ]+ lacks") +
                                       sum_of(warnings, "; ([0-9]+) with no nearest") +
                                       sum_of(warnings, "([0-9]+) bytes? (is|are) not UTF-8");
    EXPECT_EQ(not_written, counted) << warnings;

    EXPECT_TRUE(read_file(path("again.txt")) == written) << "imported again, the collection changed";
}

INSTANTIATE_TEST_SUITE_P(
    Debian, QuotesForAScreen,
    testing::Values(ScreenCase{"german", "de", "fortunes-de", "--for-dos", "cp437", 77, "f\x81r"},
                    ScreenCase{"spanish", "es", "fortunes-es", "--for-dos", "cp437", 77, "espa\xA4"},
                    ScreenCase{"italian", "it", "fortunes-it", "--for-dos", "cp437", 77, " \x8A "},
                    ScreenCase{"czech", "cs", "fortunes-cs", "--for-dos", "cp437", 77, "vykon\xA0"},
                    ScreenCase{"russian", "ru", "fortunes-ru", "--output-encoding=cp866", "cp866", 79,
                               "\xE7\xE2\xAE"}),
    CaseName{});

// Quotes of accents, signs, colours, tabs, long lines and characters an
// encoding lacks, written in it for every draw: quimbo-check of the encoding
// finds nothing, and imported again the collection is the same.
TEST_F(ImportRun, WrittenInAnEncodingIsTheSameImportedAgain)
{
    write_file(
        path("accents.txt"),
        "\x1B[31mGr\xC3\xBC\xC3\x9F\x1B[m aus K\xC3\xB6ln \xE2\x80\x93 \xE2\x80\x9E\xC3\x84pfel\xE2\x80\x9C "
        "f\xC3\xBCr \xC2\xAB"
        "alle\xC2\xBB\xE2\x80\xA6 und ein Satz, der so lang ist, dass er umbrochen "
        "wird\n\t-- Stra\xC3\x9F"
        "e \xE4\xB8\xAD\n%\n\xC5\x93uvre\xC2\xA0"
        "d'art "
        "\xE2\x94\x80\xE2\x94\x80\n    " +
            repeated("\xC3\xA9t\xC3\xA9 ", 30) + "\n%\n");
    for (const std::string options : {"--for-dos", "--output-encoding=cp850"}) {
        const std::string encoding = options == "--for-dos" ? "cp437" : "cp850";
        const RunResult made = import("quimbo-import --quiet --from=fortune --fill " + options +
                                      " accents.txt >written.txt && quimbo-check --encoding=" + encoding +
                                      " written.txt && quimbo-import --quiet --encoding=" + encoding + " " +
                                      options + " written.txt");
        EXPECT_EQ(made.status, 0) << options;
        EXPECT_EQ(made.out.substr(made.out.find('\n') + 1),
                  "written.txt: no findings\n" + read_file(path("written.txt")))
            << options;
    }
}

TEST_F(ImportRun, MadeLinesShowAsATerminalShowsTheirSource)
{
    // Lines as a terminal shows them, and the same lines made: tabs,
    // overstrikes, and characters of more than one byte among them.
    const std::vector<std::string> sources{
        "a\tb\tc",           "_\bX *__\b\bUN* fl'\bechettes", "caf\xC3\xA9\tx\t|",
        "abcdefgh\b\b\b\tY", "xy\b\b\xE2\x82\xAC|",           "\b\bab\tc\b\b\b\bZ",
    };
    // The same source lines go two ways: lines holds them bare, for cat to show on a terminal, and
    // quotes has a "%" line after each, for the import.
    std::string lines;
    std::string quotes;
    for (const std::string& source : sources) {
        lines += source + "\n";
        quotes += source + "\n%\n";
    }
    write_file(path("lines.txt"), lines);
    write_file(path("quotes.txt"), quotes);
    // The terminal is the measure here. In "abcdefgh\b\b\b\tY" the cursor stands at column 8, goes
    // back to 5, and the tab takes it to 8 again without erasing, so the Y lands behind the h:
    // "abcdefghY". The import has to arrive at the same text.
    const std::string screen = type_into_a_shell("cat lines.txt").text;
    const RunResult made = import("quimbo-import --from=fortune quotes.txt");
    std::string made_lines;
    std::istringstream collection(made.out);
    for (std::string line; std::getline(collection, line);) {
        // Each source is one line, so the quote is the single line after its delimiter line.
        // getline removes the LF and leaves the CR, which is why the closing line is compared with
        // its "\r" and the last character of a quote's line is cut off. The closing line is passed
        // over, as no quote follows it.
        if (line.rfind("*#* ", 0) == 0 && line != "*#* end\r") {
            std::getline(collection, line);
            made_lines += line.substr(0, line.size() - 1) + "\n";
        }
    }
    // The screen begins with the command line typed.
    EXPECT_EQ(screen.substr(screen.find('\n') + 1, made_lines.size()), made_lines);
    // Tabs and backspaces are worked into the lines without a warning, so the summary is the only
    // message.
    EXPECT_EQ(made.err, summary(6, 6, "quimbo's draws 6 to 187 show nothing"));
}

}  // namespace
