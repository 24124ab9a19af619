/*
 * Passes one line through a line maker in two ways, in a single make_line call and in one
 * add_to_line call per byte, and holds both results against the same expected lines and warnings.
 * A Collect gathers what the maker hands out, and its Made is what gets compared. The other
 * functions build inputs and expected pieces by repetition.
 */
#include "line_making_cases.h"

void PrintTo(const Made& made, std::ostream* os)
{
    // PrintToString escapes control and high bytes, so they can be read in a failure message; of
    // the warnings only the number is shown.
    for (const std::string& line : made.lines) {
        *os << testing::PrintToString(line) << ' ';
    }
    *os << made.warnings.size() << " warnings";
}

Made made_whole(const std::string& line, const WrapSettings& settings)
{
    // The maker outlives the call, so each call sets the settings anew, and start_quote ends any
    // colour the line before left in force.
    static LineMaker maker;
    maker.wrap_settings = settings;
    start_quote(maker);
    Collect collect;
    make_line(maker, collect, line.data(), line.size());
    return collect.made;
}

Made made_byte_by_byte(const std::string& line, const WrapSettings& settings)
{
    static LineMaker maker;
    maker.wrap_settings = settings;
    start_quote(maker);
    Collect collect;
    start_line(maker, collect);
    for (const char byte : line) {
        add_to_line(maker, &byte, 1);
    }
    finish_line(maker);
    return collect.made;
}

void PrintTo(const LineCase& test_case, std::ostream* os) { *os << test_case.name; }

void expect_made_both_ways(const LineCase& test_case)
{
    const Made expected{test_case.lines, test_case.warnings};
    EXPECT_EQ(made_whole(test_case.input, test_case.settings), expected);
    EXPECT_EQ(made_byte_by_byte(test_case.input, test_case.settings), expected);
}

// Braces make a string of these two characters; parentheses would take the mark as a repeat count.
std::string code(char digit) { return std::string{COLOUR_CODE_MARK, digit}; }

std::string x(std::size_t count) { return std::string(count, 'x'); }
std::string blanks(std::size_t count) { return std::string(count, ' '); }

std::string zh(std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += "\xE4\xB8\xAD";
    }
    return text;
}

std::string cafes(std::size_t count)
{
    std::string text = "caf\xC3\xA9";
    // Starting at 1 puts blanks between words only; a count of 0 still gives one word.
    for (std::size_t i = 1; i < count; ++i) {
        text += " caf\xC3\xA9";
    }
    return text;
}

std::string e_acutes(std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += "\xC3\xA9";
    }
    return text;
}

std::string nbsps(std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += NBSP;
    }
    return text;
}

std::vector<std::string> cut_in_79s(const std::string& line)
{
    std::vector<std::string> pieces;
    // The cut goes by bytes, not characters: 200 bytes give pieces of 79, 79 and 42, and an empty
    // line gives none.
    for (std::size_t at = 0; at < line.size(); at += MADE_LINE_LIMIT) {
        pieces.push_back(line.substr(at, MADE_LINE_LIMIT));
    }
    return pieces;
}

bool is_space_character(std::uint32_t code_point)
{
    constexpr std::uint32_t EN_QUAD = 0x2000;
    // The range stops short of U+200B, the zero width space, which is not in category Zs.
    constexpr std::uint32_t HAIR_SPACE = 0x200A;
    return (code_point >= EN_QUAD && code_point <= HAIR_SPACE) ||
           is_one_of(code_point, std::uint32_t{0x20}, std::uint32_t{0xA0}, std::uint32_t{0x1680},
                     std::uint32_t{0x202F}, std::uint32_t{0x205F}, std::uint32_t{0x3000});
}
