#include "command_line.h"

#include <algorithm>
#include <cstring>

#include "text_encoding.h"
#include "tool.h"

namespace {

constexpr char OPTIONS_END[] = "--";
constexpr char HELP_OPTION[] = "--help";
constexpr char VERSION_OPTION[] = "--version";
constexpr char HELP_TEXT[] = "show this help and exit";
constexpr char VERSION_TEXT[] = "show the version and exit";
constexpr char TOO_MANY_OPERANDS[] = "one file at a time (try --help)";
constexpr std::size_t MESSAGE_SIZE = 512;
constexpr unsigned DECIMAL_BASE = 10;

// Whether the first length bytes of argument are name, whole.
bool is_named(const char* argument, std::size_t length, const char* name)
{
    return name != nullptr && std::strlen(name) == length && std::strncmp(argument, name, length) == 0;
}

// The option whose name is the first length bytes of argument, or null.
const Option* find_option(const Tool& tool, const char* argument, std::size_t length)
{
    const auto found = std::ranges::find_if(tool.options, [argument, length](const Option& option) {
        return is_named(argument, length, option.name) || is_named(argument, length, option.other_name);
    });
    return found != tool.options.end() ? &*found : nullptr;
}

// The option is one of the table's, named by its first length bytes: the
// program's own text, which needs no quoting.
int report_option(const char* program, const char* option, std::size_t length, const char* problem)
{
    char subject[MESSAGE_SIZE];
    (void)std::snprintf(subject, sizeof subject, "%.*s", static_cast<int>(length), option);
    return report_trouble(program, subject, problem);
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
    return finish_output(tool.program, EXIT_CLEAN);
}

// Reads the option at argv[at], with its value in the next argument when it
// takes one and has no "=VALUE", into its target. Returns nothing when it was
// read, or the status to end with; at is left on the last argument read.
std::optional<int> read_option(const Tool& tool, int argc, char** argv, int& at)
{
    const char* argument = argv[at];
    const char* equals = std::strchr(argument, '=');
    const std::size_t length =
        equals != nullptr ? static_cast<std::size_t>(equals - argument) : std::strlen(argument);
    const bool help = is_named(argument, length, HELP_OPTION);
    if (help || is_named(argument, length, VERSION_OPTION)) {
        if (equals != nullptr) {
            return report_option(tool.program, argument, length, "takes no value (try --help)");
        }
        return answer(tool, help);
    }
    const Option* option = find_option(tool, argument, length);
    if (option == nullptr) {
        return report_name_trouble(tool.program, argument, "unknown option (try --help)");
    }
    const OptionTarget& target = option->target;
    if (target.value == nullptr) {
        if (equals != nullptr) {
            return report_option(tool.program, argument, length, "takes no value (try --help)");
        }
        *target.flag = true;
    } else if (equals != nullptr) {
        *target.value = equals + 1;
    } else if (at + 1 < argc) {
        *target.value = argv[++at];
    } else {
        return report_option(tool.program, argument, length, "needs a value (try --help)");
    }
    return std::nullopt;
}

// The width of an option's name and value in --help.
std::size_t shown_width(const char* name, const char* value_name)
{
    return std::strlen(name) + (value_name != nullptr ? 1 + std::strlen(value_name) : 0);
}

void write_option_help(std::FILE* out, const char* name, const char* value_name, const char* help,
                       std::size_t column)
{
    const int pad = static_cast<int>(column - shown_width(name, value_name));
    (void)std::fprintf(out, "  %s%s%s%*s  ", name, value_name != nullptr ? "=" : "",
                       value_name != nullptr ? value_name : "", pad, "");
    for (const char* line = help; *line != '\0';) {
        const char* end = std::strchr(line, '\n');
        const std::size_t length = end != nullptr ? static_cast<std::size_t>(end - line) : std::strlen(line);
        (void)std::fprintf(out, "%.*s\n", static_cast<int>(length), line);
        line += length;
        if (*line == '\n') {
            ++line;
            (void)std::fprintf(out, "  %*s  ", static_cast<int>(column), "");
        }
    }
}

// "program: option: "value" is problem (try --help)", the value quoted as a
// name; an empty one is "" already.
int report_value_trouble(const char* program, const char* option, const char* value, const char* problem)
{
    char shown[QUOTED_NAME_SIZE];
    char message[QUOTED_NAME_SIZE + MESSAGE_SIZE];
    (void)std::snprintf(message, sizeof message, "\"%s\" is %s (try --help)",
                        *value == '\0' ? "" : quote_name(value, shown), problem);
    return report_trouble(program, option, message);
}

}  // namespace

