// Types a run of quimbo through quimbo-colour into a shell on a real
// terminal, tmux's, and reads the screen back as a person sees it: as text,
// and with its colours as the terminal took them.
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>

#include "run_fixture.h"

namespace {

constexpr char BANNER_LINE[] =
    "Quimbo Quotes - Quotations copyright the quimbo authors - Program written by the quimbo authors.";

struct TerminalCase {
    const char* name;
    const char* typed;  // the command line typed into the shell
    bool coloured;
};

void PrintTo(const TerminalCase& test_case, std::ostream* os) { *os << test_case.name; }

class TerminalRun : public ProgramRun {
protected:
    // Types the command and waits for the prompt after it; the screen goes to
    // out as text and to coloured with its colours. tmux keeps the real clock:
    // the draw does not matter here, and a stopped clock would stall it.
    void type_into_a_shell(const std::string& typed) const
    {
        run("unset LD_PRELOAD; t() { tmux -S tmux.sock \"$@\"; }; "
            "prompts() { t capture-pane -p | grep -c '^\\$'; }; "
            "wait_for_prompts() { tries=0; until [ \"$(prompts)\" -ge $1 ] || [ $tries -ge 100 ]; "
            "do sleep 0.1; tries=$((tries + 1)); done; }; "
            "t -f /dev/null new-session -d -x 120 -y 30 \"env -u NO_COLOR PS1='$ ' sh\" && "
            "wait_for_prompts 1 && t send-keys '" +
            typed +
            "' Enter && wait_for_prompts 2; "
            "t capture-pane -p >out; t capture-pane -p -e >coloured; t kill-server");
    }
};

class OnATerminal : public TerminalRun, public testing::WithParamInterface<TerminalCase> {};

TEST_P(OnATerminal, ShowsTheQuoteWithoutStrayDigits)
{
    write_file(path("QUIMBO.TXT"), read_file(SHIPPED_COLLECTION));
    type_into_a_shell(GetParam().typed);
    const std::string screen = read_file(path("out"));
    const std::string coloured = read_file(path("coloured"));

    EXPECT_NE(screen.find(std::string("\n") + BANNER_LINE + "\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find("-- Quimbo\n"), std::string::npos) << screen;
    std::istringstream lines(screen);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_FALSE(!line.empty() && line[0] >= '0' && line[0] <= '9') << "a stray digit: " << line;
    }
    if (GetParam().coloured) {
        EXPECT_NE(coloured.find("\x1b[34mQuimbo Quotes - "), std::string::npos) << coloured;
        EXPECT_NE(coloured.find("\x1b[36mProgram written by the quimbo authors."), std::string::npos)
            << coloured;
        EXPECT_NE(coloured.find("\n\x1b[32m"), std::string::npos) << coloured;
    } else {
        EXPECT_EQ(coloured.find('\x1b'), std::string::npos) << coloured;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, OnATerminal,
                         testing::Values(TerminalCase{"in_colour", "quimbo | quimbo-colour", true},
                                         TerminalCase{"without_colour_when_no_color_is_set",
                                                      "quimbo | NO_COLOR=1 quimbo-colour", false},
                                         TerminalCase{"without_colour_on_a_dumb_terminal",
                                                      "quimbo | TERM=dumb quimbo-colour", false}),
                         [](const testing::TestParamInfo<TerminalCase>& param_info) {
                             return std::string(param_info.param.name);
                         });

// The Chinese poems of Debian's fortunes-zh colour their titles and authors
// with colour sequences: made into a collection, they show in those colours,
// and no byte of a sequence shows as text.
TEST_F(TerminalRun, ShowsChineseQuotesInTheColoursOfTheirSource)
{
    const std::string poems = "/usr/share/games/fortunes/tang300";
    if (shell("test -f " + poems) != 0) {
        GTEST_SKIP() << "Debian's fortunes-zh is not installed";
    }
    ASSERT_EQ(run("quimbo-import --pick 188 --seed 1 --output QUIMBO.TXT " + poems + " 2>err").status, 0);
    EXPECT_EQ(read_file(path("err")).find(": /"), std::string::npos)
        << "no warning: " << read_file(path("err"));
    type_into_a_shell("quimbo | quimbo-colour --colour=always");
    const std::string screen = read_file(path("out"));
    const std::string coloured = read_file(path("coloured"));
    const std::string author = "\xE4\xBD\x9C\xE8\x80\x85\xEF\xBC\x9A";  // 作者：, in yellow in the source
    EXPECT_NE(screen.find("\n" + author), std::string::npos) << screen;
    EXPECT_NE(coloured.find("\x1b[33m" + author), std::string::npos) << coloured;
    for (const char* stray : {"[32m", "[33m", "[m"}) {
        EXPECT_EQ(screen.find(stray), std::string::npos) << screen;
    }
}

}  // namespace
