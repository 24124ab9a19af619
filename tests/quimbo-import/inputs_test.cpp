// Which files quimbo-import reads and in which order, and which quotes it
// keeps: the choices made on what the file system says, the order of names,
// the quotes held under --max-lines and the slots of --fill.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "input_choice.h"
#include "line_limit.h"
#include "quote_fill.h"
#include "quote_pick.h"
#include "test_helpers.h"
#include "test_streams.h"

namespace {

// One row of the table: how the name was reached and what it stands for, with the choice these two
// must lead to.
struct NameCase {
    const char* name;
    NamePlace place;
    NameKind kind;
    InputChoice choice;
};

// GoogleTest finds this overload by argument-dependent lookup and names the case in its messages;
// without it a failure would show the struct as raw bytes.
void PrintTo(const NameCase& test_case, std::ostream* os) { *os << test_case.name; }

class ChoiceByName : public testing::TestWithParam<NameCase> {};

TEST_P(ChoiceByName, FollowsWhatTheNameStandsFor)
{
    EXPECT_EQ(choose_by_name(GetParam().place, GetParam().kind), GetParam().choice);
}

// Each kind stands here twice, given and found, since the place can decide. Regular and missing
// names are read either way and a dangling link is skipped either way. A link loop, a path through
// a file or a pipe is read when given but skipped when found, and a directory found inside another
// is not entered.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChoiceByName,
    testing::Values(NameCase{"regular_given", GivenByName, NameRegular, ReadTheFile},
                    NameCase{"regular_found", FoundInDirectory, NameRegular, ReadTheFile},
                    // Its open says why it cannot be read.
                    NameCase{"missing_given", GivenByName, NameNotFound, ReadTheFile},
                    NameCase{"missing_found", FoundInDirectory, NameNotFound, ReadTheFile},
                    NameCase{"dangling_given", GivenByName, NameDanglingLink, SkipDanglingLink},
                    NameCase{"dangling_found", FoundInDirectory, NameDanglingLink, SkipDanglingLink},
                    NameCase{"loop_given", GivenByName, NameLinkLoop, ReadTheFile},
                    NameCase{"loop_found", FoundInDirectory, NameLinkLoop, SkipLinkLoop},
                    NameCase{"through_a_file_given", GivenByName, NameThroughFile, ReadTheFile},
                    NameCase{"through_a_file_found", FoundInDirectory, NameThroughFile, SkipThroughFile},
                    NameCase{"directory_given", GivenByName, NameDirectory, ReadTheDirectory},
                    NameCase{"directory_found", FoundInDirectory, NameDirectory, SkipSubdirectory},
                    NameCase{"pipe_given", GivenByName, NameOther, ReadTheFile},
                    NameCase{"pipe_found", FoundInDirectory, NameOther, SkipNotRegular}),
    CaseName{});

struct OpenedCase {
    const char* name;
    // The flags tell, in this order, whether the opened file is the output, an index or one
    // already seen.
    OpenedFacts facts;
    InputChoice choice;
};

void PrintTo(const OpenedCase& test_case, std::ostream* os) { *os << test_case.name; }

class ChoiceWhenOpened : public testing::TestWithParam<OpenedCase> {};

TEST_P(ChoiceWhenOpened, SkipsTheOutputIndexesAndRepeats)
{
    EXPECT_EQ(choose_opened(GetParam().facts), GetParam().choice);
}

// The last two rows fix the precedence when several facts hold: output comes before index, and
// index before seen, so {true, true, true} gives SkipOutput and {false, true, true} gives
// SkipIndex.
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
    // The skips are listed by hand, so a new one is checked only once it is added here.
    for (const InputChoice choice : {SkipDanglingLink, SkipLinkLoop, SkipThroughFile, SkipSubdirectory,
                                     SkipNotRegular, SkipIndex, SkipSeenFile, SkipOutput}) {
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // test for the prefix.
        EXPECT_EQ(std::string(skip_note(choice)).rfind("skipped: ", 0), 0U) << choice;
    }
    EXPECT_STREQ(skip_note(ReadTheFile), "");
}

