#include "command_line.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform.h"
#include "text_encoding.h"
#include "tool.h"

namespace {

constexpr char OPTIONS_END[] = "--";
constexpr char HELP_OPTION[] = "--help";
constexpr char VERSION_OPTION[] = "--version";
constexpr char HELP_TEXT[] = "show this help and exit";
constexpr char VERSION_TEXT[] = "show the version and exit";
constexpr char TOO_MANY_OPERANDS[] = "one file at a time (try --help)";
constexpr char OPERAND_NAME[] = "FILE";
constexpr std::size_t MESSAGE_SIZE = 512;
constexpr unsigned DECIMAL_BASE = 10;
// The columns of a line of --help: fewer than 80, so that a line fits a
// terminal of 80 columns, a console that wraps at its last column included.
constexpr std::size_t HELP_WIDTH = 79;
// The blanks before an option's names, and between them and its help.
constexpr std::size_t OPTION_INDENT = 2;
constexpr std::size_t HELP_GAP = 2;

// The values given on a command line, each option's last by its row.
using GivenValues = const char* [MOST_OPTIONS];

// Whether the first length bytes of argument are name, whole.
bool is_named(const char* argument, std::size_t length, const char* name)
{
    // The lengths are compared first because argument may run on into "=VALUE": strncmp alone
    // would let "--out" match "--output". The null test serves options without an other_name.
    return name != nullptr && std::strlen(name) == length && std::strncmp(argument, name, length) == 0;
}

// The row of the option whose name is the first length bytes of argument, or
// the count of rows when there is none.
std::size_t find_option(const Tool& tool, const char* argument, std::size_t length)
{
    const auto rows = tool.options.rows;
    const auto found = std::ranges::find_if(rows, [argument, length](const Option& option) {
        return is_named(argument, length, option.name) || is_named(argument, length, option.other_name);
    });
    return static_cast<std::size_t>(found - rows.begin());
}

// The option is one of the table's, named by its first length bytes: the
// program's own text, which needs no quoting.
int report_option(const char* option, std::size_t length, const char* problem)
{
    char subject[MESSAGE_SIZE];
    (void)std::snprintf(subject, sizeof subject, "%.*s", static_cast<int>(length), option);
    return report_trouble(about(subject), "%s", problem);
}

// Where the next word of a text goes, in lines of at most HELP_WIDTH columns.
struct Layout {
    std::FILE* out;
    std::size_t indent;  // of every line but the first, and of the first's first word
    std::size_t column;  // written so far on the line
    bool words_on_line;
};

void end_line(Layout& layout)
{
    (void)std::fputc('\n', layout.out);
    layout.column = 0;
    layout.words_on_line = false;
}

// Writes a word on the line, after a blank, or on a new line where it would
// pass the last column; a word longer than the line stands on one of its own.
void put_word(Layout& layout, const char* word, std::size_t length)
{
    if (layout.words_on_line && layout.column + 1 + length > HELP_WIDTH) {
        end_line(layout);
    }
    if (layout.words_on_line) {
        (void)std::fputc(' ', layout.out);
        ++layout.column;
    } else if (layout.column < layout.indent) {
        (void)std::fprintf(layout.out, "%*s", static_cast<int>(layout.indent - layout.column), "");
        layout.column = layout.indent;
    }
    (void)std::fwrite(word, 1, length, layout.out);
    layout.column += length;
    layout.words_on_line = true;
}

// Writes the words of text, blanks between them, a '\n' ending a line where
// it stands, and ends the last line.
void lay_out(Layout layout, const char* text)
{
    for (const char* at = text; *at != '\0';) {
        if (*at == '\n') {
            end_line(layout);
            ++at;
        } else if (*at == ' ') {
            ++at;
        } else {
            const std::size_t length = std::strcspn(at, " \n");
            put_word(layout, at, length);
            at += length;
        }
    }
    end_line(layout);
}

// The usage line: each option of the table in brackets, with its value, and
// the operands.
void write_usage(const Tool& tool, std::FILE* out)
{
    const int written = std::fprintf(out, "Usage: %s", tool.program);
    Layout layout{out, static_cast<std::size_t>(written) + 1, static_cast<std::size_t>(written), false};
    char word[MESSAGE_SIZE];
    for (const Option& option : tool.options.rows) {
        const char* value_name = option.value.value_name;
        const int length =
            std::snprintf(word, sizeof word, "[%s%s%s]", option.name, value_name != nullptr ? "=" : "",
                          value_name != nullptr ? value_name : "");
        put_word(layout, word, static_cast<std::size_t>(length));
    }
    const int length =
        std::snprintf(word, sizeof word, "[%s%s]", OPERAND_NAME, tool.most_operands == 1 ? "" : "...");
    put_word(layout, word, static_cast<std::size_t>(length));
    end_line(layout);
}

// The width of an option's name and value in --help.
std::size_t shown_width(const char* name, const char* value_name)
{
    // The 1 is for the '=': "--output" with "FILE" takes 8 + 1 + 4 = 13.
    return std::strlen(name) + (value_name != nullptr ? 1 + std::strlen(value_name) : 0);
}

void write_option_help(std::FILE* out, const char* name, const char* value_name, const char* help,
                       std::size_t indent)
{
    const int written =
        std::fprintf(out, "%*s%s%s%s", static_cast<int>(OPTION_INDENT), "", name,
                     value_name != nullptr ? "=" : "", value_name != nullptr ? value_name : "");
    lay_out(Layout{out, indent, static_cast<std::size_t>(written), false}, help);
}

// Writes the help of tool to out: its usage line, its description, a line or
// more for each option and the statuses.
void write_help(const Tool& tool, std::FILE* out)
{
    write_usage(tool, out);
    lay_out(Layout{out, 0, 0, false}, tool.description);
    std::size_t width = shown_width(VERSION_OPTION, nullptr);
    for (const Option& option : tool.options.rows) {
        width = std::max(width, shown_width(option.name, option.value.value_name));
    }
    const std::size_t indent = OPTION_INDENT + width + HELP_GAP;
    (void)std::fputc('\n', out);
    for (const Option& option : tool.options.rows) {
        write_option_help(out, option.name, option.value.value_name, option.help, indent);
    }
    write_option_help(out, HELP_OPTION, nullptr, HELP_TEXT, indent);
    write_option_help(out, VERSION_OPTION, nullptr, VERSION_TEXT, indent);
    (void)std::fputc('\n', out);
    lay_out(Layout{out, 0, 0, false}, tool.statuses);
}

// --help and --version: answered on standard output, whose failure is the
// status.
int answer(const Tool& tool, bool help)
{
    if (help) {
        write_help(tool, stdout);
    } else {
        (void)std::printf("%s %s\n", tool.program, QUIMBO_VERSION);
    }
    return finish_output(EXIT_CLEAN);
}

// Reads the option at argv[at], with its value in the next argument when it
// takes one and has no "=VALUE": a flag is set, a value kept in given by the
// option's row. Returns nothing when it was read, or the status to end with;
// at is left on the last argument read.
std::optional<int> read_option(const Tool& tool, int argc, char** argv, int& at, GivenValues& given)
{
    const char* argument = argv[at];
    const char* equals = std::strchr(argument, '=');
    const std::size_t length =
        equals != nullptr ? static_cast<std::size_t>(equals - argument) : std::strlen(argument);
    const bool help = is_named(argument, length, HELP_OPTION);
    if (help || is_named(argument, length, VERSION_OPTION)) {
        if (equals != nullptr) {
            return report_option(argument, length, "takes no value (try --help)");
        }
        return answer(tool, help);
    }
    const std::size_t row = find_option(tool, argument, length);
    if (row == tool.options.rows.size()) {
        return report_trouble(about_name(argument), "unknown option (try --help)");
    }
    const OptionValue& value = tool.options.rows[row].value;
    if (value.kind == FlagValue) {
        if (equals != nullptr) {
            return report_option(argument, length, "takes no value (try --help)");
        }
        *static_cast<bool*>(value.variable) = true;
    } else if (equals != nullptr) {
        given[row] = equals + 1;
    } else if (at + 1 < argc) {
        given[row] = argv[++at];
    } else {
        return report_option(argument, length, "needs a value (try --help)");
    }
    return std::nullopt;
}

// "program: option: "value" is problem (try --help)", the value quoted as a
// name; an empty one is "" already.
int report_bad_value(const char* option, const char* value, const char* problem)
{
    char shown[QUOTED_NAME_SIZE];
    return report_trouble(about(option), "\"%s\" is %s (try --help)",
                          *value == '\0' ? "" : quote_name(value, shown), problem);
}

// What parse_number made of a text.
enum ParsedNumber {
    NumberRead,
    NumberTooLarge,  // decimal digits alone, of a number past the largest of 64 bits
    NotANumber,
};

// Decimal digits alone, up to the largest 64-bit number; number is set only
// when it was read.
ParsedNumber parse_number(const char* text, std::uint64_t& number)
{
    if (*text == '\0') {
        return NotANumber;
    }
    std::uint64_t value = 0;
    bool too_large = false;
    for (const char* digit = text; *digit != '\0'; ++digit) {
        const auto byte = static_cast<unsigned char>(*digit);
        if (byte < '0' || byte > '9') {
            return NotANumber;
        }
        const auto digit_value = static_cast<std::uint64_t>(byte - '0');
        // The digits after a number grown too large are still read: a letter among them makes none.
        too_large = too_large || value > (UINT64_MAX - digit_value) / DECIMAL_BASE;
        value = value * DECIMAL_BASE + digit_value;
    }
    if (too_large) {
        return NumberTooLarge;
    }
    number = value;
    return NumberRead;
}

// A number of the range, or the report that it is not WHAT "from LEAST to
// MOST", or "of at least LEAST" when only the largest 64-bit number bounds it
// from above; of a number past MOST, that it "is too large: WHAT is at most
// MOST".
std::optional<int> read_number(const char* option, const char* text, const NumberRange& range,
                               std::optional<std::uint64_t>& number)
{
    std::uint64_t read = 0;
    const ParsedNumber parsed = parse_number(text, read);
    if (parsed == NumberRead && read >= range.least && read <= range.most) {
        number = read;
        return std::nullopt;
    }
    const auto least = static_cast<unsigned long long>(range.least);
    const auto most = static_cast<unsigned long long>(range.most);
    char problem[MESSAGE_SIZE];
    if (parsed == NumberTooLarge || (parsed == NumberRead && read > range.most)) {
        (void)std::snprintf(problem, sizeof problem, "too large: %s is at most %llu", range.what, most);
    } else if (range.most == UINT64_MAX && range.least > 0) {
        (void)std::snprintf(problem, sizeof problem, "not %s of at least %llu", range.what, least);
    } else {
        (void)std::snprintf(problem, sizeof problem, "not %s from %llu to %llu", range.what, least, most);
    }
    return report_bad_value(option, text, problem);
}

// One of the names, or the report that it is not WHAT: "a, b or c".
std::optional<int> read_name(const char* option, const char* text, const OptionValue& value)
{
    const auto names = value.names.names;
    const auto found =
        std::ranges::find_if(names, [text](const char* name) { return std::strcmp(text, name) == 0; });
    if (found != names.end()) {
        value.choose(value.variable, static_cast<std::size_t>(found - names.begin()));
        return std::nullopt;
    }
    char problem[MESSAGE_SIZE];
    int used = std::snprintf(problem, sizeof problem, "not %s: ", value.names.what);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const char* separator = i == 0 ? "" : i + 1 == names.size() ? " or " : ", ";
        used += std::snprintf(problem + used, sizeof problem - static_cast<std::size_t>(used), "%s%s",
                              separator, names[i]);
    }
    return report_bad_value(option, text, problem);
}

