// A temporary directory to run the real programs in: each run is a shell
// script with the programs of the build on PATH and the clock set by
// libfaketime, and its output is compared as bytes.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "test_helpers.h"

// DRAWS_0, DRAWS_114 and DRAWS_187, seconds whose draw is known, come from
// draw_seconds.env, by the build.

struct RunResult {
    int status;
    std::string out;  // what the script wrote to the file out
    std::string err;  // and to the file err
};

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& bytes);

// A terminal whose other side is closed, so that every write to it fails,
// open as the returned descriptor (-1 when none can be made). A stream on it
// is line-buffered: every line is flushed, and lost, before the end, so only
// the stream's error flag can tell.
int dead_terminal();

// A terminal whose other side wrote bytes, unchanged, and was closed: reads
// of the returned descriptor give the bytes and then fail with EIO, a read
// failure in the middle of an input (-1 when none can be made).
int terminal_that_fails_after(const std::string& bytes);

// 188 quotes, each naming its number ("Quote 17"), each closed, in CR LF lines.
std::string numbered_collection();

// The peak resident set of a process, in KiB, once it had read a little and
// once it had read much more; 0 for one not measured.
struct PeakMemory {
    long early_kib = 0;
    long late_kib = 0;
};

// What tmux's terminal showed: as text, and with its colours as the
// terminal took them, as ECMA-48 sequences.
struct Screen {
    std::string text;
    std::string coloured;
};

class ProgramRun : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    // Writes QUIMBO.TXT in the run's directory.
    void collection(const std::string& bytes) const { write_file(path("QUIMBO.TXT"), bytes); }

    // Runs script in the run's directory at the given second; the script
    // writes what is compared to the files out and err. It may wait with
    // these shell functions, which poll every 0.05 s up to a deadline, so
    // that a run holds on a busy machine and never hangs:
    //   wait_until COMMAND...         until COMMAND succeeds, for at most 30 s
    //                                 (fails if it never did)
    //   wait_for SECONDS COMMAND...   the same, for at most SECONDS
    //   waits_for_input PID           process PID is blocked in a read
    //   has_read PID BYTES            process PID has read at least BYTES bytes
    RunResult run(const std::string& script, long at = DRAWS_114) const;

    // Runs command, whose last process reads without end, in the background,
    // and measures that process's peak memory once it has read 1 MiB and
    // again once it has read 64 MiB more; then ends it. It waits up to a
    // minute for each, time enough for a sanitizer's build on a busy machine.
    PeakMemory peak_memory(const std::string& command) const;

    // Types a command line into a shell on tmux's terminal of 80 columns and
    // 30 rows, in the run's directory, and reads the screen once the next
    // prompt came. tmux keeps the real clock: a stopped one would stall it.
    Screen type_into_a_shell(const std::string& typed) const;

    // The exit status of a shell script, or -1 when it did not exit.
    static int shell(const std::string& script);

private:
    std::string dir_;
};
