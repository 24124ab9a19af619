/*
 * Runs check_collection over small collections held in streams and compares its report and summary
 * with expected ones. Builder functions wrap the few bytes under test in an otherwise faultless
 * collection of 188 quotes, so that a report holds only the findings those bytes cause. Two tables
 * of cases, one for UTF-8 and one for 8-bit encodings, compare whole reports. The counts in the
 * summary are held against what show_quote does with the same bytes, and the last tests cover the
 * shipped collection, reads that fail and an output that cannot be written.
 */
#include "collection_check.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <ostream>
#include <string>

#include "quote_draw.h"
#include "quote_file.h"
#include "test_helpers.h"
#include "test_streams.h"
#include "text_encoding.h"

namespace {

using namespace std::string_literals;

// What one run of check_collection gives: the summary it returns and the text it writes. Tests
// look at either half without handling streams themselves.
struct Checked {
    CheckSummary summary;
    std::string report;
};

// encoding: as find_encoding names it; null: UTF-8, the default.
Checked check(const std::string& bytes, const char* encoding = nullptr)
{
    std::FILE* file = file_holding(bytes);
    std::FILE* out = output_file();
    // Without an encoding the argument is left out instead of passing UTF-8, so these cases also
    // test the default. The case utf8_named in the second table passes "utf-8" and expects the
    // same finding for the same kind of byte.
    const CheckSummary summary = encoding != nullptr
                                     ? check_collection(file, "C", out, find_encoding(encoding))
                                     : check_collection(file, "C", out);
    // The report has to be taken out while the stream is still open, hence before the two closes
    // below.
    Checked checked{summary, written_to(out)};
    std::fclose(file);
    std::fclose(out);
    return checked;
}

// A collection in which every draw shows a closed quote, after a preamble
// (that may hold the first quotes).
std::string full_collection(const std::string& preamble = "A preamble.\r\n", int quotes = 188)
{
    std::string collection = preamble;
    // The numbering starts where the quotes of the preamble end. With quotes = 187 the loop runs
    // from 1 to 187, so the preamble must bring one delimiter line of its own; "Quote 1" then is
    // quote 1, and the total stays 188.
    for (int k = 188 - quotes; k < 188; ++k) {
        // The length of this text is part of an expected number. The 188 quotes with their
        // delimiter lines and the last delimiter line take 2903 bytes, 377 of them CRs; the case
        // preamble_larger_than_the_quotes expects 2526, the size without CRs. Other wording here
        // changes that number.
        collection += "*#*\r\nQuote " + std::to_string(k) + "\r\n";
    }
    // A quote is closed by the delimiter line after it, so 188 quotes need 189 of them, and this
    // is the last. Without it quote 187 would be reported as not closed. Nothing follows the 0x1A,
    // so it gives no finding.
    return collection + "*#*\r\n\x1A";
}

// A full collection whose first delimiter line, line 2, is the one given.
std::string with_first_delimiter(const std::string& line)
{
    std::string collection = full_collection();
    return collection.replace(collection.find("*#*\r\n"), 3, line);
}

// Nine lines of preamble, then quote 0 starts at line 11 and quote 1 on:
// 188 quotes in all, when the lines given make quotes_in_it.
std::string collection_with_quote(const std::string& quote, int quotes_in_it = 1)
{
    return full_collection("1\n2\n3\n4\n5\n6\n7\n8\n9\n*#*\n" + quote, 188 - quotes_in_it);
}

// Like the other texts of findings below, this leaves out the place and ends with the line end. A
// case puts "C:11: " before it and can join several in the order in which they are reported.
const std::string NOT_UTF8_FINDING =
    "not UTF-8: shown as replacement characters on a UTF-8 terminal (quimbo-import --encoding=NAME converts "
    "it)\n";

const std::string SEQUENCE_FINDING =
    "terminal control sequence: it acts on the terminal quimbo's output is shown on\n";
// A line gets one finding for its C1 controls, which names the first of them: "\x85\x86" on one
// line reports 0x85 only. The bytes 0x9B and 0x9D are reported as sequences instead, since they
// begin one.
const std::string C1_0x80_FINDING =
    "C1 control 0x80: a terminal of 8-bit controls acts on it instead of showing it\n";
const std::string C1_0x85_FINDING =
    "C1 control 0x85: a terminal of 8-bit controls acts on it instead of showing it\n";

// The finding of a UTF-8 character cut by the split after character 80.
std::string cut_finding(int first, int last)
{
    // first and last are byte positions in the line, counted from 1. After 77 characters a
    // character of four bytes takes 78 to 81: three bytes end the first piece and the fourth
    // begins the second. After 78 characters one of two bytes takes 79 and 80, ends at the split
    // and gives no such finding.
    return "UTF-8 character at characters " + std::to_string(first) + " to " + std::to_string(last) +
           " cut by the split after character 80: it shows broken, and its bytes after the colour code "
           "may act on the terminal\n";
}

std::string long_line_finding(int length)
{
    // length leaves out the line end and the CRs but counts NULs. "a\rb", 80 characters and "c\rd"
    // are 86 bytes with two CRs, so 84 is reported. The finding starts at 80, not 81: the line end
    // takes a place too, so 79 characters and a line feed fill one piece, while after 80 the line
    // end falls into a second.
    return "line of " + std::to_string(length) +
           " characters: it is shown in pieces of 80, each behind its own colour code\n";
}

// What follows the findings of a 0x1A that cuts "*#*\r\nA\r\nB" short.
const std::string ONE_UNCLOSED_QUOTE =
    "C:3: the last quote, 0, is not closed by a delimiter line\n"
    "C:3: 1 delimiter line: draws 0 to 187 show no closed quote (it takes 189)\n";

// One row of the table: the bytes of a collection and the whole report expected for them.
struct FindingCase {
    // Becomes the last part of the test's name, so GoogleTest requires it to be unique in the
    // table and to hold only letters, digits and underscores.
    const char* name;
    // A literal that holds a NUL needs the s suffix. Converted without it, "ab\0cd\n" would end at
    // the NUL and leave "ab", and the case would test something else.
    std::string collection;
    std::string report;  // the findings, as written
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the namespace of FindingCase. Without it a failure would show the struct as raw bytes instead
// of the name of the case.
void PrintTo(const FindingCase& test_case, std::ostream* os) { *os << test_case.name; }

// Adds nothing to the base; it only gives the parameter type and the name under which the cases
// are instantiated.
class Finding : public testing::TestWithParam<FindingCase> {};

TEST_P(Finding, IsReportedWithItsPlace)
{
    const Checked checked = check(GetParam().collection);
    // The whole text is compared, so a finding too many, one missing or a changed order fails the
    // case. An empty expected report asserts that the bytes are no finding at all.
    EXPECT_EQ(checked.report, GetParam().report);
    // Reaching the end of the input is no failure, not even for the empty file or for one that
    // ends in the middle of a line or a character.
    EXPECT_FALSE(checked.summary.read_failed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Finding,
    testing::Values(
        FindingCase{
            "line_of_80_is_shown_in_pieces", collection_with_quote(std::string(80, 'x') + "\r\n"),
            "C:11: line of 80 characters: it is shown in pieces of 80, each behind its own colour code\n"},
        FindingCase{"line_of_79_is_not", collection_with_quote(std::string(79, 'x') + "\r\n"), ""},
        FindingCase{"blank_before_the_delimiter", collection_with_quote(" *#*\n"),
                    "C:11: blank before \"*#*\": this is no delimiter line\n"},
        FindingCase{"tab_before_the_delimiter", collection_with_quote("\t*#*\n"),
                    "C:11: blank before \"*#*\": this is no delimiter line\n"},
        FindingCase{"star_hash_alone", collection_with_quote("*#\r\n"),
                    "C:11: \"*#\" alone is no delimiter line: a delimiter line begins with \"*#*\"\n"},
        FindingCase{"star_hash_alone_as_the_last_line", "*#*\nA\n*#*\n*#",
                    "C:4: \"*#\" alone is no delimiter line: a delimiter line begins with \"*#*\"\n"
                    "C:4: the last quote, 1, is not closed by a delimiter line\n"
                    "C:4: 2 delimiter lines: draws 1 to 187 show no closed quote (it takes 189)\n"},
        // Lines near a look-alike that are plain text: a letter or a control
        // byte before "*#*", and other bytes in place of or after "*#".
        FindingCase{"near_look_alikes_are_no_finding",
                    collection_with_quote("x*#*\n\x05*#*\n*#x\n*#\xE9\n)#\n+#\n*\"\n*$\n"),
                    "C:12: control byte 0x05: the terminal acts on it instead of showing it\nC:14: " +
                        NOT_UTF8_FINDING},
        FindingCase{"nul_in_a_short_last_line", "*#*\nA\n*#*\n*\0#"s,
                    "C:4: NUL at column 2: the text after it is not shown\n"
                    "C:4: the last quote, 1, is not closed by a delimiter line\n"
                    "C:4: 2 delimiter lines: draws 1 to 187 show no closed quote (it takes 189)\n"},
        FindingCase{"nul_in_the_preamble_hides_nothing_shown", full_collection("ab\0cd\r\n"s), ""},
        FindingCase{"nul_inside_the_delimiter", collection_with_quote("*\0#*\n"s),
                    "C:11: NUL among the first three characters: this is no delimiter line\n"
                    "C:11: NUL at column 2: the text after it is not shown\n"},
        FindingCase{"high_byte_among_the_first_three_is_no_nul", collection_with_quote("*\0\xE9#*\n"s),
                    "C:11: NUL at column 2: the text after it is not shown\n"},
        FindingCase{"nul_cuts_a_line", collection_with_quote("ab\0cd\n"s),
                    "C:11: NUL at column 3: the text after it is not shown\n"},
        FindingCase{"nuls_on_two_lines_are_two_findings", collection_with_quote("ab\0c\nd\0ef\n"s),
                    "C:11: NUL at column 3: the text after it is not shown\n"
                    "C:12: NUL at column 2: the text after it is not shown\n"},
        FindingCase{"nul_before_the_line_end_hides_it", collection_with_quote("ab\0\n"s),
                    "C:11: NUL at column 3: the text after it is not shown\n"},
        FindingCase{
            "nuls_in_two_pieces_of_a_line_are_one_finding",
            collection_with_quote("ab\0"s + std::string(85, 'x') + '\0' + "cd\n"),
            "C:11: NUL at column 3: the text after it is not shown\n"
            "C:11: line of 91 characters: it is shown in pieces of 80, each behind its own colour code\n"},
        FindingCase{
            "nul_at_the_end_of_a_piece_cuts_nothing",
            collection_with_quote(std::string(79, 'x') + '\0' + "y\n"),
            "C:11: line of 81 characters: it is shown in pieces of 80, each behind its own colour code\n"},
        FindingCase{"cr_inside_a_line", collection_with_quote("a\rb\r\n"),
                    "C:11: CR inside the line: it is dropped on display\n"},
        FindingCase{"cr_before_a_high_byte_and_before_a_control_byte",
                    collection_with_quote("a\r\xE9"
                                          "b\r\nc\r\x03"
                                          "d\r\n"),
                    "C:11: CR inside the line: it is dropped on display\nC:11: " + NOT_UTF8_FINDING +
                        "C:12: CR inside the line: it is dropped on display\n"
                        "C:12: control byte 0x03: the terminal acts on it instead of showing it\n"},
        FindingCase{"crs_in_two_pieces_of_a_line_are_one_finding",
                    collection_with_quote("a\rb" + run_of(80) + "c\rd\n"),
                    "C:11: CR inside the line: it is dropped on display\nC:11: " + long_line_finding(84)},
        FindingCase{"crs_before_the_line_end_are_no_finding", collection_with_quote("ab\r\r\n"), ""},
        FindingCase{"cr_inside_a_line_before_a_mark", "*#*\r\na\rb\r\nc\rd\x1A",
                    "C:2: CR inside the line: it is dropped on display\n"
                    "C:3: CR inside the line: it is dropped on display\n"
                    "C:3: the last quote, 0, is not closed by a delimiter line\n"
                    "C:3: 1 delimiter line: draws 0 to 187 show no closed quote (it takes 189)\n"},
        FindingCase{"cr_inside_a_last_line_without_line_end", "*#*\na\rb",
                    "C:2: CR inside the line: it is dropped on display\n"
                    "C:2: the last quote, 0, is not closed by a delimiter line\n"
                    "C:2: 1 delimiter line: draws 0 to 187 show no closed quote (it takes 189)\n"},
        FindingCase{"mark_before_the_end",
                    "*#*\r\nA\r\nB\x1A"
                    "rest\r\n",
                    "C:3: 0x1A ends the file here: the 6 bytes after it are never read\n"
                    "C:3: the last quote, 0, is not closed by a delimiter line\n"
                    "C:3: 1 delimiter line: draws 0 to 187 show no closed quote (it takes 189)\n"},
        FindingCase{"one_byte_after_the_mark", "*#*\r\nA\r\nB\x1A\n"s,
                    "C:3: 0x1A ends the file here: the 1 byte after it is never read\n"
                    "C:3: the last quote, 0, is not closed by a delimiter line\n"
                    "C:3: 1 delimiter line: draws 0 to 187 show no closed quote (it takes 189)\n"},
        // The bytes after the 0x1A on its own line, and those of the lines after it.
        FindingCase{"mark_before_the_last_lines",
                    "*#*\r\nA\r\nB\x1A"
                    "rest\r\nx",
                    "C:3: 0x1A ends the file here: the 7 bytes after it are never read\n"
                    "C:3: the last quote, 0, is not closed by a delimiter line\n"
                    "C:3: 1 delimiter line: draws 0 to 187 show no closed quote (it takes 189)\n"},
        // The count ends at 1 MiB, so that an endless input ends the check.
        FindingCase{
            "mebibyte_after_the_mark", "*#*\r\nA\r\nB\x1A" + std::string(1048576, 'x'),
            "C:3: 0x1A ends the file here: the 1048576 bytes after it are never read\n" + ONE_UNCLOSED_QUOTE},
        FindingCase{"more_than_a_mebibyte_after_the_mark", "*#*\r\nA\r\nB\x1A" + std::string(1048577, 'x'),
                    "C:3: 0x1A ends the file here: more than 1048576 bytes after it are never read\n" +
                        ONE_UNCLOSED_QUOTE},
        FindingCase{"title_set_is_one_sequence",
                    collection_with_quote("a\x1b]0;HACKED\x07"
                                          "b\x1b]2;t\x1b\\\n"),
                    "C:11: " + SEQUENCE_FINDING},
        FindingCase{
            "one_finding_of_each_kind_on_a_line",
            collection_with_quote("\x1b[2J\x07\x1b"
                                  "c\x07\x01\x02\x9b"
                                  "1m\x85\x86\n"),
            "C:11: " + SEQUENCE_FINDING +
                "C:11: bell: it rings the terminal quimbo's output is shown on\n"
                "C:11: control byte 0x01: the terminal acts on it instead of showing it\n"
                "C:11: C1 control 0x85: a terminal of 8-bit controls acts on it instead of showing it\n"},
        FindingCase{
            "each_line_has_its_findings", collection_with_quote("\x07\n\x9d\n"),
            "C:11: bell: it rings the terminal quimbo's output is shown on\nC:12: " + SEQUENCE_FINDING},
        FindingCase{"tab_colour_code_and_delete",
                    collection_with_quote("\tA\x03"
                                          "5b\x7f\n"),
                    "C:11: control byte 0x7F: the terminal acts on it instead of showing it\n"},
        FindingCase{"control_byte_before_a_digit",
                    collection_with_quote("\x02"
                                          "5\n"),
                    "C:11: control byte 0x02: the terminal acts on it instead of showing it\n"},
        FindingCase{"marks_beside_the_digits_are_control_bytes", collection_with_quote("a\x03:\nb\x03/\n"),
                    "C:11: control byte 0x03: the terminal acts on it instead of showing it\n"
                    "C:12: control byte 0x03: the terminal acts on it instead of showing it\n"},
        FindingCase{"utf8_is_text", collection_with_quote("\xE2\x80\x9B\xC5\x9C\xF0\x9F\x98\x80 \xC3\xA9\n"),
                    ""},
        // Latin-1 shows as replacement characters: one finding a line, and
        // none where nothing is shown.
        FindingCase{"latin1_is_not_utf8_once_a_line",
                    collection_with_quote("caf\xE9 au lait\npla\xEEt \xE0\n"),
                    "C:11: " + NOT_UTF8_FINDING + "C:12: " + NOT_UTF8_FINDING},
        FindingCase{"latin1_in_the_preamble_is_not_shown", full_collection("caf\xE9\r\n"), ""},
        FindingCase{
            "broken_utf8_holds_a_c1_byte", collection_with_quote("\xE2\x85x\n"),
            "C:11: " + NOT_UTF8_FINDING +
                "C:11: C1 control 0x85: a terminal of 8-bit controls acts on it instead of showing it\n"},
        // Cut after its first, second or third byte, each piece behind its
        // own colour code: the character shows broken, and the bytes of each
        // piece are judged as written (0x9F, 0x80 and 0x9B alone are C1
        // controls); the next line owes nothing to the cut.
        FindingCase{
            "utf8_across_two_pieces_is_cut",
            collection_with_quote(run_of(77) + "\xF0\x9F\x98\x80\n" + run_of(78) + "\xE2\x80\x9B\n" +
                                  run_of(79) + "\xE2\x80\x9B\n\x80\x9Bx\n"),
            "C:11: " + SEQUENCE_FINDING + "C:11: " + cut_finding(78, 81) + "C:11: " + C1_0x80_FINDING +
                "C:11: " + long_line_finding(81) + "C:12: " + C1_0x80_FINDING + "C:12: " +
                cut_finding(79, 81) + "C:12: " + SEQUENCE_FINDING + "C:12: " + long_line_finding(81) +
                "C:13: " + cut_finding(80, 82) + "C:13: " + C1_0x80_FINDING + "C:13: " + SEQUENCE_FINDING +
                "C:13: " + long_line_finding(82) + "C:14: " + C1_0x80_FINDING + "C:14: " + SEQUENCE_FINDING},
        // quimbo writes C2, its colour code, then 9B 2J: a raw CSI.
        FindingCase{
            "cut_c1_in_utf8_leaves_a_raw_csi",
            collection_with_quote(run_of(79) + "\xC2\x9B"
                                               "2J\n"),
            "C:11: " + cut_finding(80, 81) + "C:11: " + SEQUENCE_FINDING + "C:11: " + long_line_finding(83)},
        FindingCase{"cut_text_character", collection_with_quote(run_of(79) + "\xC3\xA9\n"),
                    "C:11: " + cut_finding(80, 81) + "C:11: " + long_line_finding(81)},
        FindingCase{"character_that_ends_at_the_split_is_whole",
                    collection_with_quote(run_of(78) + "\xC3\xA9x\n"), "C:11: " + long_line_finding(81)},
        FindingCase{"lead_before_the_split_that_nothing_continues",
                    collection_with_quote(run_of(79) + "\xC3x\n"), "C:11: " + long_line_finding(81)},
        FindingCase{
            "c1_controls_in_utf8",
            collection_with_quote("\xC2\x9B"
                                  "2J\xC2\x85\n\xC2\x9D"
                                  "0;t\xC2\x9C\n\x85\xC2\x85\n"),
            "C:11: " + SEQUENCE_FINDING +
                "C:11: C1 control U+0085: a terminal that reads UTF-8 may act on it instead of showing it\n"
                "C:12: " +
                SEQUENCE_FINDING +
                "C:13: C1 control 0x85: a terminal of 8-bit controls acts on it instead of showing it\n"
                "C:13: C1 control U+0085: a terminal that reads UTF-8 may act on it instead of showing it\n"},
        // What quimbo never shows: the preamble, and the first 80 characters
        // of a delimiter line; but what a long one shows after them is a line
        // of the next quote.
        FindingCase{"preamble_is_not_shown",
                    full_collection("\x1b]0;T\x07\x9b"
                                    "2J\xC2\x85 a\rb ab\0cd "s +
                                    run_of(90) + "\r\n" + run_of(79) + "\xC2\x9B" + "2J\r\n"),
                    ""},
        FindingCase{"hidden_part_of_a_delimiter_line_is_not_shown",
                    with_first_delimiter("*#* \x1b]0;T\x07 \x9b"
                                         "2J a\rb \xC2\x85 \0c"s),
                    ""},
        FindingCase{"hidden_part_of_a_later_delimiter_line_is_not_shown",
                    collection_with_quote("A\n*#* \x1b[2J\x07\nB\n", 2), ""},
        FindingCase{"tail_of_a_long_delimiter_line_is_a_quote_line",
                    with_first_delimiter("*#*" + run_of(77, '-') + "a\rb\x1b[2J\x07" + "c\0d"s),
                    "C:2: CR inside the line: it is dropped on display\n"
                    "C:2: NUL at column 89: the text after it is not shown\n"
                    "C:2: " +
                        SEQUENCE_FINDING +
                        "C:2: bell: it rings the terminal quimbo's output is shown on\n"
                        "C:2: delimiter line of 90 characters: what follows its 80th character, its line end "
                        "included, is read as a line of the next quote\n"},
        FindingCase{"tail_of_a_long_delimiter_line_shows_a_cut_character",
                    with_first_delimiter("*#*" + run_of(76, '-') + "\xC3\xA9"),
                    "C:2: " + cut_finding(80, 81) +
                        "C:2: delimiter line of 81 characters: what follows its 80th character, its line end "
                        "included, is read as a line of the next quote\n"},
        // The preamble's own traps stay: a delimiter line meant and not
        // made, or made where none was meant, moves every quote.
        FindingCase{"look_alike_in_the_preamble", full_collection(" *#*\r\n"),
                    "C:1: blank before \"*#*\": this is no delimiter line\n"},
        FindingCase{"delimiter_at_column_81_of_the_preamble", full_collection(run_of(80) + "*#*\r\n", 187),
                    "C:1: characters 81 to 83 are \"*#*\": the line is read as a delimiter line there\n"
                    "C:2: quote 0 is empty\n"},
        FindingCase{"cut_utf8_at_the_end_of_the_file", "*#*\nA\n*#*\na\xE2\x9B",
                    "C:4: " + SEQUENCE_FINDING +
                        "C:4: the last quote, 1, is not closed by a delimiter line\n"
                        "C:4: 2 delimiter lines: draws 1 to 187 show no closed quote (it takes 189)\n"},
        FindingCase{"control_hidden_by_a_nul_is_no_finding", collection_with_quote("ab\0\x07\x1b[2J\n"s),
                    "C:11: NUL at column 3: the text after it is not shown\n"},
        FindingCase{"sequence_behind_a_dropped_cr", collection_with_quote("\x1b\r[2J\n"),
                    "C:11: CR inside the line: it is dropped on display\nC:11: " + SEQUENCE_FINDING},
        FindingCase{"mark_at_the_end_is_no_finding", full_collection(), ""},
        FindingCase{
            "delimiter_at_column_81", collection_with_quote(std::string(80, 'x') + "*#*\n", 2),
            "C:11: characters 81 to 83 are \"*#*\": the line is read as a delimiter line there\n"
            "C:11: line of 83 characters: it is shown in pieces of 80, each behind its own colour code\n"
            "C:12: quote 1 is empty\n"},
        FindingCase{"long_delimiter_line", full_collection("*#*" + std::string(77, '-') + "\n", 187),
                    "C:1: delimiter line of 80 characters: what follows its 80th character, its line end "
                    "included, is read as a line of the next quote\n"},
        FindingCase{"one_quote_past_the_draws", collection_with_quote("A\n*#*\nB\n"),
                    "C:388: quote 188 is never drawn: quimbo draws quotes 0 to 187\n"},
        FindingCase{"quotes_past_the_draws", collection_with_quote("A\n" + repeated("*#*\nA\n", 12)),
                    "C:410: quotes 188 to 199 are never drawn: quimbo draws quotes 0 to 187\n"},
        FindingCase{"empty_quotes", collection_with_quote("*#*\n", 2),
                    "C:11: quote 0 is empty\nC:12: quote 1 is empty\n"},
        FindingCase{"unclosed_and_too_few", "*#*\nA\n*#*\nB\nC",
                    "C:5: the last quote, 1, is not closed by a delimiter line\n"
                    "C:5: 2 delimiter lines: draws 1 to 187 show no closed quote (it takes 189)\n"},
        FindingCase{"no_delimiter_line", "just text\n", "C:1: no delimiter line: no draw shows a quote\n"},
        FindingCase{
            "preamble_larger_than_one_quote", "a long preamble\n*#*\nA\n",
            "C:3: the last quote, 0, is not closed by a delimiter line\n"
            "C:3: 1 delimiter line: draws 0 to 187 show no closed quote (it takes 189)\n"
            "C:1: the preamble (16 bytes) is larger than the quotes (6 bytes), and every run reads it\n"},
        FindingCase{"preamble_as_large_as_the_quotes", "ppp\n*#*\n",
                    "C:2: 1 delimiter line: draws 0 to 187 show no closed quote (it takes 189)\n"},
        FindingCase{"empty_file", "", "C:1: no delimiter line: no draw shows a quote\n"},
        FindingCase{"preamble_larger_than_the_quotes", full_collection(std::string(5000, 'p') + "\n"),
                    "C:1: the preamble (5001 bytes) is larger than the quotes (2526 bytes), and every run "
                    "reads it\n"}),
    [](const testing::TestParamInfo<FindingCase>& param_info) { return std::string(param_info.param.name); });

// Counts, for quote numbers 0..299, those quimbo shows closed and those it
// shows with lines at all.
struct Draws {
    // To be compared with drawable_closed: counts only quote numbers below DRAWABLE_QUOTES.
    long closed = 0;
    // To be compared with quotes: also takes quotes past the draws and a last quote that is not
    // closed but has text.
    long shown = 0;
};

// Uses show_quote itself as the yardstick, so the check is held to what quimbo does and not to a
// second set of counting rules in the test.
Draws draws_of(const std::string& collection)
{
    Draws draws;
    // The bound must stay above the number of quotes in each collection passed in, or shown comes
    // out too low. The largest here has 188. The type is the 16-bit one that show_quote takes for
    // a quote number.
    for (std::int16_t k = 0; k < 300; ++k) {
        // Each number needs a fresh stream, because a scan reads on from the stream's position and
        // leaves it where the scan ended.
        std::FILE* file = file_holding(collection);
        std::FILE* out = output_file();
        const ScanEnd end = show_quote(file, k, out).end;
        const bool has_lines = !written_to(out).empty();
        std::fclose(file);
        std::fclose(out);
        draws.closed += (end == Closed && k < DRAWABLE_QUOTES) ? 1 : 0;
        // A closed quote counts even when it is empty, an unclosed one only when it shows
        // something; otherwise the nothing after the last delimiter line would count as a quote.
        // "*#*\nA\n*#*\n*#*\nB\nC" gives A, an empty quote and the unclosed B and C: shown is 3,
        // closed is 2.
        draws.shown += (end == Closed || (end == Unclosed && has_lines)) ? 1 : 0;
    }
    return draws;
}

// A collection of an 8-bit encoding: a byte is a character, never cut and
// never "not UTF-8"; a DOS code page is judged as DOS's screen shows it, any
// other as a terminal of that encoding shows its characters.
struct EncodedCase {
    const char* name;
    // The name handed to find_encoding, in any spelling it knows: the cases use "latin1" and
    // "iso-8859-1", and "IBM866" for cp866.
    const char* encoding;
    std::string collection;
    std::string report;
};

void PrintTo(const EncodedCase& test_case, std::ostream* os) { *os << test_case.name; }

// A fixture of its own, since a parameterised fixture has one parameter type and these cases also
// carry an encoding.
class EncodedFinding : public testing::TestWithParam<EncodedCase> {};

TEST_P(EncodedFinding, IsThatOfTheScreenOfItsEncoding)
{
    // No case leaves the encoding null, so each one goes through the call that names an encoding,
    // the UTF-8 one included.
    const Checked checked = check(GetParam().collection, GetParam().encoding);
    EXPECT_EQ(checked.report, GetParam().report);
}

const std::string DOS_BELL = "bell: DOS rings it instead of showing it\n";
const std::string DOS_BACKSPACE = "control byte 0x08: DOS's output acts on it instead of showing it\n";
// Names the ESC byte alone, not the sequence. "\x1B[2J" gives this one finding here, where the
// same bytes under UTF-8 or ISO 8859 are reported as a terminal control sequence.
const std::string ANSI_ESCAPE =
    "ESC: under ANSI.SYS it begins a control sequence that acts on the DOS screen\n";

// Several rows repeat bytes of the first table to show what the encoding changes. 79 characters
// and then C3 A9 are a cut character under UTF-8; under iso-8859-1 they are two characters, and
// only the line of 81 is reported. A byte without a character is also reported once a line:
// "a\x81", "b\x8D" on one line names 0x81 only.
INSTANTIATE_TEST_SUITE_P(
    Cases, EncodedFinding,
    testing::Values(
        // CP437's letters, signs and boxes, and its glyphs of the other
        // controls, of DEL and of the C1 bytes.
        EncodedCase{"cp437_letters_are_text", "cp437",
                    collection_with_quote("F\x81r \x82l\x8Ave \xAE\xAF\xFF\xC9\xCD\xBB\n"), ""},
        EncodedCase{"cp437_glyphs_of_controls_are_text", "cp437",
                    collection_with_quote("\x01\x02\x03x\x0E\x10\x1F\x7F\x85\x9B"
                                          "2J\t\x03"
                                          "5\n"),
                    ""},
        EncodedCase{"dos_acts_on_bell_backspace_and_escape", "cp437",
                    collection_with_quote("a\x07"
                                          "b\x08"
                                          "c\x1B[2Jd\n"),
                    "C:11: " + DOS_BELL + "C:11: " + DOS_BACKSPACE + "C:11: " + ANSI_ESCAPE},
        EncodedCase{"dos_findings_once_a_line", "cp437", collection_with_quote("\x07\x1B\x07\x1B\n\x07\n"),
                    "C:11: " + DOS_BELL + "C:11: " + ANSI_ESCAPE + "C:12: " + DOS_BELL},
        EncodedCase{"cp850_is_dos", "cp850", collection_with_quote("\x9B\x85\x07\n"), "C:11: " + DOS_BELL},
        EncodedCase{"cp866_is_dos", "IBM866", collection_with_quote("\x80\x9B\x1B\n"),
                    "C:11: " + ANSI_ESCAPE},
        EncodedCase{"dos_nul_hides_what_follows", "cp437", collection_with_quote("ab\0\x07\n"s),
                    "C:11: NUL at column 3: the text after it is not shown\n"},
        // A byte is a column, and no character is cut.
        EncodedCase{"line_of_80_bytes", "cp437", collection_with_quote(run_of(80, '\x82') + "\n"),
                    "C:11: " + long_line_finding(80)},
        EncodedCase{"line_of_79_bytes", "cp437", collection_with_quote(run_of(79, '\x82') + "\n"), ""},
        EncodedCase{"no_character_is_cut", "iso-8859-1", collection_with_quote(run_of(79) + "\xC3\xA9\n"),
                    "C:11: " + long_line_finding(81)},
        // On a terminal of the encoding each byte is its character: a C1
        // control of ISO 8859 acts, as a byte, even after a byte that would
        // lead a UTF-8 character; other code pages hold letters there.
        EncodedCase{"latin1_text", "latin1", collection_with_quote("caf\xE9 \xE0 \xFF\xA0\n"), ""},
        EncodedCase{"latin1_c1_control", "latin1",
                    collection_with_quote("\xC2\x85\n\xC2\x9B"
                                          "2J\n"),
                    "C:11: " + C1_0x85_FINDING + "C:12: " + SEQUENCE_FINDING},
        EncodedCase{"latin1_terminal_controls", "iso-8859-15",
                    collection_with_quote("\x1B]0;T\x07\n\x07\x01\n"),
                    "C:11: " + SEQUENCE_FINDING +
                        "C:12: bell: it rings the terminal quimbo's output is shown on\n"
                        "C:12: control byte 0x01: the terminal acts on it instead of showing it\n"},
        EncodedCase{"cp1252_letters_in_the_c1_range", "cp1252",
                    collection_with_quote("\x80\x85\x93\x9B\x9F\n"), ""},
        EncodedCase{"koi8_r_boxes_in_the_c1_range", "koi8-r", collection_with_quote("\x80\x9B\x9F\n"), ""},
        EncodedCase{"undefined_byte_once_a_line", "cp1252",
                    collection_with_quote("a\x81"
                                          "b\x8D\nc\x9D\n"),
                    "C:11: byte 0x81 is no character of cp1252: it shows as a replacement character\n"
                    "C:12: byte 0x9D is no character of cp1252: it shows as a replacement character\n"},
        EncodedCase{"undefined_byte_hidden_by_a_nul", "iso-8859-3", collection_with_quote("a\0\xA5\n"s),
                    "C:11: NUL at column 2: the text after it is not shown\n"},
        EncodedCase{"preamble_is_not_judged", "cp1252", full_collection("\x81\x07\x1B[2J\r\n"), ""},
        // UTF-8 named is the default.
        EncodedCase{"utf8_named", "utf-8", collection_with_quote("caf\xE9\n"), "C:11: " + NOT_UTF8_FINDING}),
    CaseName{});

TEST(CheckSummary, CountsQuotesAsQuimboDrawsThem)
{
    // Each one is a way for the two counts to drift apart: a full collection, an empty and an
    // unclosed quote, a delimiter at column 81, delimiter lines behind a 0x1A, and an empty file.
    // In the third, the "*#*" after 80 characters closes quote 0, so three delimiter lines close
    // two quotes. In the fourth only the delimiter line before the 0x1A counts, which leaves one
    // unclosed quote.
    const std::string collections[] = {
        full_collection(),
        "*#*\nA\n*#*\n*#*\nB\nC",
        "pre\n*#*\nA\n" + std::string(80, 'x') + "*#*\nB\n*#*\n",
        "*#*\nA\r\n\x1A*#*\nB\n*#*\n"s,
        full_collection() + "*#*\nbeyond the draw\n*#*\n",
        "",
    };
    for (const std::string& collection : collections) {
        const Checked checked = check(collection);
        const Draws draws = draws_of(collection);
        // Only the start of the collection is added to a failure message, as a full one runs to
        // thousands of bytes.
        EXPECT_EQ(checked.summary.drawable_closed, draws.closed) << collection.substr(0, 40);
        EXPECT_EQ(checked.summary.quotes, draws.shown) << collection.substr(0, 40);
    }
}

TEST(CheckSummary, GivesTheLongestQuoteInLines)
{
    // The quotes have 1, 3 and 1 lines, so the longest is neither the first nor the last.
    EXPECT_EQ(check("*#*\nA\n*#*\nB\nC\nD\n*#*\nE\n*#*\n").summary.longest_quote, 3);
    EXPECT_EQ(check("*#*\n*#*\n").summary.longest_quote, 0);
    // The last quote counts although no delimiter line closes it.
    EXPECT_EQ(check("*#*\nA\n*#*\nB\nC").summary.longest_quote, 2);
    // A line is counted once even if it is shown in pieces: 100 characters take two pieces but are
    // one line.
    EXPECT_EQ(check("*#*\n" + std::string(100, 'x') + "\n*#*\n").summary.longest_quote, 1);
    EXPECT_EQ(check("no quote\n").summary.longest_quote, 0);
}

TEST(CheckSummary, ShippedCollectionHasNoFinding)
{
    // Binary mode keeps CR LF and 0x1A as they stand in the file; a text mode that translates them
    // would change what is checked.
    std::FILE* file = std::fopen(SHIPPED_COLLECTION, "rb");
    // An ASSERT leaves the test at once, so a file that cannot be opened does not reach the check
    // as a null stream.
    ASSERT_NE(file, nullptr);
    std::FILE* out = output_file();
    const CheckSummary summary = check_collection(file, "QUIMBO.TXT", out);
    EXPECT_EQ(written_to(out), "");
    EXPECT_EQ(summary.findings, 0);
    // An empty report alone would not show that the quotes were counted; this also asks that every
    // number quimbo can draw has a closed quote.
    EXPECT_EQ(summary.drawable_closed, DRAWABLE_QUOTES);
    std::fclose(file);
    std::fclose(out);
}

class CheckOnFailure : public ReadFailureTest {};

// Had the same bytes come to a regular end, the report would say that quote 0 is not closed and
// that one delimiter line is too few. After a failed read nobody knows what would have followed,
// so neither may be written.
TEST_F(CheckOnFailure, ReportsTheFailureAndNoWholeFileFinding)
{
    std::FILE* file = file_failing_after("pre\n*#*\nA\n");
    std::FILE* out = output_file();
    const CheckSummary summary = check_collection(file, "C", out);
    EXPECT_TRUE(summary.read_failed);
    EXPECT_EQ(written_to(out), "");
    std::fclose(file);
    std::fclose(out);
}

// The failure comes while the bytes behind the 0x1A are being counted, when the quotes have
// already been read. It must still be reported as a failure, and the finding that gives the number
// of unread bytes must not appear, since that number would be wrong.
TEST_F(CheckOnFailure, ReportsAFailureAfterTheMark)
{
    std::FILE* file = file_failing_after(
        "*#*\nA\nB\x1A"
        "rest\n");
    std::FILE* out = output_file();
    EXPECT_TRUE(check_collection(file, "C", out).read_failed);
    EXPECT_EQ(written_to(out), "");
    std::fclose(file);
    std::fclose(out);
}

// Checks input into a full disk; returns how far it read, or -1 where the
// system has no such device.
long read_before_a_full_disk_stops_it(const std::string& input)
{
    std::FILE* full = full_disk_output();
    if (full == nullptr) {
        // No position is negative when ftell succeeds, so the caller can tell this value from a
        // real one and skip the test.
        return -1;
    }
    std::FILE* file = file_holding(input);
    const CheckSummary summary = check_collection(file, "C", full);
    // The summary has to carry the error number of the write that failed, which for a full device
    // is ENOSPC.
    EXPECT_EQ(summary.write_error, ENOSPC);
    // Must be taken before the stream is closed. ftell gives how far the check has read, not how
    // far stdio has filled its buffer ahead.
    const long read = std::ftell(file);
    std::fclose(full);
    std::fclose(file);
    return read;
}

// A failed write ends the check at once: the rest of the input is not read,
// neither lines that give findings nor what follows a 0x1A, which is counted
// and may be endless.
TEST(CheckOnAFullDisk, StopsAtTheFirstFailedWrite)
{
    std::string lines;
    // Each line is 57 bytes and gives a finding for the blank before "*#*". A million bytes is ten
    // times the limit below, which leaves room for findings that wait in an output buffer before a
    // write fails.
    while (lines.size() < 1000000) {
        lines += " *#* a line that looks like a delimiter line and is none\n";
    }
    // The second input has a single finding before the 0x1A, so that one must be enough for the
    // failure to be noticed before the counting starts. Read to its end it would give position
    // 100006, above the limit, and the count alone would not stop it earlier, as it goes on to 1
    // MiB.
    for (const std::string& input : {lines, " *#*\n\x1A" + std::string(100000, 'x')}) {
        const long read = read_before_a_full_disk_stops_it(input);
        if (read < 0) {
            GTEST_SKIP() << "this system has no /dev/full";
        }
        // Eight characters are enough to tell the inputs apart: the first goes on with text after
        // "*#*", the second with a line end and the 0x1A.
        EXPECT_LT(read, 100000L) << input.substr(0, 8);
    }
}

}  // namespace
