#include "tool.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "test_streams.h"

#if defined(__GLIBC__)
#include <sys/types.h>
#endif

namespace {

std::string repeated(const std::string& text, std::size_t count)
{
    std::string all;
    for (std::size_t i = 0; i < count; ++i) {
        all += text;
    }
    return all;
}

TEST(OpenInput, DashIsStandardInput) { EXPECT_EQ(open_input("-"), stdin); }

TEST(OpenInput, RefusesADirectoryAndAMissingFile)
{
    EXPECT_EQ(open_input("/"), nullptr);
    EXPECT_EQ(open_input("/nonexistent/file"), nullptr);
}

struct QuotingCase {
    const char* name;
    const char* shown;
};

TEST(QuoteName, QuotesForAShellWhatATerminalWouldTakeOrSplit)
{
    const std::vector<QuotingCase> cases{
        {"QUIMBO.TXT", "QUIMBO.TXT"},
        {"", "''"},
        {"d/f-1_2.txt", "d/f-1_2.txt"},
        {"\xC3\xA9t\xC3\xA9.TXT", "\xC3\xA9t\xC3\xA9.TXT"},  // UTF-8 passes as it stands
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        // The first and last characters of each form of UTF-8.
        {"\xC2\xA0\xC2\xBF\xC3\x80\xDF\xBF", "\xC2\xA0\xC2\xBF\xC3\x80\xDF\xBF"},
        {"\xE0\xA0\x80\xE1\x80\x80\xEC\xBF\xBF\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF",
         "\xE0\xA0\x80\xE1\x80\x80\xEC\xBF\xBF\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF"},
        {"\xF0\x90\x80\x80\xF0\xBF\xBF\xBF\xF1\x80\x80\x80\xF3\xBF\xBF\xBF\xF4\x8F\xBF\xBF",
         "\xF0\x90\x80\x80\xF0\xBF\xBF\xBF\xF1\x80\x80\x80\xF3\xBF\xBF\xBF\xF4\x8F\xBF\xBF"},
        {"\xC3\x7F", "$'\\303\\177'"},  // a second byte that continues nothing
        {"my file", "'my file'"},
        {"it's", "'it'$'\\'''s'"},
        {"say \"hi\"", "'say \"hi\"'"},
        {"a\"b", "'a\"b'"},  // a double quote alone is quoted
        {"x\x1b]0;TITLE\a", "'x'$'\\033'']0;TITLE'$'\\a'"},
        {"\t\n", "$'\\t\\n'"},
        {"a\x7F", "'a'$'\\177'"},
        {"\x9B"
         "2J",
         "$'\\233''2J'"},  // a C1 control outside UTF-8
        {"\xC2\x9B"
         "2J",
         "$'\\302\\233''2J'"},                            // and inside it: a C1 control still
        {"\xC2\x9F", "$'\\302\\237'"},                    // the last of them
        {"a\xC3", "'a'$'\\303'"},                         // a lead byte without its continuation
        {"\xE0\x80\x80", "$'\\340\\200\\200'"},           // an overlong form
        {"\xED\xA0\x80", "$'\\355\\240\\200'"},           // a surrogate
        {"\xF4\x90\x80\x80", "$'\\364\\220\\200\\200'"},  // past U+10FFFF
    };
    for (const QuotingCase& test_case : cases) {
        char quoted[QUOTED_NAME_SIZE];
        EXPECT_STREQ(quote_name(test_case.name, quoted), test_case.shown) << test_case.shown;
    }
}

TEST(QuoteName, EndsATooLongNameInDots)
{
    const std::string name(QUOTED_NAME_SIZE, '\a');
    char quoted[QUOTED_NAME_SIZE];
    const std::string shown = quote_name(name.c_str(), quoted);
    EXPECT_LT(shown.size(), QUOTED_NAME_SIZE);
    EXPECT_EQ(shown.substr(0, 6), "$'\\a\\a");
    EXPECT_EQ(shown.substr(shown.size() - 4), "'...");
}

struct LongNameCase {
    const char* name;
    std::string character;  // the name is this, again and again
    std::string open;       // and its whole form is open, each character's form, close
    std::string form;
    std::string close;
};

// Around the length where a name stops fitting the room: a name is shown whole,
// or cut after a whole character's form and ended in "...", never cut silently,
// and never with dots when nothing was cut.
TEST(QuoteName, CutsOnlyWhatDoesNotFitAndSaysSo)
{
    const std::vector<LongNameCase> cases{
        {"plain", "x", "", "x", ""},
        {"plain_of_three_bytes", "\xE2\x82\xAC", "", "\xE2\x82\xAC", ""},
        {"escaped", "\a", "$'", "\\a", "'"},
        {"escaped_in_octal", "\x1b", "$'", "\\033", "'"},
    };
    for (const LongNameCase& test_case : cases) {
        const std::size_t around = QUOTED_NAME_SIZE / test_case.form.size();
        for (std::size_t count = around - 12; count <= around + 2; ++count) {
            const std::string name = repeated(test_case.character, count);
            const std::string whole = test_case.open + repeated(test_case.form, count) + test_case.close;
            char quoted[QUOTED_NAME_SIZE];
            const std::string shown = quote_name(name.c_str(), quoted);
            const std::string where = std::string(test_case.name) + " of " + std::to_string(count);
            EXPECT_LT(shown.size(), QUOTED_NAME_SIZE) << where;
            if (shown == whole) {
                continue;
            }
            EXPECT_GE(whole.size() + 1, QUOTED_NAME_SIZE - 16) << where << ": cut though it fits";
            if (shown.size() < 3 || shown.substr(shown.size() - 3) != "...") {
                ADD_FAILURE() << where << ": cut without dots";
                continue;
            }
            const std::string kept = shown.substr(0, shown.size() - 3 - test_case.close.size());
            EXPECT_LE(kept.size() + test_case.form.size() + test_case.close.size(), whole.size())
                << where << ": dots, but nothing was cut";
            EXPECT_EQ(whole.substr(0, kept.size()), kept) << where;
            EXPECT_EQ((kept.size() - test_case.open.size()) % test_case.form.size(), 0U)
                << where << ": a character's form was split";
        }
    }
}

struct MessageCase {
    const char* name;
    Subject subject;
    const char* written;
};

// Every message is "program: subject: message", whatever its kind; a name
// from outside is quoted, and a line of it follows it.
TEST(Messages, NameTheProgramAndTheirSubject)
{
    name_program("tool");
    const std::vector<MessageCase> cases{
        {"own_subject", about("--pick"), "tool: --pick: 3 of 'x'\n"},
        {"own_subject_as_it_stands", about("it's"), "tool: it's: 3 of 'x'\n"},
        {"name", about_name("my file"), "tool: 'my file': 3 of 'x'\n"},
        {"name_and_line", about_name("f.txt", 12), "tool: f.txt:12: 3 of 'x'\n"},
        {"name_that_sets_the_title", about_name("x\x1b]0;T\a", 1),
         "tool: 'x'$'\\033'']0;T'$'\\a':1: 3 of 'x'\n"},
        {"the_run", ABOUT_THE_RUN, "tool: 3 of 'x'\n"},
    };
    for (const MessageCase& test_case : cases) {
        std::FILE* warnings = output_file();
        std::FILE* notes = output_file();
        warn(warnings, test_case.subject, "%d of '%s'", 3, "x");
        note(notes, test_case.subject, "%d of '%s'", 3, "x");
        EXPECT_EQ(written_to(warnings), test_case.written) << test_case.name;
        EXPECT_EQ(written_to(notes), test_case.written) << test_case.name;
        std::fclose(warnings);
        std::fclose(notes);
        testing::internal::CaptureStderr();
        EXPECT_EQ(report_trouble(test_case.subject, "%d of '%s'", 3, "x"), EXIT_TROUBLE) << test_case.name;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), test_case.written) << test_case.name;
    }
    // A quiet run writes no note.
    note(nullptr, about("x"), "nothing");
}