// The value given to an option, read into its variable.
std::optional<int> read_value(const Option& option, const char* text)
{
    const OptionValue& value = option.value;
    switch (value.kind) {
        case FlagValue:
            break;
        case FileNameValue:
            if (*text == '\0') {
                return report_trouble(about(option.name), "needs a file name (try --help)");
            }
            *static_cast<const char**>(value.variable) = text;
            break;
        case NumberValue:
            return read_number(option.name, text, value.range,
                               *static_cast<std::optional<std::uint64_t>*>(value.variable));
        case NameValue:
            return read_name(option.name, text, value);
        case EncodingValue: {
            if (const TextEncoding* found = find_encoding(text); found != nullptr) {
                *static_cast<const TextEncoding**>(value.variable) = found;
                break;
            }
            char problem[MESSAGE_SIZE];
            (void)std::snprintf(problem, sizeof problem, "not an encoding: %s", ENCODING_LIST);
            return report_bad_value(option.name, text, problem);
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<int> read_command_line(const Tool& tool, int argc, char** argv, Operands& operands)
{
    name_program(tool.program);
    GivenValues given{};
    char** operand_slots = argv + 1;
    int count = 0;
    bool options_ended = false;
    for (int at = 1; at < argc; ++at) {
        char* argument = argv[at];
        if (!options_ended && std::strcmp(argument, OPTIONS_END) == 0) {
            options_ended = true;
        } else if (!options_ended && argument[0] == '-' && argument[1] != '\0') {
            if (const auto status = read_option(tool, argc, argv, at, given)) {
                return status;
            }
        } else {
            // Every slot up to at has been read: no argument is lost.
            operand_slots[count++] = argument;
        }
    }
    if (count > tool.most_operands) {
        return report_trouble(about_name(operand_slots[tool.most_operands]), "%s", TOO_MANY_OPERANDS);
    }
    for (std::size_t row = 0; row < tool.options.rows.size(); ++row) {
        if (given[row] == nullptr) {
            continue;
        }
        if (const auto status = read_value(tool.options.rows[row], given[row])) {
            return status;
        }
    }
    operands = count > 0 ? Operands{operand_slots, count} : Operands{&tool.default_operand, 1};
    return std::nullopt;
}

int run_tool(const Tool& tool, int (*tool_main)(const Operands&), int argc, char** argv)
{
    take_broken_pipes_as_errors();
    Operands operands{};
    const std::optional<int> answered = read_command_line(tool, argc, argv, operands);
    const int status = answered ? *answered : tool_main(operands);
    return std::ferror(stderr) != 0 ? EXIT_TROUBLE : status;
}