TEST(HiddenName, IsOneThatBeginsWithADot)
{
    // Only the first byte counts: "." and ".." are hidden like any dotted name, while the dot that
    // ends "q." hides nothing.
    const std::map<std::string, bool> names{{".", true},      {"..", true},  {".quimbo-x", true},
                                            {"q.dat", false}, {"q.", false}, {"-", false}};
    for (const auto& [name, hidden] : names) {
        EXPECT_EQ(is_hidden_name(name.c_str()), hidden) << name;
    }
}

TEST(SortNames, PutsThemInByteOrder)
{
    // The names tell byte order from others: "R" (0x52) comes before "q" (0x71), a name before its
    // own extensions, and 0xC3 after "~" (0x7E), which holds only if bytes compare as unsigned.
    std::vector<std::string> names{"r.u8", "\xC3\xA9t\xC3\xA9", "q", "R", "r", "q.dat", "r.dat", "~", "q.u8"};
    // The pointers lead into the strings of names, which must stay unchanged while they are in
    // use; sorting moves the pointers alone.
    std::vector<char*> pointers(names.size());
    std::transform(names.begin(), names.end(), pointers.begin(),
                   [](std::string& name) { return name.data(); });
    sort_names(pointers.data(), pointers.size());
    EXPECT_EQ(std::vector<std::string>(pointers.begin(), pointers.end()),
              (std::vector<std::string>{"R", "q", "q.dat", "q.u8", "r", "r.dat", "r.u8", "~",
                                        "\xC3\xA9t\xC3\xA9"}));
}

TEST(SeenFiles, KnowsAFileByItsVolumeAndNumber)
{
    SeenFiles seen{nullptr, 0, 0};
    // Only even numbers from 0 to 198 are remembered, all on volume 7. So 199 misses by its number
    // alone, and file 0 on volume 8 by its volume alone.
    for (std::uint64_t file = 0; file < 200; file += 2) {
        ASSERT_TRUE(remember_file(seen, FileIdentity{7, file}));
    }
    EXPECT_TRUE(has_seen(seen, FileIdentity{7, 0}));
    EXPECT_TRUE(has_seen(seen, FileIdentity{7, 198}));
    EXPECT_FALSE(has_seen(seen, FileIdentity{7, 199}));
    EXPECT_FALSE(has_seen(seen, FileIdentity{8, 0}));
    forget_files(seen);
    // The emptied set can still be asked, and no longer knows the file it knew before.
    EXPECT_FALSE(has_seen(seen, FileIdentity{7, 0}));
}

// The quotes held under a limit of 2 lines, line by line.
TEST(HeldQuote, HoldsAQuoteWhileItMayStillFit)
{
    HeldQuote held = start_holding(2);
    // No quote has begun yet, so the line belongs to none and is dropped.
    EXPECT_EQ(hold_line(held, "outside", 7), LineDropped);
    hold_new_quote(held);
    EXPECT_EQ(hold_line(held, "A", 1), LineHeld);
    // An empty line counts towards the limit as well: it is held as a bare newline, and "A\n\n"
    // fills both lines.
    EXPECT_EQ(hold_line(held, "", 0), LineHeld);
    EXPECT_TRUE(held_quote_fits(held));
    EXPECT_EQ(std::string(held.quote.lines, held.quote.length), "A\n\n");
    // The third line breaks the limit of 2. QuoteLeftOut comes once, at that line; the quote's
    // later lines are merely dropped.
    EXPECT_EQ(hold_line(held, "C", 1), QuoteLeftOut);
    EXPECT_EQ(hold_line(held, "D", 1), LineDropped);
    EXPECT_FALSE(held_quote_fits(held));
    hold_new_quote(held);
    EXPECT_EQ(hold_line(held, "E", 1), LineHeld);
    // Nothing of the quote left out before may remain in front of the new one's text.
    EXPECT_EQ(std::string(held.quote.lines, held.quote.length), "E\n");
    close_held_quote(held);
    EXPECT_FALSE(held_quote_fits(held));
    release_held_quote(held);
}

TEST(HeldQuote, OfOneLineLeavesOutTheSecond)
{
    HeldQuote held = start_holding(1);
    hold_new_quote(held);
    EXPECT_EQ(hold_line(held, "A", 1), LineHeld);
    EXPECT_EQ(hold_line(held, "B", 1), QuoteLeftOut);
    release_held_quote(held);
}

class FilledSlots : public testing::TestWithParam<std::size_t> {};