#if defined(__GLIBC__)
ssize_t count_write(void* cookie, const char* /*bytes*/, std::size_t size)
{
    ++*static_cast<int*>(cookie);
    return static_cast<ssize_t>(size);
}

// A message, however long, is written whole, in one write while its line
// fits the room (as an unbuffered standard error takes it), so that the
// lines of two programs that share a terminal never mix.
TEST(Messages, AreWrittenWholeInOneWriteWhileTheyFit)
{
    name_program("tool");
    const std::string prefix = "tool: x: ";
    for (std::size_t length = MESSAGE_ROOM - prefix.size() - 3; length <= MESSAGE_ROOM + 2; ++length) {
        const std::string text(length, 'a');
        std::FILE* out = output_file();
        warn(out, about("x"), "%s", text.c_str());
        EXPECT_EQ(written_to(out), prefix + text + "\n") << length;
        std::fclose(out);
        int writes = 0;
        cookie_io_functions_t functions{};
        functions.write = count_write;
        std::FILE* counted = fopencookie(&writes, "w", functions);
        ASSERT_NE(counted, nullptr);
        (void)std::setvbuf(counted, nullptr, _IONBF, 0);
        warn(counted, about("x"), "%s", text.c_str());
        std::fclose(counted);
        EXPECT_EQ(writes == 1, prefix.size() + length < MESSAGE_ROOM)
            << length << " in " << writes << " writes";
    }
}
#endif

}  // namespace
