// Which files quimbo-import reads and in which order: the choices made on
// what the file system says, and the order of names.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "input_choice.h"
#include "test_helpers.h"

namespace {

struct NameCase {
    const char* name;
    NamePlace place;
    NameKind kind;
    InputChoice choice;
};

void PrintTo(const NameCase& test_case, std::ostream* os) { *os << test_case.name; }

class ChoiceByName : public testing::TestWithParam<NameCase> {};

TEST_P(ChoiceByName, FollowsWhatTheNameStandsFor)
{
    EXPECT_EQ(choose_by_name(GetParam().place, GetParam().kind), GetParam().choice);
}

// The place changes the choice for two kinds only: a directory is read when given but skipped when
// found, so reading goes one level deep, and a pipe is read only when given by name.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChoiceByName,
    testing::Values(NameCase{"regular_given", GivenByName, NameRegular, ReadTheFile},
                    NameCase{"regular_found", FoundInDirectory, NameRegular, ReadTheFile},
                    // Its open says why it cannot be read.
                    NameCase{"missing_given", GivenByName, NameNotFound, ReadTheFile},
                    NameCase{"missing_found", FoundInDirectory, NameNotFound, ReadTheFile},
                    NameCase{"dangling_given", GivenByName, NameDanglingLink, SkipDanglingLink},
                    NameCase{"dangling_found", FoundInDirectory, NameDanglingLink, SkipDanglingLink},
                    NameCase{"directory_given", GivenByName, NameDirectory, ReadTheDirectory},
                    NameCase{"directory_found", FoundInDirectory, NameDirectory, SkipSubdirectory},
                    NameCase{"pipe_given", GivenByName, NameOther, ReadTheFile},
                    NameCase{"pipe_found", FoundInDirectory, NameOther, SkipNotRegular}),
    CaseName{});

struct OpenedCase {
    const char* name;
    OpenedFacts facts;
    InputChoice choice;
};

void PrintTo(const OpenedCase& test_case, std::ostream* os) { *os << test_case.name; }

class ChoiceWhenOpened : public testing::TestWithParam<OpenedCase> {};

TEST_P(ChoiceWhenOpened, SkipsTheOutputIndexesAndRepeats)
{
    EXPECT_EQ(choose_opened(GetParam().facts), GetParam().choice);
}

// The facts are, in order, the output, an index and a file seen before. The first that holds
// decides: {true, true, true} is skipped as the output, {false, true, true} as an index.
INSTANTIATE_TEST_SUITE_P(Cases, ChoiceWhenOpened,
                         testing::Values(OpenedCase{"quote_file", {false, false, false}, ReadTheFile},
                                         OpenedCase{"index", {false, true, false}, SkipIndex},
                                         OpenedCase{"seen", {false, false, true}, SkipSeenFile},
                                         OpenedCase{"output", {true, false, false}, SkipOutput},
                                         OpenedCase{"output_above_all", {true, true, true}, SkipOutput},
                                         OpenedCase{"index_seen", {false, true, true}, SkipIndex}),
                         CaseName{});

TEST(SkipNote, SaysWhyForEverySkip)
{
    for (const InputChoice choice :
         {SkipDanglingLink, SkipSubdirectory, SkipNotRegular, SkipIndex, SkipSeenFile, SkipOutput}) {
        // Searching back from position 0 can match only at the start, so a note without the prefix
        // gives npos, not 0.
        EXPECT_EQ(std::string(skip_note(choice)).rfind("skipped: ", 0), 0U) << choice;
    }
    // A file to be read has an empty note, not a null pointer, which would fail here.
    EXPECT_STREQ(skip_note(ReadTheFile), "");
}

TEST(HiddenName, IsOneThatBeginsWithADot)
{
    // Only a leading dot counts: the one that ends "q." hides nothing, while "." and ".." are
    // hidden like other dot names.
    const std::map<std::string, bool> names{{".", true},      {"..", true},  {".quimbo-x", true},
                                            {"q.dat", false}, {"q.", false}, {"-", false}};
    for (const auto& [name, hidden] : names) {
        EXPECT_EQ(is_hidden_name(name.c_str()), hidden) << name;
    }
}

TEST(SortNames, PutsThemInByteOrder)
{
    std::vector<std::string> names{"r.u8", "\xC3\xA9t\xC3\xA9", "q", "R", "r", "q.dat", "r.dat", "~", "q.u8"};
    std::vector<char*> pointers(names.size());
    // The pointers lead into the strings of names, so that vector must stay alive and unchanged
    // until the order is compared.
    std::transform(names.begin(), names.end(), pointers.begin(),
                   [](std::string& name) { return name.data(); });
    sort_names(pointers.data(), pointers.size());
    // Bytes compare as unsigned: R (0x52) comes before q (0x71), and 0xC3 after ~ (0x7E), where a
    // signed char would put it first. A name that begins another comes before it, as q before
    // q.dat.
    EXPECT_EQ(std::vector<std::string>(pointers.begin(), pointers.end()),
              (std::vector<std::string>{"R", "q", "q.dat", "q.u8", "r", "r.dat", "r.u8", "~",
                                        "\xC3\xA9t\xC3\xA9"}));
}

TEST(SeenFiles, KnowsAFileByItsVolumeAndNumber)
{
    SeenFiles seen{nullptr, 0, 0};
    // Remembers the 100 even numbers from 0 to 198, starting with no storage, so the first and
    // last are asked for below to show that growth loses neither.
    for (std::uint64_t file = 0; file < 200; file += 2) {
        ASSERT_TRUE(remember_file(seen, FileIdentity{7, file}));
    }
    EXPECT_TRUE(has_seen(seen, FileIdentity{7, 0}));
    EXPECT_TRUE(has_seen(seen, FileIdentity{7, 198}));
    // The loop passed over 199, and 0 was remembered on volume 7 alone: both the volume and the
    // number must match.
    EXPECT_FALSE(has_seen(seen, FileIdentity{7, 199}));
    EXPECT_FALSE(has_seen(seen, FileIdentity{8, 0}));
    forget_files(seen);
    // A forgotten set can still be asked, and answers as an empty one.
    EXPECT_FALSE(has_seen(seen, FileIdentity{7, 0}));
}

}  // namespace
