/*
 * Runs shell scripts in a temporary directory made for each test and hands back what they left in
 * files there. SetUp stores the directory in dir_, and run changes into it, sets the environment
 * and defines the waiting functions ahead of the caller's script. The memory and screen
 * measurements are longer scripts given to run. Free helpers make pseudo-terminals with one side
 * closed.
 */
#include "run_fixture.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

// The shell functions every run may call; see ProgramRun::run.
const std::string WAITING_FUNCTIONS =
    "wait_for() { tries=$(($1 * 20)); shift; until \"$@\"; do [ $tries -gt 0 ] || return 1; sleep 0.05; "
    "tries=$((tries - 1)); done; }; "
    "wait_until() { wait_for 30 \"$@\"; }; "
    "waits_for_input() { { read -r call rest; } 2>/dev/null </proc/$1/syscall && [ \"$call\" = " +
    std::to_string(SYS_read) +
    " ]; }; "
    "has_read() { awk -v least=\"$2\" '/^rchar:/ { exit !($2 >= least) }' /proc/$1/io 2>/dev/null; }; ";

}  // namespace

// A file that cannot be opened reads as empty, just like one that holds nothing.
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
    // Opened while the master is still held, since ptsname needs it; closing the master afterwards
    // is what makes writes here fail.
    const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
    close(master);
    return terminal;
}

int terminal_that_fails_after(const std::string& bytes)
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        return -1;
    }
    const int other_side = open(ptsname(master), O_RDWR | O_NOCTTY);
    termios raw{};
    bool written = other_side >= 0 && tcgetattr(other_side, &raw) == 0;
    if (written) {
        // Raw, so that the line discipline passes the bytes as they are (no
        // LF made CR LF).
        cfmakeraw(&raw);
        // Nothing reads the master yet, so the bytes must fit the terminal's buffer; a short write
        // counts as failure.
        written = tcsetattr(other_side, TCSANOW, &raw) == 0 &&
                  write(other_side, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }
    if (other_side >= 0) {
        close(other_side);
    }
    if (!written) {
        close(master);
        return -1;
    }
    return master;
}

std::string numbered_collection()
{
    std::string collection = "A preamble line\r\n";
    for (int k = 0; k < 188; ++k) {
        collection += "*#*\r\nQuote " + std::to_string(k) + "\r\n";
    }
    // A separator comes before each quote, so Quote 187 needs this one to close it.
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
    // A failed cd exits with 99 before the script can run elsewhere.
    const int status =
        shell("cd '" + dir_ + "' || exit 99; PATH='" PROGRAMS_DIR "':$PATH; TZ=UTC; " +
              "FAKETIME_FMT=%s; FAKETIME=" + std::to_string(at) + "; LD_PRELOAD='" FAKETIME_LIBRARY "'; " +
              "export PATH TZ FAKETIME_FMT FAKETIME LD_PRELOAD; " + WAITING_FUNCTIONS + script);
    return {status, read_file(path("out")), read_file(path("err"))};
}

PeakMemory ProgramRun::peak_memory(const std::string& command) const
{
    // The thresholds on rchar are 1048576 bytes (1 MiB) and 68157440 (65 MiB), so 64 MiB lie
    // between the samples. If the first wait times out, the second is skipped, both values become
    // 0, and the process is still killed.
    run(command +
        " & reader=$!; peak() { awk '/^VmHWM:/ { print $2 }' /proc/$reader/status; }; "
        "wait_for 60 has_read $reader 1048576 && early=$(peak) && "
        "wait_for 60 has_read $reader 68157440 && late=$(peak); "
        "kill $reader 2>/dev/null; wait $reader 2>/dev/null; echo \"${early:-0} ${late:-0}\" >peaks");
    PeakMemory peaks;
    if (std::sscanf(read_file(path("peaks")).c_str(), "%ld %ld", &peaks.early_kib, &peaks.late_kib) != 2) {
        return {};
    }
    return peaks;
}

// typed goes between single quotes in the script, so it must hold none. The typed line itself
// starts with the first prompt, so a second line beginning with $ is taken as the next prompt;
// output beginning with $ would count too.
Screen ProgramRun::type_into_a_shell(const std::string& typed) const
{
    // In UTF-8, so that a character of more than one byte takes one column.
    run("unset LD_PRELOAD; t() { LC_ALL=C.UTF-8 tmux -u -S tmux.sock \"$@\"; }; "
        "prompts() { [ \"$(t capture-pane -p | grep -c '^\\$')\" -ge $1 ]; }; "
        "t -f /dev/null new-session -d -x 80 -y 30 \"env -u NO_COLOR PS1='$ ' sh\" && "
        "wait_until prompts 1 && t send-keys '" +
        typed +
        "' Enter && wait_until prompts 2; "
        "t capture-pane -p >screen; t capture-pane -p -e >coloured; t kill-server");
    return {read_file(path("screen")), read_file(path("coloured"))};
}

int ProgramRun::shell(const std::string& script)
{
    const int status = std::system(script.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
