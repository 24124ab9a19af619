#include "tool.h"

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstring>

#include "byte_names.h"
#include "platform.h"
#include "text_reader.h"
#include "utf8.h"

namespace {

constexpr char QUOTE = '\'';
constexpr char DOUBLE_QUOTE = '"';
constexpr char TRUNCATED[] = "...";
// An empty name, as a shell writes one: the message still shows that a name was given.
constexpr char EMPTY_NAME[] = "''";

// Whether standard input was read by an input of the command line.
bool standard_input_read = false;

// The name in front of every message.
const char* program_name = "";

// The bytes of what begins text[0..end) as plain text, or 0 for a byte to escape.
std::size_t plain_length(const unsigned char* text, const unsigned char* end)
{
    std::uint32_t code_point = 0;
    return plain_character(text, static_cast<std::size_t>(end - text), code_point);
}

bool needs_quotes(const unsigned char* text, const unsigned char* end)
{
    for (const unsigned char* at = text; at != end;) {
        const std::size_t length = plain_length(at, end);
        if (length == 0 || *at == BLANK || *at == QUOTE || *at == DOUBLE_QUOTE) {
            return true;
        }
        at += length;
    }
    return false;
}

// The escape of a byte inside $'...': a letter where the shell has one, else
// three octal digits.
int write_escape(char* out, std::size_t room, unsigned char byte)
{
    constexpr char LETTERS[] = "\a\b\t\n\v\f\r";
    constexpr char NAMES[] = "abtnvfr";
    const char* letter = byte != '\0' ? std::strchr(LETTERS, byte) : nullptr;
    if (letter != nullptr) {
        return std::snprintf(out, room, "\\%c", NAMES[letter - LETTERS]);
    }
    return std::snprintf(out, room, "\\%03o", byte);
}

// Copies name, which needs no quotes, as it stands: whole when it fits, else
// as many whole characters as leave room for TRUNCATED. Leaves at on the
// first byte not copied.
std::size_t copy_plain(const unsigned char*& at, const unsigned char* end, char* quoted)
{
    const auto whole = static_cast<std::size_t>(end - at);
    const std::size_t room = whole < QUOTED_NAME_SIZE ? whole : QUOTED_NAME_SIZE - sizeof TRUNCATED;
    std::size_t used = 0;
    while (at != end) {
        const std::size_t length = plain_length(at, end);
        if (used + length > room) {
            break;
        }
        std::memcpy(quoted + used, at, length);
        used += length;
        at += length;
    }
    quoted[used] = '\0';
    return used;
}

// Writes name quoted: plain runs inside '...', escaped runs inside $'...'; a
// quote closes the run, is escaped, and a new one opens. Stops where the room
// left is that of the longest step and TRUNCATED, leaving at on the first
// byte not written.
std::size_t copy_quoted(const unsigned char*& at, const unsigned char* end, char* quoted)
{
    std::size_t used = 0;
    enum { Outside, InPlain, InEscaped } run = Outside;
    const std::size_t limit = QUOTED_NAME_SIZE - sizeof TRUNCATED - 8;
    while (at != end && used < limit) {
        const std::size_t length = *at == QUOTE ? 0 : plain_length(at, end);
        const bool plain = length > 0;
        if (plain && run != InPlain) {
            used += static_cast<std::size_t>(
                std::snprintf(quoted + used, QUOTED_NAME_SIZE - used, "%s'", run == InEscaped ? "'" : ""));
            run = InPlain;
        } else if (!plain && run != InEscaped) {
            used += static_cast<std::size_t>(
                std::snprintf(quoted + used, QUOTED_NAME_SIZE - used, "%s$'", run == InPlain ? "'" : ""));
            run = InEscaped;
        }
        if (plain) {
            std::memcpy(quoted + used, at, length);
            used += length;
            at += length;
        } else {
            used += static_cast<std::size_t>(
                *at == QUOTE ? std::snprintf(quoted + used, QUOTED_NAME_SIZE - used, "\\'")
                             : write_escape(quoted + used, QUOTED_NAME_SIZE - used, *at));
            ++at;
        }
    }
    return used + static_cast<std::size_t>(std::snprintf(quoted + used, QUOTED_NAME_SIZE - used, "'"));
}

// Writes "program: subject: " into line (MESSAGE_ROOM bytes); returns its length.
std::size_t write_prefix(char* line, const Subject& subject)
{
    if (subject.text == nullptr) {
        return static_cast<std::size_t>(std::snprintf(line, MESSAGE_ROOM, "%s: ", program_name));
    }
    char quoted[QUOTED_NAME_SIZE];
    const char* shown = subject.from_outside ? quote_name(subject.text, quoted) : subject.text;
    if (subject.line > 0) {
        return static_cast<std::size_t>(
            std::snprintf(line, MESSAGE_ROOM, "%s: %s:%ld: ", program_name, shown, subject.line));
    }
    return static_cast<std::size_t>(std::snprintf(line, MESSAGE_ROOM, "%s: %s: ", program_name, shown));
}

// A message, in one write when its line fits the room.
void write_message(std::FILE* stream, const Subject& subject, const char* format, std::va_list arguments)
{
    char line[MESSAGE_ROOM];
    const std::size_t used = write_prefix(line, subject);
    std::va_list again;
    va_copy(again, arguments);
    const int length = std::vsnprintf(line + used, sizeof line - used, format, arguments);
    if (length >= 0 && static_cast<std::size_t>(length) < sizeof line - used) {
        const std::size_t whole = used + static_cast<std::size_t>(length);
        line[whole] = '\n';
        (void)std::fwrite(line, 1, whole + 1, stream);
    } else {
        (void)std::fwrite(line, 1, used, stream);
        (void)std::vfprintf(stream, format, again);
        (void)std::fputc('\n', stream);
    }
    va_end(again);
}

}  // namespace

