// The break engines on the lines of Debian's fortune files where a wrap by
// fewer rules went wrong, and on the clusters that a cut must not split.
// Each row writes its text with ÷ where a break falls: a line break
// opportunity for the line breaking (¶ where the line must end), a cluster
// boundary inside the text for the clusters.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "break_classes.h"
#include "byte_names.h"
#include "cluster_breaking.h"
#include "line_breaking.h"
#include "test_helpers.h"
#include "utf8.h"

namespace {

constexpr char MARK[] = "\u00F7";            // ÷
constexpr char MANDATORY_MARK[] = "\u00B6";  // ¶
constexpr std::size_t MARK_LENGTH = sizeof MARK - 1;
static_assert(sizeof MANDATORY_MARK == sizeof MARK);

// The characters of a text of valid UTF-8: each code point and where it begins.
struct Character {
    std::uint32_t code_point;
    std::size_t offset;
};

std::vector<Character> characters_of(const std::string& text)
{
    std::vector<Character> characters;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = bytes[at] < ASCII_END ? 1 : utf8_character_length(bytes + at, text.size() - at);
        if (length == 0) {
            ADD_FAILURE() << "a row's text is not UTF-8 at byte " << at;
            length = 1;
        }
        characters.push_back({utf8_code_point(bytes + at, length), at});
        at += length;
    }
    return characters;
}

// The text of a row without its marks.
std::string unmarked(const char* marked)
{
    std::string text = marked;
    for (const char* mark : {MARK, MANDATORY_MARK}) {
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
            text.erase(at, MARK_LENGTH);
        }
    }
    return text;
}

// A place where a mark goes, and which.
struct Marked {
    std::size_t offset;
    const char* mark;
};

// The text with its marks, which come in the order of the text.
std::string marked_at(const std::string& text, const std::vector<Marked>& marks)
{
    std::string marked = text;
    for (auto each = marks.rbegin(); each != marks.rend(); ++each) {
        marked.insert(each->offset, each->mark);
    }
    return marked;
}

// The text marked where the line breaking finds a break opportunity, as a
// wrap would see them: an undecided break is marked once it stands.
std::string line_breaks_marked(const std::string& text)
{
    std::vector<Marked> marks;
    LineBreaker breaker;
    std::size_t undecided = 0;
    for (const Character& each : characters_of(text)) {
        switch (line_break_before(breaker, break_traits_of(each.code_point).line)) {
            case NoBreak:
                break;
            case Break:
                marks.push_back({each.offset, MARK});
                break;
            case MandatoryBreak:
                marks.push_back({each.offset, MANDATORY_MARK});
                break;
            case UndecidedBreak:
                undecided = each.offset;
                break;
            case UndecidedBreakStands:
                marks.push_back({undecided, MARK});
                break;
        }
    }
    if (undecided_break_stands_at_end(breaker)) {
        marks.push_back({undecided, MARK});
    }
    return marked_at(text, marks);
}

// The text marked at each cluster boundary inside it.
std::string cluster_boundaries_marked(const std::string& text)
{
    std::vector<Marked> marks;
    ClusterBreaker breaker;
    for (const Character& each : characters_of(text)) {
        if (cluster_boundary_before(breaker, break_traits_of(each.code_point).cluster) && each.offset > 0) {
            marks.push_back({each.offset, MARK});
        }
    }
    return marked_at(text, marks);
}

struct MarkedRow {
    const char* name;
    const char* marked;
};

class LineBreaks : public testing::TestWithParam<MarkedRow> {};

TEST_P(LineBreaks, FallWhereTheRulesPutThem)
{
    EXPECT_EQ(line_breaks_marked(unmarked(GetParam().marked)), GetParam().marked);
}

