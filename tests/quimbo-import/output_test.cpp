// Runs quimbo-import --output as a hostile or unlucky user would: targets
// that are no regular file, links, owners and modes, signals, file size
// limits, a reader of its messages that goes away, and a collection re-made
// in place. The target is the old file or the whole new one, and no
// temporary file is left.
#include <gtest/gtest.h>

#include <unistd.h>

#include <ostream>
#include <string>

#include "hostile_run.h"
#include "test_helpers.h"

namespace {

struct TargetCase {
    const char* name;
    const char* setup;   // makes the target in the run's directory
    const char* target;  // the name given to --output
    std::string err;
};

void PrintTo(const TargetCase& test_case, std::ostream* os) { *os << test_case.name; }

class OutputThatIsNoRegularFile : public HostileRun, public testing::WithParamInterface<TargetCase> {};

TEST_P(OutputThatIsNoRegularFile, IsRefusedBeforeAnythingIsWritten)
{
    if (shell("cd '" + path("") + "' && " + GetParam().setup) != 0) {
        GTEST_SKIP() << "cannot make the target: " << GetParam().setup;
    }
    const std::string before = read_file(path("listing-before"));
    const RunResult result =
        run_and_list(std::string("quimbo-import --output ") + GetParam().target + " q.txt >out 2>err");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, GetParam().err);
    EXPECT_EQ(listing(), before) << "nothing made, nothing replaced";
}

// Each setup lists the directory as it was before the run.
#define LISTED                                                                                              \
    "; printf 'err\\nlisting\\nlisting-before\\nout\\n' >listing-before; LC_ALL=C ls -A >>listing-before; " \
    "LC_ALL=C sort -u -o listing-before listing-before"

INSTANTIATE_TEST_SUITE_P(
    Cases, OutputThatIsNoRegularFile,
    testing::Values(
        TargetCase{"device", "mknod null c 1 3" LISTED, "null", "quimbo-import: null: not a regular file\n"},
        TargetCase{"fifo", "mkfifo pipe" LISTED, "pipe", "quimbo-import: pipe: not a regular file\n"},
        TargetCase{"socket",
                   "python3 -c 'import socket; socket.socket(socket.AF_UNIX).bind(\"sock\")'" LISTED, "sock",
                   "quimbo-import: sock: not a regular file\n"},
        TargetCase{"directory", "mkdir folder" LISTED, "folder", "quimbo-import: folder: is a directory\n"},
        TargetCase{"directory_with_a_slash", "mkdir folder" LISTED, "folder/",
                   "quimbo-import: folder/: is a directory\n"},
        TargetCase{"file_with_a_slash", "true" LISTED, "QUIMBO.TXT/",
                   "quimbo-import: QUIMBO.TXT/: Not a directory\n"},
        TargetCase{"missing_directory_with_a_slash", "true" LISTED, "nodir/",
                   "quimbo-import: nodir/: No such file or directory\n"},
        TargetCase{"loop_of_links", "ln -s loop loop" LISTED, "loop",
                   "quimbo-import: loop: Too many levels of symbolic links\n"},
        TargetCase{"link_to_a_device", "ln -s /dev/null null" LISTED, "null",
                   "quimbo-import: null: not a regular file\n"},
        TargetCase{"standard_output", "true" LISTED, "/dev/stdout",
                   "quimbo-import: /dev/stdout: not a regular file\n"},
        TargetCase{"a_descriptor", "true" LISTED, "/dev/fd/1",
                   "quimbo-import: /dev/fd/1: not a regular file\n"},
        TargetCase{"link_to_a_descriptor", "ln -s /dev/fd/1 out1" LISTED, "out1",
                   "quimbo-import: out1: not a regular file\n"}),
    CaseName{});

TEST_F(HostileRun, ALinkToARegularFileIsReplacedAndItsFileKept)
{
    ASSERT_EQ(shell("cd '" + path("") + "' && ln -s QUIMBO.TXT link"), 0);
    const RunResult result = run("quimbo-import --output link q.txt >out 2>err && test ! -L link");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(read_file(path("link")), MADE);
    EXPECT_EQ(read_file(path("QUIMBO.TXT")), OLD_COLLECTION);
}

struct OwnerCase {
    const char* name;
    const char* target;  // the owner and the mode QUIMBO.TXT is given
    const char* runner;  // what runs the import: root, or another user
    std::string after;   // QUIMBO.TXT's owner, group and mode after the run
};

void PrintTo(const OwnerCase& test_case, std::ostream* os) { *os << test_case.name; }

class ReplacementOwner : public HostileRun, public testing::WithParamInterface<OwnerCase> {};

// A set-ID bit goes with the owner or group it gives: where the new file
// cannot have them, it is dropped.
TEST_P(ReplacementOwner, IsTheFilesWhereTheSystemAllowsAndTheModeGoesWithIt)
{
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root can give a file another owner: run the tests as root to check it";
    }
    const RunResult result =
        run("chmod 777 . && " + std::string(GetParam().target) + " && " + GetParam().runner +
            " quimbo-import --output QUIMBO.TXT q.txt 2>err && stat -c '%u:%g %a' QUIMBO.TXT >out");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, GetParam().after);
    EXPECT_EQ(read_file(path("QUIMBO.TXT")), MADE);
}

