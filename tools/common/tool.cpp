#include "tool.h"

#include <cerrno>
#include <cstring>

#include "platform.h"
#include "text_reader.h"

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
        close_text_file(input);
    }
}
