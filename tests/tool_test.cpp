#include "tool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Walks a command line as a tool with the one option --colour=WHEN does, and
// spells out what it met: "option:VALUE", "missing", "other:ARG" or "operand:ARG".
std::vector<std::string> walk(std::vector<std::string> words)
{
    std::vector<char*> argv(words.size());
    std::transform(words.begin(), words.end(), argv.begin(), [](std::string& word) { return word.data(); });
    ArgumentCursor cursor = arguments_of(static_cast<int>(argv.size()), argv.data());
    std::vector<std::string> met;
    while (const char* argument = next_argument(cursor)) {
        const char* value = nullptr;
        const OptionMatch match = take_option_value(cursor, argument, "--colour", value);
        if (match == ValueGiven) {
            met.push_back(std::string("option:") + value);
        } else if (match == ValueMissing) {
            met.emplace_back("missing");
        } else if (is_option(cursor, argument)) {
            met.push_back(std::string("other:") + argument);
        } else {
            met.push_back(std::string("operand:") + argument);
        }
    }
    return met;
}

struct WalkCase {
    std::vector<std::string> argv;
    std::vector<std::string> met;
};

TEST(ArgumentCursor, WalksTheCommandLineTheGnuWay)
{
    const std::vector<WalkCase> cases{
        {{"tool"}, {}},
        {{"tool", "--colour=always", "a"}, {"option:always", "operand:a"}},
        {{"tool", "--colour", "never", "a"}, {"option:never", "operand:a"}},
        {{"tool", "--colour="}, {"option:"}},
        {{"tool", "a", "--colour"}, {"operand:a", "missing"}},
        {{"tool", "--colours=x", "--col", "-c"}, {"other:--colours=x", "other:--col", "other:-c"}},
        {{"tool", "-", "-x"}, {"operand:-", "other:-x"}},
        // Bytes on either side of '-' and of the option's letters, and high bytes.
        {{"tool", "+x", "-\xE9", "--apples=x", "--colour\xE9"},
         {"operand:+x", "other:-\xE9", "other:--apples=x", "other:--colour\xE9"}},
        {{"tool", "--", "--colour=x", "--", "-"}, {"operand:--colour=x", "operand:--", "operand:-"}},
    };
    for (const WalkCase& test_case : cases) {
        EXPECT_EQ(walk(test_case.argv), test_case.met) << test_case.argv.back();
    }
}

TEST(OpenInput, DashIsStandardInput) { EXPECT_EQ(open_input("-"), stdin); }

TEST(OpenInput, RefusesADirectoryAndAMissingFile)
{
    EXPECT_EQ(open_input("/"), nullptr);
    EXPECT_EQ(open_input("/nonexistent/file"), nullptr);
}

}  // namespace
