// Types a line into a tool that reads standard input on a real terminal,
// tmux's, then one end of input (Ctrl-D): the tool must end, whatever it
// reads first and however many times standard input is named.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "import_expected.h"
#include "run_fixture.h"
#include "test_helpers.h"

namespace {

struct TypedCase {
    const char* name;
    const char* command;  // reads the terminal
    int status;
    std::optional<std::string> out;  // none: not compared
};

void PrintTo(const TypedCase& test_case, std::ostream* os) { *os << test_case.name; }

class OneEndOfInput : public ProgramRun, public testing::WithParamInterface<TypedCase> {};

// The command runs in a shell on the terminal, its outputs in files; once it
// waits for input, "A" and Enter are typed, then Ctrl-D. A command still
// running some seconds later gets more, so that the test ends.
TEST_P(OneEndOfInput, EndsTheInput)
{
    run("unset LD_PRELOAD; t() { tmux -S tmux.sock \"$@\"; }; prompted() { t capture-pane -p | grep -q "
        "'^\\$'; }; "
        "t -f /dev/null new-session -d -x 120 -y 30 \"PS1='$ ' sh\" && wait_until prompted && "
        "t send-keys \"sh -c 'echo \\$\\$ >pid; exec " +
        std::string(GetParam().command) +
        "' >out 2>err; echo \\$? >status\" Enter && "
        "wait_until test -s pid && wait_until waits_for_input $(cat pid) && "
        "t send-keys A Enter && t send-keys C-d; "
        "tries=0; until wait_for 5 test -s status || [ $tries -ge 3 ]; do echo more >again; t send-keys C-d; "
        "tries=$((tries + 1)); done; "
        "t kill-server");
    EXPECT_EQ(read_file(path("again")), "") << "it read on after the end of its input";
    EXPECT_EQ(read_file(path("status")), std::to_string(GetParam().status) + "\n") << read_file(path("err"));
    if (GetParam().out) {
        EXPECT_EQ(read_file(path("out")), *GetParam().out);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OneEndOfInput,
    testing::Values(TypedCase{"import_that_tells_the_format", "quimbo-import", 0, collection_of({{"A"}})},
                    TypedCase{"import_of_a_format", "quimbo-import --from=fortune", 0,
                              collection_of({{"A"}})},
                    TypedCase{"import_of_standard_input_twice", "quimbo-import --from=fortune - -", 0,
                              collection_of({{"A"}})},
                    // A preamble alone, and no quote to write.
                    TypedCase{"import_of_a_collection", "quimbo-import --from=collection - -", 2, ""},
                    TypedCase{"colour", "quimbo-colour --colour=never", 0, "A\n"},
                    TypedCase{"colour_of_standard_input_twice", "quimbo-colour --colour=never - -", 0, "A\n"},
                    TypedCase{"check", "quimbo-check -", 1, std::nullopt}),
    CaseName{});

}  // namespace