// Taken from the quote files of Debian's fortune packages, but for the
// characters that none of them holds (a zero width space, emoji, a
// decomposed accent or Hangul syllable), put into the same kind of text.
INSTANTIATE_TEST_SUITE_P(
    FortuneLines, LineBreaks,
    testing::Values(
        // LB21 forbids a break before a hyphen, LB31 allows one after it.
        MarkedRow{"hyphen_in_russian", "грабители ÷по-÷прежнему ÷становятся ÷героями."},
        MarkedRow{"hyphen_in_english", "old, ÷well-÷known ÷quotations."},
        MarkedRow{"hyphen_in_czech", "skutečně ÷zrazen. ÷Učiní-÷li ÷ženu"},
        MarkedRow{"hyphen_in_bulgarian", "от ÷най-÷приятното ÷заблуждение."},
        // LB13 forbids a break before /, ? and !; none forbids one after them.
        MarkedRow{"after_a_solidus", "why ÷the ÷on/÷off ÷switch"},
        MarkedRow{"solidus_of_an_address", "错÷误÷报÷告：÷http://÷bugs.debian.org/÷<package_name>"},
        MarkedRow{"after_a_question_mark", "uponthehill?÷andIsaidYesIsee"},
        MarkedRow{"after_an_exclamation_mark", "K!÷sdra ÷potěžkal"},
        // A full-width comma (CL) or colon (NS) before Latin text (LB31).
        MarkedRow{"after_a_full_width_comma", "在÷个÷别÷软÷件÷包÷中，÷README.Debian ÷文÷件"},
        MarkedRow{"after_a_full_width_colon", "承÷诺÷软÷件÷自÷由：÷Debian ÷社÷群"},
        // LB8: a break after a zero width space, after the spaces that follow it.
        MarkedRow{"at_a_zero_width_space", "Debian\u200B÷hints"},
        MarkedRow{"after_spaces_after_a_zero_width_space", "Debian\u200B ÷hints"},
        // B2 breaks on both sides (LB31) but between two of them (LB17).
        MarkedRow{"beside_an_em_dash", "Alt ÷键÷和÷F1÷—÷F6÷之÷一"},
        MarkedRow{"between_two_em_dashes", "第÷2÷章 ÷—— ÷Debian"},
        // LB22: none before an ellipsis; LB13: none before the 。.
        MarkedRow{"before_an_ellipsis", "正÷確÷に÷保÷つ÷に÷は……。÷電÷源"},
        // LB15: none between a quotation mark, spaces and an opening bracket.
        MarkedRow{"quotation_mark_space_bracket", "Pratchett, ÷\"Trzy ÷wiedźmy\" (?)"},
        // LB25: PR joins an OP only when a number follows it.
        MarkedRow{"dollar_before_a_bracket", "$ ÷echo ÷$÷(date ÷-÷R)"},
        MarkedRow{"dollar_before_a_bracket_and_a_space", "$÷( x"},
        MarkedRow{"dollar_before_a_number", "costs ÷$(12.35) ÷now"},
        MarkedRow{"dollar_before_a_full_width_bracket", "成÷本 ÷$÷（见÷下）"},
        MarkedRow{"date_with_solidi", "Bruno ÷Gambarotta, ÷20/2/1997, ÷RaiUno"},
        MarkedRow{"percentage", "of ÷5.75% ÷per ÷year."},
        MarkedRow{"ideograph_after_a_bracketed_number", "可÷写 ÷(=2)÷和÷可÷执÷行"},
        // LB30a, LB8a, LB30b, LB9, LB26: the clusters below hold no break.
        MarkedRow{"flags", "\U0001F1E9\U0001F1EA÷\U0001F1EB\U0001F1F7÷\U0001F1E9"},
        MarkedRow{"flags_after_a_letter", "a÷\U0001F1E9\U0001F1EA÷\U0001F1EB\U0001F1F7"},
        MarkedRow{"emoji_zwj_sequence", "\U0001F468\u200D\U0001F469\u200D\U0001F467÷\U0001F44D"},
        MarkedRow{"skin_tone", "\U0001F44D\U0001F3FD÷\U0001F44D"},
        MarkedRow{"combining_accent", "Cafe\u0301 ÷ok"},
        MarkedRow{"decomposed_hangul", "\u1112\u1161\u11AB÷\u1100\u1173\u11AF"},
        // Rules that no fortune line reaches. LB4: a line separator ends the
        // line. LB21a: no break after a Hebrew letter and a maqaf, but for
        // LB20's before an object. LB21 and LB31 around an en dash (BA).
        // LB8a before LB25: a ZWJ joins a dollar to a bracket.
        MarkedRow{"line_separator", "one\u2028¶two"},
        MarkedRow{"hebrew_maqaf", "\u05D1\u05D9\u05EA\u05BE\u05E1\u05E4\u05E8"},
        MarkedRow{"object_after_a_hebrew_maqaf", "\u05E1\u05E4\u05E8\u05BE÷\uFFFC"},
        MarkedRow{"en_dash_between_numbers", "pages ÷10\u2013÷12"},
        MarkedRow{"zwj_between_a_dollar_and_a_bracket", "$\u200D(x"}),
    CaseName{});

