// The core's system services on a hosted system, through the C library:
// Linux's glibc, Windows's C runtime.
#include <sys/stat.h>
#include <cerrno>
#include <ctime>

#include "failure_reason.h"
#include "platform_io.h"

namespace {

// A file longer than this is read in blocks as large, which halves the system
// time of its scan; a short one keeps the default buffer, whose one page costs
// less to start with.
constexpr std::size_t STREAM_BUFFER_SIZE = 65536;

// The large buffer is static, since quimbo allocates nothing of its own, so it
// serves one file at a time: this one, until it is closed. Another large file
// open at the same time gets the C library's buffer.
char stream_buffer[STREAM_BUFFER_SIZE];
std::FILE* stream_buffer_owner = nullptr;

}  // namespace

std::FILE* open_text_file(const char* name)
{
    std::FILE* file = std::fopen(name, "rb");
    struct stat status {};
    if (file == nullptr) {
        // Some systems refuse to open a directory at all, and say only that
        // access is denied.
        if (errno == EACCES && stat(name, &status) == 0 && S_ISDIR(status.st_mode)) {
            errno = EISDIR;
        }
        return nullptr;
    }
    if (fstat(fileno(file), &status) != 0 || S_ISDIR(status.st_mode)) {
        const int error = S_ISDIR(status.st_mode) ? EISDIR : errno;
        (void)std::fclose(file);
        errno = error;
        return nullptr;
    }
    if (status.st_size > static_cast<decltype(status.st_size)>(STREAM_BUFFER_SIZE) &&
        stream_buffer_owner == nullptr &&
        std::setvbuf(file, stream_buffer, _IOFBF, sizeof stream_buffer) == 0) {
        stream_buffer_owner = file;
    }
    return file;
}

void close_text_file(std::FILE* file)
{
    if (file == stream_buffer_owner) {
        stream_buffer_owner = nullptr;
    }
    (void)std::fclose(file);
}

// glibc has an unlocked fgets and fwrite, which skip a lock that a program of
// one thread does not need; other C libraries get the portable forms.
#if defined(__GLIBC__)
char* read_line_piece(std::FILE* file, char* room, std::size_t size)
{
    return fgets_unlocked(room, static_cast<int>(size), file);
}

void write_bytes(std::FILE* out, const char* bytes, std::size_t length)
{
    (void)fwrite_unlocked(bytes, 1, length, out);
}
#else
char* read_line_piece(std::FILE* file, char* room, std::size_t size)
{
    return std::fgets(room, static_cast<int>(size), file);
}

void write_bytes(std::FILE* out, const char* bytes, std::size_t length)
{
    (void)std::fwrite(bytes, 1, length, out);
}
#endif

int read_failure(std::FILE* file) { return std::ferror(file) != 0 ? last_failure_reason() : 0; }

std::FILE* standard_output() { return stdout; }

bool flush_output(std::FILE* out) { return std::fflush(out) == 0 && std::ferror(out) == 0; }

std::int64_t calendar_seconds() { return static_cast<std::int64_t>(std::time(nullptr)); }