const char* quote_name(const char* name, char* quoted)
{
    const auto* at = reinterpret_cast<const unsigned char*>(name);
    const unsigned char* const end = at + std::strlen(name);
    if (at == end) {
        std::memcpy(quoted, EMPTY_NAME, sizeof EMPTY_NAME);
        return quoted;
    }
    const std::size_t used =
        needs_quotes(at, end) ? copy_quoted(at, end, quoted) : copy_plain(at, end, quoted);
    if (at != end) {
        std::memcpy(quoted + used, TRUNCATED, sizeof TRUNCATED);
    }
    return quoted;
}

void name_program(const char* name) { program_name = name; }

// The functions of messages take their arguments as printf does, so that the
// compiler checks each call's format against them, which a parameter pack
// would not let it do.
// NOLINTNEXTLINE(cert-dcl50-cpp): variadic for the check of the format.
void warn(std::FILE* messages, Subject subject, const char* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    write_message(messages, subject, format, arguments);
    va_end(arguments);
}

void warn_with(std::FILE* messages, const Subject& subject, const char* format, std::va_list arguments)
{
    write_message(messages, subject, format, arguments);
}

// NOLINTNEXTLINE(cert-dcl50-cpp): variadic for the check of the format.
void note(std::FILE* notes, Subject subject, const char* format, ...)
{
    if (notes == nullptr) {
        return;
    }
    std::va_list arguments;
    va_start(arguments, format);
    write_message(notes, subject, format, arguments);
    va_end(arguments);
}

// NOLINTNEXTLINE(cert-dcl50-cpp): variadic for the check of the format.
int report_trouble(Subject subject, const char* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    write_message(stderr, subject, format, arguments);
    va_end(arguments);
    return EXIT_TROUBLE;
}

int report_output_failure(int error)
{
    if (error == EPIPE) {
        end_by_broken_pipe();
    }
    return report_trouble(about(STANDARD_OUTPUT_SUBJECT), "%s", std::strerror(error != 0 ? error : EIO));
}

int finish_output(int status)
{
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        return report_output_failure(errno);
    }
    return status;
}

std::FILE* open_input(const char* name)
{
    if (std::strcmp(name, STANDARD_INPUT_NAME) != 0) {
        return open_text_file(name);
    }
    if (standard_input_read) {
        return open_text_file(null_device_name());
    }
    use_binary_mode(stdin);
    return stdin;
}

void close_input(std::FILE* input)
{
    if (input == stdin) {
        standard_input_read = true;
    } else {
        close_text_file(input);
    }
}

std::size_t read_block(std::FILE* input, char* buffer, std::size_t size)
{
    return std::feof(input) != 0 ? 0 : std::fread(buffer, 1, size, input);
}
