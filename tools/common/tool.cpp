#include "tool.h"

#include <cerrno>
#include <cstring>

#include "platform.h"

int report_trouble(const char* program, const char* subject, const char* problem)
{
    (void)std::fprintf(stderr, "%s: %s: %s\n", program, subject, problem);
    return EXIT_TROUBLE;
}

int finish_output(const char* program, int status)
{
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        // A write that failed without saying why is still a failure.
        return report_trouble(program, "standard output", std::strerror(errno != 0 ? errno : EIO));
    }
    return status;
}

int answer_other_option(const char* program, const char* usage, const char* argument)
{
    if (std::strcmp(argument, "--help") == 0) {
        (void)std::fputs(usage, stdout);
    } else if (std::strcmp(argument, "--version") == 0) {
        (void)std::printf("%s %s\n", program, QUIMBO_VERSION);
    } else {
        return report_trouble(program, argument, "unknown option (try --help)");
    }
    return finish_output(program, EXIT_CLEAN);
}

const char* next_argument(ArgumentCursor& cursor)
{
    while (cursor.next < cursor.count) {
        const char* argument = cursor.values[cursor.next++];
        if (cursor.options_ended || std::strcmp(argument, "--") != 0) {
            return argument;
        }
        cursor.options_ended = true;
    }
    return nullptr;
}

bool is_option(const ArgumentCursor& cursor, const char* argument)
{
    return !cursor.options_ended && argument[0] == '-' && argument[1] != '\0';
}

OptionMatch take_option_value(ArgumentCursor& cursor, const char* argument, const char* name,
                              const char*& value)
{
    const std::size_t name_length = std::strlen(name);
    if (!is_option(cursor, argument) || std::strncmp(argument, name, name_length) != 0) {
        return OtherOption;
    }
    if (argument[name_length] == '=') {
        value = argument + name_length + 1;
        return ValueGiven;
    }
    if (argument[name_length] != '\0') {
        return OtherOption;
    }
    if (cursor.next == cursor.count) {
        return ValueMissing;
    }
    value = cursor.values[cursor.next++];
    return ValueGiven;
}

std::FILE* open_input(const char* name)
{
    if (std::strcmp(name, STANDARD_INPUT_NAME) == 0) {
        use_binary_mode(stdin);
        return stdin;
    }
    return open_text_file(name);
}

void close_input(std::FILE* input)
{
    if (input != stdin) {
        (void)std::fclose(input);  // read only: closing it cannot lose anything
    }
}
