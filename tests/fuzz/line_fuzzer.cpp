// Feeds arbitrary lines of one quote to the line making of quimbo-import in
// several ways and checks that they agree. Whole: each line as the readers
// give it (told when it is printable ASCII, as the readers tell it, and not
// told), where each stage takes runs and a line that needs no change passes
// as it stands; in parts, as a longer line comes; and a byte at a time, where
// every character is held and written as a terminal writes it. Then each
// stage on its own: the reader given a line in parts and a byte at a time;
// the terminal's line and the wrap each given the same characters as runs
// and one at a time, and a line that passes as it stands against the way of
// its runs. The first byte tells whether the lines are those of a
// collection, whose 0x03 and a digit is a colour code, and how the wrap is
// set: as for UTF-8, a character a byte, or for a DOS screen; each made line
// takes no more than the limit, and without colour codes holds none.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "byte_names.h"
#include "colour_codes.h"
#include "line_making.h"

namespace {

void require(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}

class Collect final : public MadeLineSink {
public:
    void made_line(const char* text, std::size_t length) override { lines.emplace_back(text, length); }
    void line_warning(LineWarning warning) override { warnings.push_back(warning); }

    // Whole, a piece is passed on as soon as it is made, and its warnings may
    // come before those of controls later in the line: the order of a line's
    // warnings is no part of what they say.
    bool same_as(Collect other) const
    {
        std::vector<LineWarning> mine = warnings;
        std::sort(mine.begin(), mine.end());
        std::sort(other.warnings.begin(), other.warnings.end());
        return lines == other.lines && mine == other.warnings;
    }

