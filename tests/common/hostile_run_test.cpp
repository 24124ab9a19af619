// Runs every tool as a hostile or unlucky user would: closed standard
// descriptors, a reader of its messages or of its output that goes away,
// full disks with endless input, and names that hold control bytes. Nothing
// may be lost, no message lands in the output, and no failure ends with
// status 0.
#include <gtest/gtest.h>

#include <unistd.h>

#include <ostream>
#include <string>

#include "hostile_run.h"
#include "test_helpers.h"

namespace {

struct DescriptorCase {
    const char* name;
    const char* command;  // run without libfaketime, which would take a free descriptor
    int status;
    std::string err;
    std::string collection;  // QUIMBO.TXT afterwards
};

void PrintTo(const DescriptorCase& test_case, std::ostream* os) { *os << test_case.name; }

class ClosedDescriptor : public HostileRun, public testing::WithParamInterface<DescriptorCase> {};

TEST_P(ClosedDescriptor, TakesNoFilesPlace)
{
    const RunResult result = run_and_list(std::string("env -u LD_PRELOAD ") + GetParam().command);
    EXPECT_EQ(result.status, GetParam().status);
    EXPECT_EQ(result.err, GetParam().err);
    EXPECT_EQ(read_file(path("QUIMBO.TXT")), GetParam().collection);
    EXPECT_EQ(listing().find(".quimbo-"), std::string::npos) << listing();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClosedDescriptor,
    testing::Values(DescriptorCase{"import_without_standard_input",
                                   "quimbo-import --from=collection --output QUIMBO.TXT <&- 2>err", 2,
                                   "quimbo-import: -: Bad file descriptor\n", OLD_COLLECTION},
                    // The seed and the summary are lost, and the status says so.
                    DescriptorCase{"import_without_standard_error_keeps_the_seed_out",
                                   "quimbo-import --pick 2 --output QUIMBO.TXT q.txt 2>&-", 2, "", MADE},
                    // The directory and the temporary file of --output would
                    // take the places of standard output and standard error,
                    // and the messages would go into the collection.
                    DescriptorCase{"import_without_standard_output_and_error",
                                   "quimbo-import --output QUIMBO.TXT q.txt >&- 2>&-", 2, "", MADE},
                    DescriptorCase{"check_without_standard_input", "quimbo-check - <&- >out 2>err", 2,
                                   "quimbo-check: -: Bad file descriptor\n", OLD_COLLECTION},
                    DescriptorCase{"colour_without_standard_input", "quimbo-colour <&- >out 2>err", 2,
                                   "quimbo-colour: -: Bad file descriptor\n", OLD_COLLECTION}),
    CaseName{});

struct GoneCase {
    const char* name;
    const char* command;  // its standard error, or its output, is a pipe whose reader is gone (gone)
    int status;
    std::string out;
    std::string collection;  // QUIMBO.TXT afterwards
};

void PrintTo(const GoneCase& test_case, std::ostream* os) { *os << test_case.name; }

class ReaderGone : public HostileRun, public testing::WithParamInterface<GoneCase> {};

// A message that cannot be written is lost, and the status says so; but the
// output is whole, and a run with nothing to say ends as it would. A reader
// of the output that is gone ends the run by SIGPIPE.
TEST_P(ReaderGone, CostsTheMessagesNeverTheOutput)
{
    write_file(path("line"),
               "\x03"
               "2Line\n");
    write_file(path("clean.txt"), numbered_collection());
    const RunResult result =
        run_and_list("mkfifo gone && exec 4<>gone 3>gone 4<&- && env --default-signal=PIPE " +
                     std::string(GetParam().command) + " 3>&-");
    EXPECT_EQ(result.status, GetParam().status);
    EXPECT_EQ(result.out, GetParam().out);
    EXPECT_EQ(read_file(path("QUIMBO.TXT")), GetParam().collection);
    EXPECT_EQ(listing().find(".quimbo-"), std::string::npos) << listing();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReaderGone,
    testing::Values(
        GoneCase{"import", "quimbo-import --output QUIMBO.TXT q.txt 2>&3", 2, "", MADE},
        GoneCase{"import_into_a_full_disk", "quimbo-import --output QUIMBO.TXT q.txt 2>/dev/full", 2, "",
                 MADE},
        GoneCase{"import_of_a_pick", "quimbo-import --pick 2 q.txt >out 2>&3", 2, MADE, OLD_COLLECTION},
        GoneCase{"import_output", "quimbo-import q.txt >&3 2>/dev/null", 141, "", OLD_COLLECTION},
        GoneCase{"colour_with_a_file_missing", "quimbo-colour --colour=never missing line >out 2>&3", 2,
                 "Line\n", OLD_COLLECTION},
        GoneCase{"colour_with_nothing_to_say", "quimbo-colour --colour=never line >out 2>&3", 0, "Line\n",
                 OLD_COLLECTION},
        GoneCase{"check_of_a_missing_file", "quimbo-check missing >out 2>&3", 2, "", OLD_COLLECTION},
        GoneCase{"check_with_nothing_to_say", "quimbo-check clean.txt >out 2>&3", 0,
                 "clean.txt: 188 quotes; 188 of the 188 drawable numbers show a closed quote; the longest "
                 "quote has 1 line\nclean.txt: no findings\n",
                 OLD_COLLECTION},
        GoneCase{"check_output", "quimbo-check >&3", 141, "", OLD_COLLECTION}),
    CaseName{});

struct EndlessCase {
    const char* name;
    const char* command;  // its output is a full disk; timeout ends it if it never stops
    std::string err;
};

void PrintTo(const EndlessCase& test_case, std::ostream* os) { *os << test_case.name; }

class FullDiskOnEndlessInput : public HostileRun, public testing::WithParamInterface<EndlessCase> {};

TEST_P(FullDiskOnEndlessInput, StopsAtOnce)
{
    const RunResult result = run(std::string(GetParam().command) + " 2>err");
    EXPECT_EQ(result.status, 2) << "124: it ran on until the timeout";
    EXPECT_EQ(result.err, GetParam().err);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FullDiskOnEndlessInput,
    testing::Values(EndlessCase{"import", "yes | timeout 20 quimbo-import --from=fortune >/dev/full",
                                "quimbo-import: standard output: No space left on device\n"},
                    EndlessCase{"check",
                                "yes ' *#* no delimiter line' | timeout 20 quimbo-check - >/dev/full",
                                "quimbo-check: standard output: No space left on device\n"},
                    // The 0x1A comes before any finding: no write has failed yet.
                    EndlessCase{"check_after_a_mark",
                                "{ printf '\\032'; yes; } | timeout 20 quimbo-check - >/dev/full",
                                "quimbo-check: standard output: No space left on device\n"},
                    EndlessCase{"colour", "yes | timeout 20 quimbo-colour >/dev/full",
                                "quimbo-colour: standard output: No space left on device\n"}),
    CaseName{});

TEST_F(HostileRun, ANameIsQuotedSoThatNoControlByteReachesTheTerminal)
{
    const RunResult result = run("quimbo-check \"$(printf 'x\\033]0;TITLE\\a')\" >out 2>err");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "quimbo-check: 'x'$'\\033'']0;TITLE'$'\\a': No such file or directory\n");
}

}  // namespace
