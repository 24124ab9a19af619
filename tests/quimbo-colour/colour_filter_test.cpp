/*
 * Feeds byte strings to the colour filter read by read and compares the output, with the codes
 * turned into terminal colours and with the codes removed. A filter keeps state between reads:
 * bytes held back until the next one settles their meaning, and whether a colour is still on. The
 * helpers therefore pass one filter through the reads in order and then finish it, which releases
 * the held bytes and resets the colour. Tables hold the cases for UTF-8 and for 8-bit encodings;
 * single tests cover where reads are cut, how much room the output takes and how the mode is
 * chosen.
 */
#include "colour_filter.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "test_helpers.h"
#include "text_encoding.h"

namespace {

using namespace std::string_literals;

// Each read's output in a room of exactly the size the filter asks for, so
// that the sanitizer build sees a write past it.
std::string filtered(ColourFilter& filter, const std::string& read)
{
    std::vector<char> room(filtered_room(read.size()));
    // The filter is taken by reference because this call changes it: what the read leaves open is
    // settled by the next call, or by the finish.
    const std::size_t length = filter_colours(filter, read.data(), read.size(), room.data());
    EXPECT_LE(length, room.size());
    // Built from pointer and length, so that a NUL in the output does not end the string early.
    return {room.data(), length};
}

// Ends the stream: a held 0x03, CR or cut character is written as the text it turned out to be,
// and then the reset if a colour is still on. FINISH_ROOM has to hold both together.
std::string finished(ColourFilter& filter)
{
    std::vector<char> room(FINISH_ROOM);
    const std::size_t length = finish_colours(filter, room.data());
    EXPECT_LE(length, room.size());
    return {room.data(), length};
}

// The whole output of the reads, in order, and the finish; encoding: as
// find_encoding names it, null for UTF-8.
std::string filtered_whole(ColourMode mode, const std::vector<std::string>& reads,
                           const char* encoding = nullptr)
{
    // find_encoding is skipped for a null name, and the filter then gets a null encoding. One
    // filter serves all the reads; a new one for each would lose a code split between two of them.
    ColourFilter filter = colour_filter(mode, encoding != nullptr ? find_encoding(encoding) : nullptr);
    std::string output;
    for (const std::string& read : reads) {
        output += filtered(filter, read);
    }
    // The finish belongs to the expected text of the tables, which is why most coloured rows end
    // in a reset that no read has written.
    return output + finished(filter);
}

struct FilterCase {
    // The table's last argument makes this the test's name, so it has to be unique there and may
    // hold only letters, digits and underscores.
    const char* name;
    // The elements are separate calls of the filter, so {"a\r", "\nb"} and {"a\r\nb"} test
    // different paths. An empty element is a read of no bytes.
    std::vector<std::string> reads;
    std::string shown;     // with the codes shown as colours
    // Control bytes stay as they are here; the caret notation belongs to the shown form alone.
    std::string stripped;  // with the codes removed
};

void PrintTo(const FilterCase& test_case, std::ostream* os) { *os << test_case.name; }

class Filter : public testing::TestWithParam<FilterCase> {};

// Both tests run over the same rows, so a new row has to state the shown and the stripped output.
TEST_P(Filter, ShowsTheCodes) { EXPECT_EQ(filtered_whole(ShowColours, GetParam().reads), GetParam().shown); }

TEST_P(Filter, RemovesTheCodes)
{
    EXPECT_EQ(filtered_whole(StripColours, GetParam().reads), GetParam().stripped);
}

// A code is 0x03 and exactly one digit: 0x03 and 22024 give green and the text 2024. Code 0 writes
// the reset itself, so no further one follows at the end. A control byte shows as a caret and the
// byte with bit 0x40 flipped, and one of 0x80 to 0x9F with M- in front: 0x9B less 0x80 is 0x1B,
// hence M-^[. Many literals are cut after a hex escape because the escape would otherwise take in
// the digits or the letters a to f that follow. The s suffix keeps the NUL bytes inside a literal.
INSTANTIATE_TEST_SUITE_P(
    Cases, Filter,
    testing::Values(
        FilterCase{"no_input", {}, "", ""}, FilterCase{"an_empty_read", {""}, "", ""},
        FilterCase{"text_alone_passes", {"plain text\n"}, "plain text\n", "plain text\n"},
        FilterCase{"code_0_is_the_default_colour", {"\x03"s + "0a"}, "\x1b[0ma", "a"},
        FilterCase{"code_1_is_blue", {"\x03"s + "1a"}, "\x1b[34ma\x1b[0m", "a"},
        FilterCase{"code_2_is_green", {"\x03"s + "2a"}, "\x1b[32ma\x1b[0m", "a"},
        FilterCase{"code_3_is_cyan", {"\x03"s + "3a"}, "\x1b[36ma\x1b[0m", "a"},
        FilterCase{"code_4_is_red", {"\x03"s + "4a"}, "\x1b[31ma\x1b[0m", "a"},
        FilterCase{"code_5_is_magenta", {"\x03"s + "5a"}, "\x1b[35ma\x1b[0m", "a"},
        FilterCase{"code_6_is_brown", {"\x03"s + "6a"}, "\x1b[33ma\x1b[0m", "a"},
        FilterCase{"code_7_is_light_grey", {"\x03"s + "7a"}, "\x1b[37ma\x1b[0m", "a"},
        FilterCase{"code_8_is_dark_grey", {"\x03"s + "8a"}, "\x1b[90ma\x1b[0m", "a"},
        FilterCase{"code_9_is_light_blue", {"\x03"s + "9a"}, "\x1b[94ma\x1b[0m", "a"},
        FilterCase{"a_code_takes_one_digit_only",
                   {"\x03"s + "22024 was a year\n"},
                   "\x1b[32m2024 was a year\n\x1b[0m",
                   "2024 was a year\n"},
        FilterCase{"codes_in_a_row", {"\x03"s + "1\x03" + "3x"}, "\x1b[34m\x1b[36mx\x1b[0m", "x"},
        FilterCase{"a_quimbo_run",
                   {"\n\x03"s + "1Title - \x03" + "3Credit.\n\n\x03" + "2A line.\n\x03" + "0\n\n"},
                   "\n\x1b[34mTitle - \x1b[36mCredit.\n\n\x1b[32mA line.\n\x1b[0m\n\n",
                   "\nTitle - Credit.\n\nA line.\n\n\n"},
        FilterCase{"code_0_ends_the_colour_so_no_reset_follows",
                   {"\x03"s + "2a\x03" + "0b"},
                   "\x1b[32ma\x1b[0mb",
                   "ab"},
        FilterCase{
            "the_last_code_decides_the_reset", {"\x03"s + "0a\x03" + "5b"}, "\x1b[0ma\x1b[35mb\x1b[0m", "ab"},
        FilterCase{"a_mark_before_a_letter_is_no_code", {"a\x03x"s}, "a^Cx", "a\x03x"},
        FilterCase{"bytes_beside_the_digits_are_no_code", {"\x03/\x03:"s}, "^C/^C:", "\x03/\x03:"},
        FilterCase{"a_mark_at_the_end_is_no_code", {"a\x03"s}, "a^C", "a\x03"},
        FilterCase{"a_mark_before_a_code", {"\x03\x03"s + "4x"}, "^C\x1b[31mx\x1b[0m", "\x03x"},
        // Shown, a control byte is text in caret notation; removed, the
        // codes alone go.
        FilterCase{"nul_high_bytes_and_escape",
                   {"\0\xff\x80\x1b[1m\n"s},
                   "^@\xff"
                   "M-^@^[[1m\n",
                   "\0\xff\x80\x1b[1m\n"s},
        FilterCase{"control_bytes_in_caret_form",
                   {"\ta\x01\x07\x1b[2J\x1f\x7f\n"},
                   "\ta^A^G^[[2J^_^?\n",
                   "\ta\x01\x07\x1b[2J\x1f\x7f\n"},
        // Text of eight bytes and more is looked at eight bytes at a time.
        FilterCase{"controls_among_long_text",
                   {"0123456789\x1f"
                    "abcdefgh~\x7f"
                    "ABCDEFGH\x9b"
                    "ijklmnop \xc3\xa9 "},
                   "0123456789^_abcdefgh~^?ABCDEFGHM-^[ijklmnop \xc3\xa9 ",
                   "0123456789\x1f"
                   "abcdefgh~\x7f"
                   "ABCDEFGH\x9b"
                   "ijklmnop \xc3\xa9 "},
        FilterCase{"title_set_as_text", {"\x1b]0;HACKED\x07"}, "^[]0;HACKED^G", "\x1b]0;HACKED\x07"},
        FilterCase{"c1_bytes_outside_utf8",
                   {"\x9b"
                    "31m\x80\x9f\x85"},
                   "M-^[31mM-^@M-^_M-^E",
                   "\x9b"
                   "31m\x80\x9f\x85"},
        FilterCase{"utf8_and_latin_1_pass",
                   {"\xe2\x80\x9b\xc5\x9c\xf0\x9f\x98\x80\xe9t\xe9\xa0"},
                   "\xe2\x80\x9b\xc5\x9c\xf0\x9f\x98\x80\xe9t\xe9\xa0",
                   "\xe2\x80\x9b\xc5\x9c\xf0\x9f\x98\x80\xe9t\xe9\xa0"},
        // U+0080..U+009F in UTF-8 are the C1 controls of their value, and
        // show as the bytes do; what follows is text.
        FilterCase{"c1_controls_in_utf8",
                   {"\xc2\x9b"
                    "2J\xc2\x9d"
                    "0;t\xc2\x9c\xc2\x85\xc2\x80\xc2\x9f"},
                   "M-^[2JM-^]0;tM-^\\M-^EM-^@M-^_",
                   "\xc2\x9b"
                   "2J\xc2\x9d"
                   "0;t\xc2\x9c\xc2\x85\xc2\x80\xc2\x9f"},
        FilterCase{"c1_in_utf8_split_between_reads",
                   {"a\xc2",
                    "\x9b"
                    "2J"},
                   "aM-^[2J",
                   "a\xc2\x9b"
                   "2J"},
        FilterCase{
            "text_after_the_c1_lead_passes", {"\xc2\xa0\xc2\xbf"}, "\xc2\xa0\xc2\xbf", "\xc2\xa0\xc2\xbf"},
        FilterCase{"a_code_inside_a_c1_in_utf8_leaves_its_byte",
                   {"\xc2\x03"
                    "2\x9b"
                    "2J"},
                   "\xc2\x1b[32mM-^[2J\x1b[0m",
                   "\xc2\x9b"
                   "2J"},
        FilterCase{
            "broken_utf8_shows_its_c1_byte", {"\xe2\x9bx\xe2\x82"}, "\xe2M-^[x\xe2M-^B", "\xe2\x9bx\xe2\x82"},
        FilterCase{"cr_before_lf_passes", {"a\r\nb\rc\r\r\nd\r"}, "a\r\nb^Mc^M\r\nd^M", "a\r\nb\rc\r\r\nd\r"},
        FilterCase{"a_cr_lf_split_between_reads", {"a\r", "\nb"}, "a\r\nb", "a\r\nb"},
        FilterCase{"a_lone_cr_split_between_reads", {"a\r", "", "b"}, "a^Mb", "a\rb"},
        FilterCase{"a_cr_held_before_a_code",
                   {"\r",
                    "\x03"
                    "2a"},
                   "^M\x1b[32ma\x1b[0m",
                   "\ra"},
        FilterCase{
            "a_character_split_between_reads", {"\xe2\x80", "\x9b!"}, "\xe2\x80\x9b!", "\xe2\x80\x9b!"},
        FilterCase{"a_character_a_byte_at_a_time",
                   {"\xf0", "\x9f", "", "\x98", "\x80"},
                   "\xf0\x9f\x98\x80",
                   "\xf0\x9f\x98\x80"},
        FilterCase{"a_cut_character_then_text", {"\xe2\x80", "x"}, "\xe2M-^@x", "\xe2\x80x"},
        FilterCase{"a_cut_character_of_text_bytes_then_text", {"\xe0\xa0", "x"}, "\xe0\xa0x", "\xe0\xa0x"},
        FilterCase{"a_cut_character_at_the_end", {"x\xf0\x9f\x98"}, "x\xf0M-^_M-^X", "x\xf0\x9f\x98"},
        FilterCase{"a_mark_held_before_a_character",
                   {"\x03", "\xe2", "\x82\xac"},
                   "^C\xe2\x82\xac",
                   "\x03\xe2\x82\xac"},
        FilterCase{"a_code_split_between_reads", {"a\x03"s, "2b"}, "a\x1b[32mb\x1b[0m", "ab"},
        FilterCase{"a_split_mark_before_a_letter", {"a\x03"s, "xb"}, "a^Cxb", "a\x03xb"},
        FilterCase{
            "a_split_mark_before_a_code", {"\x03"s, "\x03"s + "6c"}, "^C\x1b[33mc\x1b[0m", "\x03"s + "c"},
        FilterCase{"a_split_mark_waits_over_an_empty_read", {"\x03"s, "", "7"}, "\x1b[37m\x1b[0m", ""},
        FilterCase{"a_split_mark_at_the_end", {"a", "\x03"s}, "a^C", "a\x03"},
        FilterCase{"a_mark_alone_after_a_code", {"\x03"s + "9\x03"}, "\x1b[94m^C\x1b[0m", "\x03"},
        FilterCase{
            "every_read_a_code",
            {"\x03"s, "8", "\x03"s, "1"},
            "\x1b[90m\x1b[34m\x1b[0m",
            "",
        }),
    [](const testing::TestParamInfo<FilterCase>& param_info) { return std::string(param_info.param.name); });

// Text of an 8-bit encoding is shown as its characters in UTF-8, and its
// controls as the controls they are: in caret notation with colours (a C1
// control of ISO 8859 as its byte), unchanged without.
struct EncodedCase {
    const char* name;
    // The name handed to find_encoding; the table uses upper and lower case and a short form such
    // as latin1.
    const char* encoding;
    std::vector<std::string> reads;
    // In UTF-8 whatever the encoding of the reads, apart from the codes and the controls.
    std::string shown;
    // Also converted to UTF-8: removing the codes does not switch the conversion off.
    std::string stripped;
};

void PrintTo(const EncodedCase& test_case, std::ostream* os) { *os << test_case.name; }

class EncodedFilter : public testing::TestWithParam<EncodedCase> {};

// One test runs both modes, each with a filter of its own, so nothing held by the first can reach
// the second.
TEST_P(EncodedFilter, ShowsTheCharactersInUtf8)
{
    const EncodedCase& c = GetParam();
    EXPECT_EQ(filtered_whole(ShowColours, c.reads, c.encoding), c.shown);
    EXPECT_EQ(filtered_whole(StripColours, c.reads, c.encoding), c.stripped);
}

// The literal is split after 0x03 because the escape would otherwise take in the 2 and the F as
// further hex digits.
const std::string DOS_LINE = "\x03"s + "2F\x81r \x82l\x8Ave \xAE\xAF\xFF\xB0\xDB\n";
// The same line without its code, so that it serves both modes: the stripped output is this text
// alone, the shown one has green before it and the reset after it.
const std::string DOS_LINE_IN_UTF8 =
    "F\xC3\xBCr \xC3\xA9l\xC3\xA8ve \xC2\xAB\xC2\xBB\xC2\xA0\xE2\x96\x91\xE2\x96\x88\n";

// The bytes 0xC2 0x9B show what the encoding changes: in UTF-8 they are one control, in latin1 a
// letter that becomes 0xC3 0x82 and then a control. With the codes removed, that control stays the
// single byte 0x9B, so the output is not valid UTF-8 throughout. The byte that cp1252 leaves
// undefined comes out as the replacement character. In the long read, 4095 letters make the 0x03
// byte 4096 and its digit byte 4097.
INSTANTIATE_TEST_SUITE_P(
    Cases, EncodedFilter,
    testing::Values(
        EncodedCase{"cp437_letters_signs_and_blocks",
                    "cp437",
                    {DOS_LINE},
                    "\x1b[32m" + DOS_LINE_IN_UTF8 + "\x1b[0m",
                    DOS_LINE_IN_UTF8},
        EncodedCase{"cp437_controls_are_no_glyphs",
                    "cp437",
                    {"\x01\x07\x1b[2J\x7f\r\n\x03x"},
                    "^A^G^[[2J^?\r\n^Cx",
                    "\x01\x07\x1b[2J\x7f\r\n\x03x"},
        EncodedCase{"cp866_cyrillic",
                    "cp866",
                    {"\x8F\xE0\xA8\xA2\xA5\xE2 \xF1\xFC"},
                    "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD1\x91\xE2\x84\x96",
                    "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD1\x91\xE2\x84\x96"},  // Привет ё№
        // Â then the CSI: no UTF-8 character of the two bytes.
        EncodedCase{"latin1_c1_controls_stay_controls",
                    "latin1",
                    {"\xC2\x9B"
                     "2J\x85"},
                    "\xC3\x82M-^[2JM-^E",
                    "\xC3\x82\x9B"
                    "2J\x85"},
        EncodedCase{"cp1252_signs_and_an_undefined_byte",
                    "cp1252",
                    {"\x85\x93\x81"},
                    "\xE2\x80\xA6\xE2\x80\x9C\xEF\xBF\xBD",
                    "\xE2\x80\xA6\xE2\x80\x9C\xEF\xBF\xBD"},
        EncodedCase{"a_code_and_a_cr_lf_split_between_reads",
                    "cp437",
                    {"\x82\x03", "1\x82\r", "\n"},
                    "\xC3\xA9\x1b[34m\xC3\xA9\r\n\x1b[0m",
                    "\xC3\xA9\xC3\xA9\r\n"},
        // A read larger than the pieces that are converted at a time, its
        // code across two of them.
        EncodedCase{"a_code_across_the_pieces_of_a_long_read",
                    "cp437",
                    {run_of(4095, '\x82') + "\x03"
                                            "5x"},
                    repeated("\xC3\xA9", 4095) + "\x1b[35mx\x1b[0m",
                    repeated("\xC3\xA9", 4095) + "x"},
        EncodedCase{"utf8_named_passes_as_it_is", "UTF-8", {"\xC3\xA9\x82"}, "\xC3\xA9M-^B", "\xC3\xA9\x82"}),
    CaseName{});

// Every read at its most in an 8-bit encoding, each byte a character of
// three bytes or a C1 control in its caret form: the room is enough.
TEST(EncodedFilterRoom, HoldsTheLongestOutput)
{
    // 5000 bytes of three bytes each give 15000. No code is among them, so the finish adds
    // nothing. The limit itself is checked inside filtered, which compares the length with the
    // room.
    EXPECT_EQ(filtered_whole(ShowColours, {run_of(5000, '\xB0')}, "cp437").size(), 3 * 5000U);
    // The caret form M-^[ has four bytes, one more than the longest character above, so this read
    // gives 20000.
    EXPECT_EQ(filtered_whole(ShowColours, {run_of(5000, '\x9B')}, "latin1").size(), 4 * 5000U);
}

// What one read gives is all written at once, but for what ends it and
// waits for the next byte: a 0x03, a CR, the start of a UTF-8 character.
TEST(FilterStreaming, HoldsBackOnlyWhatWaitsForTheNextByte)
{
    ColourFilter filter = colour_filter(ShowColours);
    // The colour stays on after the read: the reset comes from a code 0 or from the finish, not
    // from the end of a read.
    EXPECT_EQ(filtered(filter, "\x03"s + "2first\n"), "\x1b[32mfirst\n");
    // The 0x03 is missing from this output, since a digit may follow. The 0 that opens the next
    // read makes the pair a code, and neither byte appears as text.
    EXPECT_EQ(filtered(filter, "second\n\x03"s), "second\n");
    EXPECT_EQ(filtered(filter, "0third\r"), "\x1b[0mthird");
    // The LF settles the held CR, and both pass as a line end. The two bytes after it begin a
    // three-byte character and wait in turn until 0xAC completes it.
    EXPECT_EQ(filtered(filter, "\n\xe2\x82"), "\r\n");
    EXPECT_EQ(filtered(filter, "\xac \xc3\xa9"), "\xe2\x82\xac \xc3\xa9");
    // Nothing is held and the last code was 0, so there is neither text nor a reset to write.
    EXPECT_EQ(finished(filter), "");
}

// A read ends where its length says, though printable bytes follow it.
TEST(FilterStreaming, TakesNothingPastTheRead)
{
    const std::string bytes = "ab" + run_of(16);
    // Text is looked at eight bytes at a time: 2 is less than one such step, and 9 is one step and
    // a single byte. In both cases enough printable bytes follow for a whole step to run past the
    // end.
    for (const std::size_t length : {std::size_t{2}, std::size_t{9}}) {
        ColourFilter filter = colour_filter(ShowColours);
        std::vector<char> room(filtered_room(length));
        // Both arguments are evaluated before the string is built, so the room is already filled
        // when its bytes are copied.
        EXPECT_EQ(std::string(room.data(), filter_colours(filter, bytes.data(), length, room.data())),
                  bytes.substr(0, length));
    }
}

// Where the reads end changes nothing that is written: every cut of the
// input in three reads gives what one read gives, in both modes.
TEST(FilterStreaming, WritesTheSameWhereverTheReadsEnd)
{
    // Packs the sequences that a cut can split into one input: codes, doubled 0x03 and CR, line
    // ends, whole and broken characters, a C1 control in UTF-8, and a code inside a character. It
    // ends in a lone 0x03, so the finish has something to release.
    const std::string input = "\x03"s + "2a\r\n\xe2\x82\xac\x1b[31mX\xc2\x9b" + "1m\x03\x03" + "9\r\r\n" +
                              "\xf0\x9f\x98\x80\xe2\x82\x1b]0;t\x07\xc3\x1b[\xc2\x03" + "7\xe2\x1b" + "c\x03";
    // The same bytes mean different things in the three encodings: what is one character in UTF-8
    // is several in the other two, with no waiting for its last byte.
    for (const char* encoding : {"utf-8", "cp437", "iso-8859-1"}) {
        for (const ColourMode mode : {ShowColours, StripColours}) {
            // The reference is the filter's own output for a single read, so this test shows that
            // cuts make no difference; that the output is right is left to the tables.
            const std::string whole = filtered_whole(mode, {input}, encoding);
            for (std::size_t first = 0; first <= input.size(); ++first) {
                // second starts at first, so the middle read may be empty. With both at 0, two
                // empty reads come before the whole input; with both at the input's size, two come
                // after it.
                for (std::size_t second = first; second <= input.size(); ++second) {
                    EXPECT_EQ(filtered_whole(mode,
                                             {input.substr(0, first), input.substr(first, second - first),
                                              input.substr(second)},
                                             encoding),
                              whole)
                        << encoding << ", " << mode << ": reads end at " << first << " and " << second;
                }
            }
        }
    }
}

// A finished filter can be used again for a new stream, and neither the held bytes nor the colour
// carry over.
TEST(FilterStreaming, StartsAfreshAfterTheFinish)
{
    ColourFilter filter = colour_filter(ShowColours);
    EXPECT_EQ(filtered(filter, "\x03"s + "4a\x03"), "\x1b[31ma");
    // The held 0x03 is written before the reset, so it still appears in the colour of the text it
    // belongs to.
    EXPECT_EQ(finished(filter), "^C\x1b[0m");
    // If the 0x03 of the earlier stream were still held, this 2 would complete a code and vanish
    // from the text.
    EXPECT_EQ(filtered(filter, "2b"), "2b");
    // No code was seen since the last finish, so there is no second reset.
    EXPECT_EQ(finished(filter), "");
}

// Every read at its most: the room the filter asks for is enough.
TEST(FilterRoom, HoldsTheLongestOutput)
{
    // Code 8 is used because its sequence, with 90 for the colour, is one of the five-byte ones;
    // the codes 1 to 7 take five bytes as well.
    std::string codes;
    for (int i = 0; i < 1000; ++i) {
        codes += "\x03"s + "8";
    }
    // The first read leaves a 0x03 behind, so the second completes 1 + 1000 codes. The 4 is the
    // length of the reset that the finish writes.
    EXPECT_EQ(filtered_whole(ShowColours, {"\x03"s, "8" + codes}).size(), 1001 * LONGEST_SGR + 4);
    // The second read has a single byte and still gives a whole sequence, so the room cannot be
    // worked out from the length of the read alone: a held 0x03 has to be counted too.
    EXPECT_EQ(filtered_whole(ShowColours, {"\x03"s, "8"}).size(), LONGEST_SGR + 4);
    // Removing codes can also lengthen a read: x releases the held 0x03 and the next 0x03 waits
    // for the finish, which makes three bytes in all.
    EXPECT_EQ(filtered_whole(StripColours, {"\x03"s, "x\x03"s}).size(), 3U);
    const std::string c1_bytes = run_of(1000, '\x9b');
    // The x breaks off a character of which three bytes are held. 0xF0 passes as one byte, 0x9F
    // and 0x98 take four each in caret form, and the x is one more: 1 + 4 + 4 + 1 = 10.
    EXPECT_EQ(filtered_whole(ShowColours, {"\xf0\x9f\x98"s, "x" + c1_bytes}).size(),
              1000 * LONGEST_CARET_FORM + 10);
}

struct ModeCase {
    const char* name;
    // ColourAlways and ColourNever decide alone; the fields below matter to ColourAuto.
    ColourWhen when;
    // False for a file, and for a console that refuses the sequences.
    bool takes_sequences;
    // Whether a missing or empty TERM rules colours out. The value dumb does so even where this is
    // false.
    bool term_needed;
    // Null when the variable is not set. An empty value counts as not set, and a value of one byte
    // is enough to turn colours off.
    const char* no_color;
    // Null when the variable is not set. It is compared as a whole: dumb-ish is not dumb.
    const char* term;
    ColourMode mode;
};

void PrintTo(const ModeCase& test_case, std::ostream* os) { *os << test_case.name; }

class Mode : public testing::TestWithParam<ModeCase> {};

TEST_P(Mode, FollowsWhenAndTheEnvironment)
{
    const ModeCase& c = GetParam();
    // The inner braces fill the fields by position. The two bools stand side by side, so swapping
    // them would compile without a word and test the wrong setting.
    EXPECT_EQ(colour_mode(c.when, {c.takes_sequences, c.term_needed, c.no_color, c.term}), c.mode);
}

// The rows that need no TERM are those of a Windows console.
INSTANTIATE_TEST_SUITE_P(
    Cases, Mode,
    testing::Values(
        ModeCase{"auto_on_a_terminal", ColourAuto, true, true, nullptr, "xterm", ShowColours},
        ModeCase{"auto_into_a_file", ColourAuto, false, true, nullptr, "xterm", StripColours},
        ModeCase{"auto_with_no_color", ColourAuto, true, true, "1", "xterm", StripColours},
        ModeCase{"auto_with_an_empty_no_color", ColourAuto, true, true, "", "xterm", ShowColours},
        // A byte is a byte: one above 0x7F sets the variable as well as any.
        ModeCase{"auto_with_no_color_of_a_high_byte", ColourAuto, true, true, "\xe9", "xterm", StripColours},
        ModeCase{"auto_on_a_dumb_terminal", ColourAuto, true, true, nullptr, "dumb", StripColours},
        ModeCase{"auto_on_a_terminal_named_before_dumb", ColourAuto, true, true, nullptr, "ansi",
                 ShowColours},
        ModeCase{"auto_on_a_terminal_named_like_dumb", ColourAuto, true, true, nullptr, "dumb-ish",
                 ShowColours},
        ModeCase{"auto_without_term", ColourAuto, true, true, nullptr, nullptr, StripColours},
        ModeCase{"auto_with_an_empty_term", ColourAuto, true, true, nullptr, "", StripColours},
        ModeCase{"auto_on_a_console_without_term", ColourAuto, true, false, nullptr, nullptr, ShowColours},
        ModeCase{"auto_on_a_console_with_an_empty_term", ColourAuto, true, false, nullptr, "", ShowColours},
        ModeCase{"auto_on_a_console_that_refuses_sequences", ColourAuto, false, false, nullptr, nullptr,
                 StripColours},
        ModeCase{"auto_on_a_console_with_a_dumb_term", ColourAuto, true, false, nullptr, "dumb",
                 StripColours},
        ModeCase{"auto_on_a_console_with_no_color", ColourAuto, true, false, "1", nullptr, StripColours},
        ModeCase{"always_into_a_file", ColourAlways, false, true, "1", "dumb", ShowColours},
        ModeCase{"always_without_term", ColourAlways, false, true, nullptr, nullptr, ShowColours},
        ModeCase{"never_on_a_terminal", ColourNever, true, true, nullptr, "xterm", StripColours},
        ModeCase{"never_on_a_console", ColourNever, true, false, nullptr, nullptr, StripColours}),
    CaseName{});

}  // namespace
