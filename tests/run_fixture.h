// A temporary directory to run the real programs in: each run is a shell
// script with the programs of the build on PATH and the clock set by
// libfaketime, and its output is compared as bytes.
#pragma once

#include <gtest/gtest.h>

#include <string>

// Seconds whose draw is known: the generator seeded with their low 16 bits.
constexpr long DRAWS_0 = 1769472000;
constexpr long DRAWS_114 = 1767225600;
constexpr long DRAWS_187 = 1767229703;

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

// 188 quotes, each naming its number ("Quote 17"), each closed, in CR LF lines.
std::string numbered_collection();

class ProgramRun : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    // Writes QUIMBO.TXT in the run's directory.
    void collection(const std::string& bytes) const { write_file(path("QUIMBO.TXT"), bytes); }

    // Runs script in the run's directory at the given second; the script
    // writes what is compared to the files out and err.
    RunResult run(const std::string& script, long at = DRAWS_114) const;

    // The exit status of a shell script, or -1 when it did not exit.
    static int shell(const std::string& script);

private:
    std::string dir_;
};
