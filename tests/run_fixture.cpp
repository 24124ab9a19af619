/*
 * Makes a new directory under /tmp for each test, runs shell scripts in it at a chosen second, and
 * collects the exit status with the bytes left in two files. SetUp has to succeed first, since run
 * and path build on dir_. Both the scripts and the final removal go through shell, which turns a
 * wait status into an exit status.
 */
#include "run_fixture.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

int dead_terminal()
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        return -1;
    }
    const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
    // The terminal is opened by the master's name, so the master may close only now; closing it is
    // what hangs the terminal up.
    close(master);
    return terminal;
}

std::string numbered_collection()
{
    std::string collection = "A preamble line\r\n";
    for (int k = 0; k < 188; ++k) {
        collection += "*#*\r\nQuote " + std::to_string(k) + "\r\n";
    }
    return collection + "*#*\r\n\x1A";
}

void ProgramRun::SetUp()
{
    char pattern[] = "/tmp/quimbo-run-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
}

void ProgramRun::TearDown() { shell("rm -rf '" + dir_ + "'"); }

RunResult ProgramRun::run(const std::string& script, long at) const
{
    const int status =
        shell("cd '" + dir_ + "' || exit 99; PATH='" PROGRAMS_DIR "':$PATH; TZ=UTC; " +
              "FAKETIME_FMT=%s; FAKETIME=" + std::to_string(at) + "; LD_PRELOAD='" FAKETIME_LIBRARY "'; " +
              "export PATH TZ FAKETIME_FMT FAKETIME LD_PRELOAD; " + script);
    return {status, read_file(path("out")), read_file(path("err"))};
}

int ProgramRun::shell(const std::string& script)
{
    const int status = std::system(script.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