    std::vector<std::string> lines;
    std::vector<LineWarning> warnings;
};

const unsigned char* bytes_of(const char* text) { return reinterpret_cast<const unsigned char*>(text); }

// The makers keep their colour from line to line, to the end of the quote.
LineMaker whole_maker;
LineMaker told_maker;
LineMaker parts_maker;
LineMaker byte_maker;
WrapSettings wrap_settings;  // of every wrap, for the whole input

void check_pipeline(const char* line, std::size_t length)
{
    Collect whole;
    make_line(whole_maker, whole, line, length);
    Collect told;
    if (std::all_of(line, line + length,
                    [](char byte) { return is_printable_ascii(static_cast<unsigned char>(byte)); })) {
        make_printable_line(told_maker, told, line, length);
    } else {
        make_line(told_maker, told, line, length);
    }
    require(told.lines == whole.lines && told.warnings == whole.warnings,
            "a line told to be printable ASCII makes what it makes untold");
    // In three parts, cut where the length says.
    Collect parts;
    start_line(parts_maker, parts);
    const std::size_t first = length / 3;
    const std::size_t second = length - length / 4;
    add_to_line(parts_maker, line, first);
    add_to_line(parts_maker, line + first, second - first);
    add_to_line(parts_maker, line + second, length - second);
    finish_line(parts_maker);
    Collect by_byte;
    start_line(byte_maker, by_byte);
    for (std::size_t i = 0; i < length; ++i) {
        add_to_line(byte_maker, line + i, 1);
    }
    finish_line(byte_maker);
    require(whole.same_as(by_byte), "a line whole makes what it makes a byte at a time");
    require(parts.same_as(by_byte), "a line in parts makes what it makes a byte at a time");
    for (const std::string& made : whole.lines) {
        require(taken_by(wrap_settings, made.data(), made.size()) <= wrap_settings.limit,
                "a made line fits its limit");
        require(wrap_settings.colour_codes || made.find(COLOUR_CODE_MARK) == std::string::npos,
                "a wrap set without colour codes writes none");
    }
}

// What the terminal's line and the wrap are given: runs of plain text, each
// in a colour; tabs and backspaces; and bytes alone.
enum TokenKind { Run, Tab, Backspace, Alone };

struct Token {
    TokenKind kind;
    const unsigned char* bytes;
    std::size_t length;
    char colour;
};

// The line's bytes as the reader would give them on: a collection's colour
// code sets the colour, and a control byte goes.
std::vector<Token> tokens_of(const unsigned char* bytes, std::size_t length)
{
    std::vector<Token> tokens;
    char colour = QUOTE_LINE_COLOUR;
    for (std::size_t at = 0; at < length;) {
        if (const std::size_t plain = plain_text_length(bytes + at, length - at); plain > 0) {
            tokens.push_back(Token{Run, bytes + at, plain, colour});
            at += plain;
        } else if (begins_colour_code(bytes + at, length - at)) {
            colour = static_cast<char>(bytes[at + 1]);
            at += 2;
        } else {
            const unsigned char byte = bytes[at];
            if (byte == TAB || byte == BACKSPACE || byte > LAST_C1) {
                tokens.push_back(Token{byte == TAB         ? Tab
                                       : byte == BACKSPACE ? Backspace
                                                           : Alone,
                                       bytes + at, 1, colour});
            }
            ++at;
        }
    }
    return tokens;
}

// The characters of a run of plain text, each as the terminal's line holds it.
std::vector<Character> characters_of(const Token& run)
{
    std::vector<Character> characters;
    std::uint32_t code_point = 0;
    for (std::size_t at = 0, character = 0; at < run.length; at += character) {
        character = plain_character(run.bytes + at, run.length - at, code_point);
        characters.push_back(character_of(run.bytes + at, character, code_point, run.colour));
    }
    return characters;
}

Wrap wrap_of_runs;
Wrap wrap_of_characters;
TerminalLine line_of_runs;
TerminalLine line_of_characters;

// The wrap given the tokens as runs (each cut once where its length says,
// so that a run goes on across two), blanks and bytes alone, and given every
// character one at a time.
void check_wrap(const std::vector<Token>& tokens)
{
    Collect runs;
    LineOutput runs_output{&runs, 0};
    start_wrap(wrap_of_runs, runs_output, wrap_settings);
    Collect characters;
    LineOutput characters_output{&characters, 0};
    start_wrap(wrap_of_characters, characters_output, wrap_settings);
    for (const Token& token : tokens) {
        const std::size_t blanks = token.length % TAB_STOP + 1;
        switch (token.kind) {
            case Run: {
                std::size_t cut = token.length / 2;
                while (cut > 0 && is_utf8_continuation(token.bytes[cut])) {
                    --cut;
                }
                require(wrap_text(wrap_of_runs, token.bytes, cut, token.colour) == cut,
                        "a run goes on whole");
                require(wrap_text(wrap_of_runs, token.bytes + cut, token.length - cut, token.colour) ==
                            token.length - cut,
                        "a run goes on whole");
                for (const Character& character : characters_of(token)) {
                    wrap_character(wrap_of_characters, character);
                }
                break;
            }
            case Tab:
                wrap_blanks(wrap_of_runs, blanks);
                for (std::size_t blank = 0; blank < blanks; ++blank) {
                    wrap_character(wrap_of_characters, character_of_byte(BLANK, token.colour));
                }
                break;
            case Backspace:
                break;
            case Alone:
                wrap_character(wrap_of_runs, character_of_byte(token.bytes[0], token.colour));
                wrap_character(wrap_of_characters, character_of_byte(token.bytes[0], token.colour));
                break;
        }
    }
    finish_wrap(wrap_of_runs);
    finish_wrap(wrap_of_characters);
    require(runs.same_as(characters), "the wrap places a run as it places its characters one at a time");
}

// The terminal's line given the tokens as runs and given every character one
// at a time, passing through or holding them as the line's bytes say; and a
// line that passes through as it stands, against the way of its runs.
void check_terminal_line(const unsigned char* bytes, std::size_t length, const std::vector<Token>& tokens)
{
    Collect runs;
    LineOutput runs_output{&runs, 0};
    start_wrap(wrap_of_runs, runs_output, wrap_settings);
    start_terminal_line(line_of_runs, wrap_of_runs, reinterpret_cast<const char*>(bytes), length);
    Collect characters;
    LineOutput characters_output{&characters, 0};
    start_wrap(wrap_of_characters, characters_output, wrap_settings);
    start_terminal_line(line_of_characters, wrap_of_characters, reinterpret_cast<const char*>(bytes), length);
    for (const Token& token : tokens) {
        switch (token.kind) {
            case Run:
                require(write_text(line_of_runs, token.bytes, token.length, token.colour) == token.length,
                        "a run is written whole");
                for (const Character& character : characters_of(token)) {
                    write_character(line_of_characters, character);
                }
                break;
            case Tab:
                write_tab(line_of_runs);
                write_tab(line_of_characters);
                break;
            case Backspace:
                write_backspace(line_of_runs);
                write_backspace(line_of_characters);
                break;
            case Alone:
                write_character(line_of_runs, character_of_byte(token.bytes[0], token.colour));
                write_character(line_of_characters, character_of_byte(token.bytes[0], token.colour));
                break;
        }
    }
    finish_terminal_line(line_of_runs);
    finish_wrap(wrap_of_runs);
    finish_terminal_line(line_of_characters);
    finish_wrap(wrap_of_characters);
    require(runs.same_as(characters),
            "the terminal's line writes a run as it writes its characters one at a time");
    // Such a line is plain text, or printable ASCII and tabs, in the line colour.
    Collect as_it_stands;
    if (lines_may_pass_as_they_stand(wrap_settings) &&
        pass_through_as_it_stands(as_it_stands, bytes, length, QUOTE_LINE_COLOUR, false)) {
        require(as_it_stands.same_as(runs), "a line that passes as it stands makes what its runs make");
    }
}

void check_stages(const char* line, std::size_t length)
{
    const std::vector<Token> tokens = tokens_of(bytes_of(line), length);
    check_wrap(tokens);
    check_terminal_line(bytes_of(line), length, tokens);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const bool collection = (data[0] & 1U) != 0;
    // As for UTF-8; a character a byte; for a DOS screen.
    constexpr WrapSettings SETTINGS[] = {
        {}, {MADE_LINE_LIMIT, true, true}, {MADE_LINE_LIMIT - COLOUR_CODE_LENGTH, true, false}};
    wrap_settings = SETTINGS[(data[0] >> 1U) % 3];
    for (LineMaker* maker : {&whole_maker, &told_maker, &parts_maker, &byte_maker}) {
        maker->reads_colour_codes = collection;
        maker->wrap_settings = wrap_settings;
        start_quote(*maker);
    }
    const char* at = reinterpret_cast<const char*>(data + 1);
    const char* const end = reinterpret_cast<const char*>(data + size);
    while (at < end) {
        const auto* lf = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
        const char* line_end = lf != nullptr ? lf : end;
        check_pipeline(at, static_cast<std::size_t>(line_end - at));
        check_stages(at, static_cast<std::size_t>(line_end - at));
        at = line_end + 1;
    }
    return 0;
}
