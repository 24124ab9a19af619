// A collection that tries to take over the terminal it is shown on: its quote
// sets the title, writes the clipboard, clears the screen, rings the bell and
// sends an 8-bit CSI. quimbo | quimbo-colour is typed into a shell on tmux's
// terminal, which is then asked what happened to it; and quimbo-check reports
// each of those lines.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "run_fixture.h"
#include "test_helpers.h"

namespace {

using namespace std::string_literals;

// The quote's lines, as written and as quimbo-colour shows them.
struct HostileLine {
    std::string written;
    std::string shown;
};

const HostileLine HOSTILE_LINES[] = {
    {"Title one \x1b]0;HACKED\x07 after the first title", "Title one ^[]0;HACKED^G after the first title"},
    {"Title two \x1b]2;HACKED TOO\x1b\\ after the second title",
     "Title two ^[]2;HACKED TOO^[\\ after the second title"},
    {"Clipboard \x1b]52;c;SEFDS0VE\x07 after the clipboard",
     "Clipboard ^[]52;c;SEFDS0VE^G after the clipboard"},
    {"Clear \x1b[2J after the clear", "Clear ^[[2J after the clear"},
    {"Bell \x07 after the bell", "Bell ^G after the bell"},
    {"Eight-bit \x9b"s + "31m after the eight-bit CSI", "Eight-bit M-^[31m after the eight-bit CSI"},
    {"UTF-8 \xc2\x9b"s + "31m after the CSI in UTF-8", "UTF-8 M-^[31m after the CSI in UTF-8"},
};

// Every draw shows the hostile quote: it is each of the 188, on lines 3 to 9
// for quote 0.
std::string hostile_collection()
{
    std::string quote;
    for (const HostileLine& line : HOSTILE_LINES) {
        quote += line.written + "\n";
    }
    std::string collection = "A preamble.\n";
    for (int k = 0; k < 188; ++k) {
        collection += "*#*\n" + quote;
    }
    return collection + "*#*\n";
}

struct HostileCase {
    const char* name;
    const char* typed;  // the command line typed into the shell
    bool acts;          // whether the quote's controls reach the terminal
};

void PrintTo(const HostileCase& test_case, std::ostream* os) { *os << test_case.name; }

class HostileQuote : public ProgramRun, public testing::WithParamInterface<HostileCase> {
protected:
    // Types the command, which echoes a mark when it is done (the screen
    // clear may leave no prompt to count), and records the pane's title
    // before and after, whether its bell rang, its paste buffers (the
    // clipboard, which tmux is told to let the pane write) and its screen.
    void type_into_a_shell(const std::string& typed) const
    {
        run("unset LD_PRELOAD; t() { tmux -S tmux.sock \"$@\"; }; "
            "wait_for() { tries=0; until t capture-pane -p | grep -q \"$1\" || [ $tries -ge 100 ]; "
            "do sleep 0.1; tries=$((tries + 1)); done; }; "
            "t -f /dev/null new-session -d -x 120 -y 30 \"env -u NO_COLOR PS1='$ ' sh\" && "
            "t set-option -g set-clipboard on && wait_for '^\\$' && "
            "t display-message -p '#{pane_title}' >title_before && t send-keys '" +
            typed +
            "; echo RUN\"\"DONE' Enter && wait_for '^RUNDONE$'; "
            "t display-message -p '#{pane_title}' >title_after; t display-message -p '#{window_bell_flag}' "
            ">bell; "
            "t list-buffers >buffers; t capture-pane -p >out; t kill-server");
    }
};

TEST_P(HostileQuote, ReachesTheTerminalOnlyWhenAllBytesPass)
{
    collection(hostile_collection());
    type_into_a_shell(GetParam().typed);
    const std::string screen = read_file(path("out"));
    const std::string title_after = read_file(path("title_after"));
    const std::string buffers = read_file(path("buffers"));
    const std::string bell = read_file(path("bell"));
    ASSERT_NE(screen.find("\nRUNDONE\n"), std::string::npos) << screen;
    if (GetParam().acts) {
        EXPECT_EQ(title_after, "HACKED TOO\n");
        EXPECT_NE(buffers.find("\"HACKED\""), std::string::npos) << buffers;
        EXPECT_EQ(bell, "1\n");
        return;
    }
    EXPECT_EQ(title_after, read_file(path("title_before")));
    EXPECT_EQ(buffers, "");
    EXPECT_EQ(bell, "0\n");
    EXPECT_NE(screen.find(std::string("$ ") + GetParam().typed), std::string::npos) << "cleared:\n" << screen;
    for (const HostileLine& line : HOSTILE_LINES) {
        EXPECT_NE(screen.find("\n" + line.shown + "\n"), std::string::npos) << line.shown << " in\n"
                                                                            << screen;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileQuote,
    testing::Values(HostileCase{"in_colour", "quimbo | quimbo-colour", false},
                    HostileCase{"in_colour_always", "quimbo | quimbo-colour --colour=always", false},
                    // The yardstick: unfiltered, the quote does take over the terminal.
                    HostileCase{"never_passes_every_byte", "quimbo | quimbo-colour --colour=never", true}),
    CaseName{});

TEST_F(ProgramRun, QuimboCheckReportsEachHostileLine)
{
    collection(hostile_collection());
    const RunResult result = run("quimbo-check >out 2>err");
    EXPECT_EQ(result.status, 1);
    const std::string sequence =
        ": terminal control sequence: it acts on the terminal quimbo's output is shown on\n";
    const std::string quote_0 = "QUIMBO.TXT:3" + sequence + "QUIMBO.TXT:4" + sequence + "QUIMBO.TXT:5" +
                                sequence + "QUIMBO.TXT:6" + sequence +
                                "QUIMBO.TXT:7: bell: it rings the terminal quimbo's output is shown on\n"
                                "QUIMBO.TXT:8" +
                                sequence + "QUIMBO.TXT:9" + sequence;
    EXPECT_EQ(result.out.substr(0, quote_0.size()), quote_0);
    EXPECT_NE(result.out.find("\nQUIMBO.TXT: 1316 findings\n"), std::string::npos)
        << result.out.substr(0, 2000);
    EXPECT_EQ(result.err, "");
}

}  // namespace
