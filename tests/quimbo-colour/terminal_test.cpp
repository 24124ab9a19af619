// Types a run of quimbo through quimbo-colour into a shell on a real
// terminal, tmux's, and reads the screen back as a person sees it: as text,
// and with its colours as the terminal took them.
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>

#include "run_fixture.h"
#include "test_helpers.h"

namespace {

using namespace std::string_literals;

constexpr char BANNER_LINE[] = "Quimbo Quotes - Copyright the quimbo authors - Made by the quimbo authors.";

struct TerminalCase {
    const char* name;
    const char* typed;  // the command line typed into the shell
    bool coloured;
    // What ends every quote of the collection, as written and as shown.
    std::string signature;
    const char* shown_signature;
};

constexpr char SIGNATURE[] = "-- Quimbo";

// The shipped collection, every quote signed with signature.
std::string signed_collection(const std::string& signature)
{
    std::string collection = read_file(SHIPPED_COLLECTION);
    for (std::size_t at = 0; (at = collection.find(SIGNATURE, at)) != std::string::npos;
         at += signature.size()) {
        collection.replace(at, sizeof SIGNATURE - 1, signature);
    }
    return collection;
}

void PrintTo(const TerminalCase& test_case, std::ostream* os) { *os << test_case.name; }

class OnATerminal : public ProgramRun, public testing::WithParamInterface<TerminalCase> {};

TEST_P(OnATerminal, ShowsTheQuoteWithoutStrayDigits)
{
    write_file(path("QUIMBO.TXT"), signed_collection(GetParam().signature));
    const auto [screen, coloured] = type_into_a_shell(GetParam().typed);

    EXPECT_NE(screen.find(std::string("\n") + BANNER_LINE + "\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find(GetParam().shown_signature + "\n"s), std::string::npos) << screen;
    std::istringstream lines(screen);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_FALSE(!line.empty() && line[0] >= '0' && line[0] <= '9') << "a stray digit: " << line;
    }
    if (GetParam().coloured) {
        EXPECT_NE(coloured.find("\x1b[34mQuimbo Quotes - "), std::string::npos) << coloured;
        EXPECT_NE(coloured.find("\x1b[36mMade by the quimbo authors."), std::string::npos) << coloured;
        EXPECT_NE(coloured.find("\n\x1b[32m"), std::string::npos) << coloured;
    } else {
        EXPECT_EQ(coloured.find('\x1b'), std::string::npos) << coloured;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OnATerminal,
    testing::Values(TerminalCase{"in_colour", "quimbo | quimbo-colour", true, SIGNATURE, SIGNATURE},
                    TerminalCase{"without_colour_when_no_color_is_set", "quimbo | NO_COLOR=1 quimbo-colour",
                                 false, SIGNATURE, SIGNATURE},
                    TerminalCase{"without_colour_on_a_dumb_terminal", "quimbo | TERM=dumb quimbo-colour",
                                 false, SIGNATURE, SIGNATURE},
                    // A collection kept on DOS shows its letters, and its
                    // controls as text, never DOS's glyphs for them.
                    TerminalCase{"a_dos_collection_in_its_letters", "quimbo | quimbo-colour --encoding=cp437",
                                 true, "-- Qu\x82mbo \xAE\x01\xAF", "-- Qu\u00E9mbo \u00AB^A\u00BB"}),
    CaseName{});

// The Chinese poems of Debian's fortunes-zh colour their titles and authors
// with colour sequences: made into a collection, they show in those colours,
// and no byte of a sequence shows as text. The poems kept fit the terminal's
// 30 rows whole, whichever the clock draws, so that the author stays on screen.
TEST_F(ProgramRun, ShowsChineseQuotesInTheColoursOfTheirSource)
{
    const std::string poems = "/usr/share/games/fortunes/tang300";
    if (shell("test -f " + poems) != 0) {
        GTEST_SKIP() << "Debian's fortunes-zh is not installed";
    }
    ASSERT_EQ(run("quimbo-import --from=fortune --max-lines 16 --pick 188 --seed 1 --output QUIMBO.TXT " +
                  poems + " 2>err")
                  .status,
              0);
    EXPECT_EQ(read_file(path("err")).find(": /"), std::string::npos)
        << "no warning: " << read_file(path("err"));
    const auto [screen, coloured] = type_into_a_shell("quimbo | quimbo-colour --colour=always");
    const std::string author = "\xE4\xBD\x9C\xE8\x80\x85\xEF\xBC\x9A";  // 作者：, in yellow in the source
    EXPECT_NE(screen.find("\n" + author), std::string::npos) << screen;
    EXPECT_NE(coloured.find("\x1b[33m" + author), std::string::npos) << coloured;
    for (const char* stray : {"[32m", "[33m", "[m"}) {
        EXPECT_EQ(screen.find(stray), std::string::npos) << screen;
    }
}

}  // namespace