// Without libfaketime, whose shared clock is root's.
constexpr char NOBODY[] = "env -u LD_PRELOAD setpriv --reuid=65534 --regid=65534 --clear-groups";

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplacementOwner,
    testing::Values(
        OwnerCase{"given", "chown 65534:65534 QUIMBO.TXT && chmod 640 QUIMBO.TXT", "", "65534:65534 640\n"},
        OwnerCase{"given_before_the_set_id_bits", "chown 65534:65534 QUIMBO.TXT && chmod 7750 QUIMBO.TXT", "",
                  "65534:65534 7750\n"},
        OwnerCase{"neither_owner_nor_group_given", "chown 0:0 QUIMBO.TXT && chmod 7775 QUIMBO.TXT", NOBODY,
                  "65534:65534 1775\n"},
        OwnerCase{"the_owner_had_but_not_the_group", "chown 65534:0 QUIMBO.TXT && chmod 6775 QUIMBO.TXT",
                  NOBODY, "65534:65534 4775\n"},
        OwnerCase{"the_group_had_but_not_the_owner", "chown 0:65534 QUIMBO.TXT && chmod 6775 QUIMBO.TXT",
                  NOBODY, "65534:65534 2775\n"}),
    CaseName{});

struct SignalCase {
    const char* name;
    const char* kill;  // ends $import, an import waiting on a pipe that stays open
    int status;        // 128 and the signal's number
};

void PrintTo(const SignalCase& test_case, std::ostream* os) { *os << test_case.name; }

class SignalDuringTheRun : public HostileRun, public testing::WithParamInterface<SignalCase> {};

// The input is a pipe that stays open: the run waits on it, its temporary
// file made beside the target, until the signal ends it.
TEST_P(SignalDuringTheRun, LeavesNoTemporaryFileAndEndsByTheSignal)
{
    run_and_list(
        "mkfifo in; (printf 'A\\n%%\\n'; exec sleep 30) >in & writer=$!; "
        "env --default-signal quimbo-import --output QUIMBO.TXT in 2>err & import=$!; "
        "wait_until sh -c 'ls -A | grep -q \"^\\.quimbo-\"'; waits_for_input $import; " +
        std::string(GetParam().kill) + " $import; wait $import; echo $? >status; kill $writer; rm in");
    EXPECT_EQ(read_file(path("status")), std::to_string(GetParam().status) + "\n");
    EXPECT_EQ(read_file(path("QUIMBO.TXT")), OLD_COLLECTION);
    EXPECT_EQ(listing().find(".quimbo-"), std::string::npos) << listing();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SignalDuringTheRun,
    testing::Values(SignalCase{"hup", "kill -HUP", 129}, SignalCase{"int", "kill -INT", 130},
                    SignalCase{"quit", "kill -QUIT", 131}, SignalCase{"alrm", "kill -ALRM", 142},
                    SignalCase{"term", "kill -TERM", 143}, SignalCase{"usr1", "kill -USR1", 138},
                    SignalCase{"usr2", "kill -USR2", 140}, SignalCase{"xcpu", "kill -XCPU", 152},
                    SignalCase{"xfsz", "kill -XFSZ", 153}, SignalCase{"vtalrm", "kill -VTALRM", 154},
                    SignalCase{"prof", "kill -PROF", 155}),
    CaseName{});

TEST_F(HostileRun, AFileSizeLimitEndsTheRunAsAFailure)
{
    const RunResult result = run_and_list(
        "head -c 20000 /dev/zero | tr '\\0' 'x' | fold -w 60 >big.txt; "
        "(ulimit -f 1; exec env --default-signal=XFSZ quimbo-import --output QUIMBO.TXT big.txt 2>err)");
    EXPECT_EQ(result.status, 153) << "ended by SIGXFSZ";
    EXPECT_EQ(read_file(path("QUIMBO.TXT")), OLD_COLLECTION);
    EXPECT_EQ(listing().find(".quimbo-"), std::string::npos) << listing();
}

TEST_F(HostileRun, AReaderOfTheMessagesThatGoesAwayCostsTheMessagesAlone)
{
    // A warning for each of 20000 lines: more than a pipe holds.
    run_and_list(
        "i=0; while [ $i -lt 20000 ]; do printf 'bell\\a\\n%%\\n'; i=$((i + 1)); done >bells.txt; "
        "quimbo-import bells.txt >quiet 2>/dev/null; "
        "{ env --default-signal=PIPE quimbo-import --output QUIMBO.TXT bells.txt 2>&1; echo $? >status; } "
        "| head -n 1 >out");
    EXPECT_EQ(read_file(path("status")), "2\n") << "the messages that were lost";
    EXPECT_EQ(read_file(path("out")), "quimbo-import: bells.txt:1: control byte dropped\n");
    EXPECT_EQ(read_file(path("QUIMBO.TXT")), read_file(path("quiet")));
    EXPECT_EQ(listing().find(".quimbo-"), std::string::npos) << listing();
}

TEST_F(HostileRun, ACollectionIsRemadeInPlaceWithoutFrom)
{
    ASSERT_EQ(run("quimbo-import --output QUIMBO.TXT q.txt 2>err").status, 0);
    const RunResult result = run_and_list("quimbo-import --output QUIMBO.TXT QUIMBO.TXT 2>err");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(read_file(path("QUIMBO.TXT")), MADE);
    EXPECT_EQ(result.err,
              "quimbo-import: QUIMBO.TXT:1: the preamble (145 bytes) is larger than the quotes (24 bytes), "
              "and every run reads it\n"
              "quimbo-import: 2 quotes read, 2 written; quimbo's draws 2 to 187 show nothing\n");
}

}  // namespace