std::optional<int> read_command_line(const Tool& tool, int argc, char** argv, Operands& operands)
{
    char** given = argv + 1;
    int count = 0;
    bool options_ended = false;
    for (int at = 1; at < argc; ++at) {
        char* argument = argv[at];
        if (!options_ended && std::strcmp(argument, OPTIONS_END) == 0) {
            options_ended = true;
        } else if (!options_ended && argument[0] == '-' && argument[1] != '\0') {
            if (const auto status = read_option(tool, argc, argv, at)) {
                return status;
            }
        } else {
            // Every slot up to at has been read: no argument is lost.
            given[count++] = argument;
        }
    }
    if (count > tool.most_operands) {
        return report_name_trouble(tool.program, given[tool.most_operands], TOO_MANY_OPERANDS);
    }
    operands = count > 0 ? Operands{given, count} : Operands{&tool.default_operand, 1};
    return std::nullopt;
}

void write_help(const Tool& tool, std::FILE* out)
{
    (void)std::fprintf(out, "Usage: %s %s\n%s\n", tool.program, tool.synopsis, tool.description);
    std::size_t column = shown_width(VERSION_OPTION, nullptr);
    for (const Option& option : tool.options) {
        const std::size_t width = shown_width(option.name, option.target.value_name);
        column = width > column ? width : column;
    }
    for (const Option& option : tool.options) {
        write_option_help(out, option.name, option.target.value_name, option.help, column);
    }
    write_option_help(out, HELP_OPTION, nullptr, HELP_TEXT, column);
    write_option_help(out, VERSION_OPTION, nullptr, VERSION_TEXT, column);
    (void)std::fprintf(out, "\n%s", tool.statuses);
}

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

std::optional<int> read_number(const char* program, const char* option, const char* value,
                               const NumberRange& range, std::uint64_t& number)
{
    std::uint64_t read = 0;
    const ParsedNumber parsed = parse_number(value, read);
    if (parsed == NumberRead && read >= range.least && read <= range.most) {
        number = read;
        return std::nullopt;
    }
    const auto least = static_cast<unsigned long long>(range.least);
    const auto most = static_cast<unsigned long long>(range.most);
    char wanted[MESSAGE_SIZE];
    if (parsed == NumberTooLarge || (parsed == NumberRead && read > range.most)) {
        (void)std::snprintf(wanted, sizeof wanted, "too large: %s is at most %llu", range.what, most);
        return report_value_trouble(program, option, value, wanted);
    }
    if (range.most == UINT64_MAX && range.least > 0) {
        (void)std::snprintf(wanted, sizeof wanted, "%s of at least %llu", range.what, least);
    } else {
        (void)std::snprintf(wanted, sizeof wanted, "%s from %llu to %llu", range.what, least, most);
    }
    return report_bad_value(program, option, value, wanted);
}

int report_bad_value(const char* program, const char* option, const char* value, const char* wanted)
{
    // Room for all of what is wanted, which may fill a message of its own.
    constexpr char NOT[] = "not ";
    char problem[sizeof NOT - 1 + MESSAGE_SIZE];
    (void)std::snprintf(problem, sizeof problem, "%s%s", NOT, wanted);
    return report_value_trouble(program, option, value, problem);
}

std::optional<int> read_encoding(const char* program, const char* option, const char* value,
                                 const TextEncoding*& encoding)
{
    if (const TextEncoding* found = find_encoding(value); found != nullptr) {
        encoding = found;
        return std::nullopt;
    }
    char wanted[MESSAGE_SIZE];
    (void)std::snprintf(wanted, sizeof wanted, "an encoding: %s", ENCODING_LIST);
    return report_bad_value(program, option, value, wanted);
}