TEST_P(FilledSlots, HoldEachQuoteAlikeAndItsRepeatsFarApart)
{
    const std::size_t kept = GetParam();
    std::vector<std::size_t> slots_of(kept);
    // FILLED_SLOTS is one past the last slot, so it can mark a quote that has not come up yet.
    std::vector<std::size_t> last(kept, FILLED_SLOTS);
    for (std::size_t slot = 0; slot < FILLED_SLOTS; ++slot) {
        const std::size_t quote = quote_in_slot(slot, kept);
        // This has to stop the test, since quote is used as an index into both vectors right
        // after.
        ASSERT_LT(quote, kept);
        ++slots_of[quote];
        if (last[quote] != FILLED_SLOTS) {
            // Repeats lie exactly kept slots apart, which means the quotes take turns in a fixed
            // round.
            EXPECT_EQ(slot - last[quote], kept) << "quote " << quote << " again in slot " << slot;
        }
        last[quote] = slot;
    }
    const auto [fewest, most] = std::minmax_element(slots_of.begin(), slots_of.end());
    // With 20 kept, 188 / 20 gives at least 9 slots each; the 8 slots left over give eight quotes
    // a tenth.
    EXPECT_EQ(*fewest, FILLED_SLOTS / kept);
    EXPECT_LE(*most - *fewest, 1U);
    // The kept quotes begin the collection in their order.
    EXPECT_EQ(quote_in_slot(kept - 1, kept), kept - 1);
}

// 1, 2, 94 and 188 divide the 188 slots evenly; 20 and 187 leave a remainder, and with 187 just
// one quote comes twice.
INSTANTIATE_TEST_SUITE_P(Counts, FilledSlots, testing::Values(1, 2, 20, 94, 187, 188));

TEST(FillDescription, SaysHowManySlotsEachQuoteHolds)
{
    // An uneven division names both numbers, an even one a single number, and "slot" is singular
    // only when that number is 1.
    const std::map<std::size_t, std::string> descriptions{
        {1, "1 kept, each in 188 slots"},  {20, "20 kept, each in 9 or 10 slots"},
        {94, "94 kept, each in 2 slots"},  {187, "187 kept, each in 1 or 2 slots"},
        {188, "188 kept, each in 1 slot"},
    };
    for (const auto& [kept, description] : descriptions) {
        char text[100];
        describe_fill(text, sizeof text, kept);
        EXPECT_EQ(text, description);
    }
}

// Three quotes kept by a pick of 5 among 8, written into every slot.
TEST(WriteFilled, WritesEverySlotFromTheQuotesInTheirOrder)
{
    QuotePick pick = start_pick(3, 5);
    for (int k = 0; k < 8; ++k) {
        offer_quote(pick);
        // Each quote's text is its place among those offered, so the expected output can be built
        // from order alone.
        const std::string line = std::to_string(k);
        add_line_to_pick(pick, line.data(), line.size());
        add_line_to_pick(pick, "-", 1);
    }
    // Sorting a copy leaves the pick as it was, so the order write_filled produces owes nothing to
    // this test.
    std::vector<KeptQuote> kept(pick.kept, pick.kept + pick.kept_count);
    std::sort(kept.begin(), kept.end(),
              [](const KeptQuote& a, const KeptQuote& b) { return a.order < b.order; });
    std::string expected;
    for (std::size_t slot = 0; slot < FILLED_SLOTS; ++slot) {
        // With three quotes kept, slots 0, 3 and 6 hold the first of them; slots are numbered from
        // 0 and lines end in CR LF.
        expected +=
            "*#* " + std::to_string(slot) + "\r\n" + std::to_string(kept[slot % 3].order) + "\r\n-\r\n";
    }
    std::FILE* out = output_file();
    CollectionWriter writer = writer_to(out);
    write_filled(pick, writer);
    flush_collection(writer);
    EXPECT_EQ(written_to(out), expected);
    EXPECT_EQ(writer.quotes, FILLED_SLOTS);
    std::fclose(out);
    release_pick(pick);
}

TEST(WriteFilled, WritesNothingOfNoQuote)
{
    QuotePick pick = start_pick(3, 5);
    std::FILE* out = output_file();
    CollectionWriter writer = writer_to(out);
    write_filled(pick, writer);
    flush_collection(writer);
    // With no quote offered, not even the delimiter lines of the slots may appear.
    EXPECT_EQ(written_to(out), "");
    std::fclose(out);
}

}  // namespace
