#include "text_encoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "test_helpers.h"

namespace {

using namespace std::string_literals;

struct Converted {
    std::string utf8;
    std::size_t undefined;

    bool operator==(const Converted& other) const
    {
        return utf8 == other.utf8 && undefined == other.undefined;
    }
};

void PrintTo(const Converted& converted, std::ostream* os)
{
    *os << testing::PrintToString(converted.utf8) << " with " << converted.undefined << " undefined";
}

// The bytes and the room for their UTF-8 are held to their size, so that a
// sanitizer sees a read or a write past either.
Converted converted(const TextEncoding& encoding, const std::string& bytes)
{
    const std::vector<char> input(bytes.begin(), bytes.end());
    std::vector<char> output(UTF8_PER_BYTE * bytes.size());
    const Conversion done = convert_to_utf8(encoding, input.data(), input.size(), output.data());
    return Converted{std::string(output.data(), done.length), done.undefined};
}

const TextEncoding& encoding_named(const char* name)
{
    const TextEncoding* encoding = find_encoding(name);
    if (encoding == nullptr) {
        ADD_FAILURE() << "no encoding is named " << name;
        return TEXT_ENCODINGS[0];
    }
    return *encoding;
}

// The characters of each code page, as its charts give them.
struct ByteCase {
    const char* name;
    const char* encoding;
    std::string bytes;
    std::string utf8;
    std::size_t undefined;
};

void PrintTo(const ByteCase& test_case, std::ostream* os) { *os << test_case.name; }

class CodePage : public testing::TestWithParam<ByteCase> {};

TEST_P(CodePage, GivesTheCharactersOfItsChart)
{
    const ByteCase& c = GetParam();
    EXPECT_EQ(converted(encoding_named(c.encoding), c.bytes), (Converted{c.utf8, c.undefined}));
}

const std::string REPLACEMENT = "\xEF\xBF\xBD";

INSTANTIATE_TEST_SUITE_P(
    Cases, CodePage,
    testing::Values(
        // CP437, the DOS code page: letters, shades and blocks, box drawing;
        // its 0x9B is a cent sign, no control; its pictures of the controls
        // are not taken.
        ByteCase{"cp437_e_acute", "cp437", "\x82", "\xC3\xA9", 0},                                  // é
        ByteCase{"cp437_c_cedilla", "cp437", "\x80", "\xC3\x87", 0},                                // Ç
        ByteCase{"cp437_light_shade", "cp437", "\xB0", "\xE2\x96\x91", 0},                          // ░
        ByteCase{"cp437_full_block", "cp437", "\xDB", "\xE2\x96\x88", 0},                           // █
        ByteCase{"cp437_box", "cp437", "\xC9\xCD\xBB", "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97", 0},  // ╔═╗
        ByteCase{"cp437_sharp_s", "cp437", "\xE1", "\xC3\x9F", 0},                                  // ß
        ByteCase{"cp437_cent", "cp437", "\x9B", "\xC2\xA2", 0},                                     // ¢
        ByteCase{"cp437_no_break_space", "cp437", "\xFF", "\xC2\xA0", 0},
        ByteCase{"cp437_controls_stay", "cp437",
                 "\x01\x03"
                 "2\x1A\x7F",
                 "\x01\x03"
                 "2\x1A\x7F",
                 0},
        // CP1252: the C1 range holds letters and signs, five bytes of it none.
        ByteCase{"cp1252_euro", "cp1252", "\x80", "\xE2\x82\xAC", 0},
        ByteCase{"cp1252_0x81_undefined", "cp1252", "\x81", REPLACEMENT, 1},
        ByteCase{"cp1252_single_quote", "cp1252", "\x9B", "\xE2\x80\xBA", 0},  // ›
        ByteCase{"cp1252_y_diaeresis", "cp1252", "\x9F", "\xC5\xB8", 0},       // Ÿ
        ByteCase{"cp1252_undefined_each_counted", "cp1252",
                 "\x81"
                 "a\x8D\x8F\x90\x9D",
                 REPLACEMENT + "a" + REPLACEMENT + REPLACEMENT + REPLACEMENT + REPLACEMENT, 5},
        ByteCase{"cp1252_words", "cp1252",
                 "caf\xE9 \x93"
                 "cr\xE8me\x94",
                 "caf\xC3\xA9 \xE2\x80\x9C"
                 "cr\xC3\xA8me\xE2\x80\x9D",
                 0},  // café “crème”
        // The ISO 8859 parts: their C1 controls stay the bytes they are.
        ByteCase{"latin1_cafe", "iso-8859-1", "Caf\xE9 au lait, s'il vous pla\xEEt.",
                 "Caf\xC3\xA9 au lait, s'il vous pla\xC3\xAEt.", 0},
        ByteCase{"latin1_y_diaeresis", "iso-8859-1", "\xFF", "\xC3\xBF", 0},
        ByteCase{"latin1_no_break_space", "iso-8859-1", "\xA0", "\xC2\xA0", 0},
        ByteCase{"latin1_c1_stays", "iso-8859-1", "\x80\x9B\x9F", "\x80\x9B\x9F", 0},
        ByteCase{"latin2_l_stroke", "iso-8859-2", "\xA3\xB1", "\xC5\x81\xC4\x85", 0},  // Łą
        ByteCase{"latin3_h_stroke", "iso-8859-3", "\xA1", "\xC4\xA6", 0},              // Ħ
        ByteCase{"latin3_0xA5_undefined", "iso-8859-3", "\xA5", REPLACEMENT, 1},
        ByteCase{"latin3_esperanto", "iso-8859-3", "\xF8\xFD\xBC", "\xC4\x9D\xC5\xAD\xC4\xB5", 0},  // ĝŭĵ
        ByteCase{"latin4_kra", "iso-8859-4", "\xA2", "\xC4\xB8", 0},                                // ĸ
        ByteCase{"cyrillic_a", "iso-8859-5", "\xB0", "\xD0\x90", 0},                                // А
        ByteCase{"arabic_alef", "iso-8859-6", "\xC7", "\xD8\xA7", 0},                               // ا
        ByteCase{"arabic_0xA1_undefined", "iso-8859-6", "\xA1", REPLACEMENT, 1},
        ByteCase{"greek_alpha", "iso-8859-7", "\xC1", "\xCE\x91", 0},  // Α
        ByteCase{"greek_0xAE_undefined", "iso-8859-7", "\xAE", REPLACEMENT, 1},
        ByteCase{"hebrew_alef", "iso-8859-8", "\xE0", "\xD7\x90", 0},  // א
        ByteCase{"hebrew_0xBF_undefined", "iso-8859-8", "\xBF", REPLACEMENT, 1},
        ByteCase{"latin5_dotless_i", "iso-8859-9", "\xFD\xD0", "\xC4\xB1\xC4\x9E", 0},  // ıĞ
        ByteCase{"latin6_horizontal_bar", "iso-8859-10", "\xBD", "\xE2\x80\x95", 0},    // ―
        ByteCase{"thai_ko_kai", "iso-8859-11", "\xA1", "\xE0\xB8\x81", 0},              // ก
        ByteCase{"thai_0xDB_undefined", "iso-8859-11", "\xDB", REPLACEMENT, 1},
        ByteCase{"latin7_quotation_mark", "iso-8859-13", "\xA1", "\xE2\x80\x9D", 0},        // ”
        ByteCase{"latin8_b_dot", "iso-8859-14", "\xA1", "\xE1\xB8\x82", 0},                 // Ḃ
        ByteCase{"latin9_euro", "iso-8859-15", "\xA4\xBD", "\xE2\x82\xAC\xC5\x93", 0},      // €œ
        ByteCase{"latin10_s_comma", "iso-8859-16", "\xA4\xAA", "\xE2\x82\xAC\xC8\x98", 0},  // €Ș
        // The Cyrillic code pages.
        ByteCase{"koi8_r_small_a", "koi8-r", "\xC1", "\xD0\xB0", 0},    // а
        ByteCase{"koi8_r_capital_a", "koi8-r", "\xE1", "\xD0\x90", 0},  // А
        ByteCase{"koi8_r_yo", "koi8-r", "\xA3", "\xD1\x91", 0},         // ё
        ByteCase{"koi8_r_box", "koi8-r", "\x80", "\xE2\x94\x80", 0},    // ─
        ByteCase{"koi8_u_ukrainian", "koi8-u", "\xA4\xA6\xA7\xAD", "\xD1\x94\xD1\x96\xD1\x97\xD2\x91",
                 0},                                                              // єіїґ
        ByteCase{"cp866_a", "cp866", "\x80\xA0", "\xD0\x90\xD0\xB0", 0},          // Аа
        ByteCase{"cp866_er_and_yo", "cp866", "\xE0\xF1", "\xD1\x80\xD1\x91", 0},  // рё
        ByteCase{"cp866_numero", "cp866", "\xFC", "\xE2\x84\x96", 0},             // №
        ByteCase{"cp866_no_break_space", "cp866", "\xFF", "\xC2\xA0", 0},
        ByteCase{"cp1251_a", "cp1251", "\xC0", "\xD0\x90", 0},           // А
        ByteCase{"cp1251_numero", "cp1251", "\xB9", "\xE2\x84\x96", 0},  // №
        ByteCase{"cp1251_0x98_undefined", "cp1251", "\x98", REPLACEMENT, 1},
        // The other Latin code pages.
        ByteCase{"cp850_dotless_i", "cp850", "\xD5", "\xC4\xB1", 0},  // ı
        ByteCase{"cp850_o_stroke", "cp850", "\x9B", "\xC3\xB8", 0},   // ø
        ByteCase{"cp1250_s_caron", "cp1250", "\x8A", "\xC5\xA0", 0},  // Š
        ByteCase{"cp1250_0x81_undefined", "cp1250", "\x81", REPLACEMENT, 1},
        ByteCase{"mac_roman_e_acute", "mac-roman", "\x8E", "\xC3\xA9", 0},     // é
        ByteCase{"mac_roman_bullet", "mac-roman", "\xA5", "\xE2\x80\xA2", 0},  // •
        ByteCase{"mac_roman_euro", "mac-roman", "\xDB", "\xE2\x82\xAC", 0},
        ByteCase{"mac_roman_apple", "mac-roman", "\xF0", "\xEF\xA3\xBF", 0},  // U+F8FF
        // UTF-8 is copied as it is, whatever it holds.
        ByteCase{"utf8_copied", "utf-8", "caf\xC3\xA9 \xE9\x80", "caf\xC3\xA9 \xE9\x80", 0},
        ByteCase{"nothing", "cp437", "", "", 0}, ByteCase{"nothing_of_utf8", "utf-8", "", "", 0}),
    CaseName{});

// Every encoding keeps the bytes 0x00..0x7F, the controls among them.
TEST(Conversion, KeepsAsciiInEveryEncoding)
{
    std::string ascii;
    for (int byte = 0; byte < 0x80; ++byte) {
        ascii += static_cast<char>(byte);
    }
    for (std::size_t i = 0; i < TEXT_ENCODING_COUNT; ++i) {
        EXPECT_EQ(converted(TEXT_ENCODINGS[i], ascii), (Converted{ascii, 0})) << TEXT_ENCODINGS[i].name;
    }
}

// A byte past the ASCII is found wherever it stands in a run of letters or
// of NULs: 0x80, whose high bit alone is set, too.
TEST(Conversion, FindsAByteAfterRunsOfEveryLength)
{
    const TextEncoding& cp1252 = encoding_named("cp1252");
    for (const char filler : {'a', '\0'}) {
        for (std::size_t run = 0; run <= 17; ++run) {
            const std::string text = run_of(run, filler);
            EXPECT_EQ(converted(cp1252, text + "\x80" + text), (Converted{text + "\xE2\x82\xAC" + text, 0}))
                << "after " << run << " bytes of " << static_cast<int>(filler);
        }
    }
}

// A byte's character, as the tools that judge bytes one by one look it up.
TEST(CharacterOf, IsTheCharacterOfTheByteInItsEncoding)
{
    EXPECT_EQ(character_of(encoding_named("cp437"), 0x80), 0xC7U);     // Ç, the first byte of the table
    EXPECT_EQ(character_of(encoding_named("cp437"), 0x82), 0xE9U);     // é
    EXPECT_EQ(character_of(encoding_named("cp437"), 0x01), 0x01U);     // a control, not its picture
    EXPECT_EQ(character_of(encoding_named("cp866"), 0xFF), 0xA0U);     // the no-break space
    EXPECT_EQ(character_of(encoding_named("latin1"), 0x9B), 0x9BU);    // a C1 control
    EXPECT_EQ(character_of(encoding_named("cp1252"), 0x81), 0xFFFDU);  // undefined
    EXPECT_EQ(character_of(encoding_named("koi8-r"), 0xFF), 0x042AU);  // Ъ
    EXPECT_EQ(character_of(encoding_named("cp1252"), 0x7F), 0x7FU);
}

// The code pages of DOS, whose screen the tools judge apart.
TEST(DosCodePage, IsCp437Cp850AndCp866Alone)
{
    std::vector<std::string> dos;
    for (std::size_t i = 0; i < TEXT_ENCODING_COUNT; ++i) {
        if (TEXT_ENCODINGS[i].dos_code_page) {
            dos.emplace_back(TEXT_ENCODINGS[i].name);
        }
    }
    EXPECT_EQ(dos, (std::vector<std::string>{"cp437", "cp850", "cp866"}));
}

// The names: each encoding's own, and the aliases of glibc's iconv, in any case.
struct NameCase {
    const char* name;
    const char* encoding;  // "": none
};

void PrintTo(const NameCase& test_case, std::ostream* os) { *os << '"' << test_case.name << '"'; }

class Name : public testing::TestWithParam<NameCase> {};

std::string encoding_found(const char* name)
{
    const TextEncoding* encoding = find_encoding(name);
    return encoding != nullptr ? encoding->name : "";
}

TEST_P(Name, FindsTheEncodingItNames) { EXPECT_EQ(encoding_found(GetParam().name), GetParam().encoding); }

INSTANTIATE_TEST_SUITE_P(
    Cases, Name,
    testing::Values(
        NameCase{"utf-8", "utf-8"}, NameCase{"UTF8", "utf-8"}, NameCase{"iso-8859-1", "iso-8859-1"},
        NameCase{"Latin1", "iso-8859-1"}, NameCase{"L1", "iso-8859-1"}, NameCase{"cp819", "iso-8859-1"},
        NameCase{"IBM819", "iso-8859-1"}, NameCase{"ISO_8859-1", "iso-8859-1"},
        NameCase{"iso8859-1", "iso-8859-1"}, NameCase{"ISO88591", "iso-8859-1"},
        NameCase{"ISO_8859-1:1987", "iso-8859-1"}, NameCase{"ISO-8859-15", "iso-8859-15"},
        NameCase{"Latin-9", "iso-8859-15"}, NameCase{"ISO-8859-3", "iso-8859-3"},
        NameCase{"Iso-8859-16", "iso-8859-16"}, NameCase{"OSF0001000A", "iso-8859-10"},
        NameCase{"CP1252", "cp1252"}, NameCase{"Windows-1252", "cp1252"}, NameCase{"MS-ANSI", "cp1252"},
        NameCase{"cp437", "cp437"}, NameCase{"IBM437", "cp437"}, NameCase{"437", "cp437"},
        NameCase{"KOI8-R", "koi8-r"}, NameCase{"koi8r", "koi8-r"}, NameCase{"KOI8-U", "koi8-u"},
        NameCase{"ibm850", "cp850"}, NameCase{"CP866", "cp866"}, NameCase{"IBM866", "cp866"},
        NameCase{"866", "cp866"}, NameCase{"csIBM866", "cp866"}, NameCase{"WINDOWS-1251", "cp1251"},
        NameCase{"ms-ee", "cp1250"}, NameCase{"MAC-ROMAN", "mac-roman"},
        // Unknown: none names the encoding nearly, a part or more of a name.
        NameCase{"", ""}, NameCase{"latin", ""}, NameCase{"iso-8859-12", ""}, NameCase{"iso-8859", ""},
        NameCase{"iso-8859-1x", ""}, NameCase{"latin1 ", ""}, NameCase{"utf", ""}, NameCase{"utf-16", ""},
        NameCase{"iso 8859-1", ""}, NameCase{"latin1\xE9", ""}, NameCase{"cp1253", ""}, NameCase{"ascii", ""},
        NameCase{"866nav", ""}));

// The list for --help names every encoding by a name that finds it, and
// holds those the import promises.
TEST(EncodingList, NamesEveryEncoding)
{
    std::vector<std::string> listed;
    const std::string list = ENCODING_LIST;
    for (std::size_t at = 0; at <= list.size();) {
        const std::size_t end = std::min(list.find(", ", at), list.size());
        listed.push_back(list.substr(at, end - at));
        at = end + 2;
    }
    ASSERT_EQ(listed.size(), TEXT_ENCODING_COUNT);
    for (std::size_t i = 0; i < listed.size(); ++i) {
        EXPECT_EQ(find_encoding(listed[i].c_str()), &TEXT_ENCODINGS[i]) << listed[i];
    }
    const std::vector<std::string> promised = {"utf-8",       "iso-8859-1",  "iso-8859-2",  "iso-8859-3",
                                               "iso-8859-4",  "iso-8859-5",  "iso-8859-6",  "iso-8859-7",
                                               "iso-8859-8",  "iso-8859-9",  "iso-8859-10", "iso-8859-11",
                                               "iso-8859-13", "iso-8859-14", "iso-8859-15", "iso-8859-16",
                                               "cp1252",      "cp437",       "koi8-r",      "cp866"};
    for (const std::string& name : promised) {
        EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end()) << name;
    }
    EXPECT_EQ(listed[0], "utf-8");
}

}  // namespace