class ClusterBoundaries : public testing::TestWithParam<MarkedRow> {};

TEST_P(ClusterBoundaries, FallBetweenWhatAReaderSeesAsOneCharacter)
{
    EXPECT_EQ(cluster_boundaries_marked(unmarked(GetParam().marked)), GetParam().marked);
}

INSTANTIATE_TEST_SUITE_P(Clusters, ClusterBoundaries,
                         testing::Values(
                             // GB12, GB13: regional indicators pair off, an odd one stands alone.
                             MarkedRow{"flags", "\U0001F1E9\U0001F1EA÷\U0001F1EB\U0001F1F7÷\U0001F1E9"},
                             MarkedRow{"flag_then_emoji", "\U0001F1E9\U0001F1EA÷\U0001F44D"},
                             // GB11: a ZWJ joins two pictographs, but joins nothing to a letter.
                             MarkedRow{"emoji_zwj_sequence", "\U0001F468\u200D\U0001F469\u200D\U0001F467÷x"},
                             MarkedRow{"zwj_after_a_skin_tone", "\U0001F468\U0001F3FD\u200D\U0001F469÷x"},
                             MarkedRow{"zwj_after_a_letter", "a\u200D÷\U0001F469"},
                             // GB9: an emoji modifier and a combining mark extend the character before.
                             MarkedRow{"skin_tone", "\U0001F44D\U0001F3FD÷x"},
                             MarkedRow{"combining_accent", "C÷a÷f÷e\u0301÷ ÷o÷k"},
                             // GB6, GB7, GB8: a syllable of jamo, and a precomposed one after it.
                             MarkedRow{"decomposed_hangul", "\u1112\u1161\u11AB÷\u1100\u1173\u11AF÷\uD55C"},
                             // GB3, GB4, GB5: CR LF is one, and stands apart.
                             MarkedRow{"line_end", "a÷\r\n÷b"},
                             // GB9a, GB9b: a spacing mark and what a prepended mark comes before.
                             MarkedRow{"devanagari_spacing_mark", "\u0915\u093F÷\u0915"},
                             MarkedRow{"prepended_mark", "\u0600\u0661÷\u0662"}),
                         CaseName{});

// The line making decodes valid UTF-8 alone, but a code point past Unicode
// is no index past the tables either: it is an unknown character (XX, which
// LB1 makes AL).
TEST(BreakTraits, PastTheLastCodePointAreThoseOfAnUnknownCharacter)
{
    for (const std::uint32_t code_point : {std::uint32_t{0x110000}, std::uint32_t{0xFFFFFFFF}}) {
        const BreakTraits traits = break_traits_of(code_point);
        EXPECT_EQ(traits.line, LineAL) << code_point;
        EXPECT_EQ(traits.cluster, ClusterOther) << code_point;
        EXPECT_EQ(traits.width, 1) << code_point;
    }
}

}  // namespace
