/*
 * Builds the streams that tests read from and write to: temporary files, and a custom stream that
 * gives its bytes and then fails. The failing stream owns a heap-allocated FailingSource, which
 * its close function frees, so the caller must fclose it.
 */
#include "test_streams.h"

#include <sys/types.h>
#include <cerrno>
#include <cstring>

namespace {

struct FailingSource {
    std::string bytes;
    std::size_t position;
};

ssize_t read_then_fail(void* cookie, char* buffer, std::size_t size)
{
    auto* source = static_cast<FailingSource*>(cookie);
    const std::size_t left = source->bytes.size() - source->position;
    if (left == 0) {
        // -1 marks an error, where 0 would be a plain end of file. It comes only once every byte
        // has been handed out.
        errno = EIO;
        return -1;
    }
    const std::size_t count = left < size ? left : size;
    std::memcpy(buffer, source->bytes.data() + source->position, count);
    source->position += count;
    return static_cast<ssize_t>(count);
}

int free_source(void* cookie)
{
    delete static_cast<FailingSource*>(cookie);
    return 0;
}

}  // namespace

std::FILE* file_holding(std::string_view bytes)
{
    std::FILE* file = std::tmpfile();
    // Writing leaves the position at the end; without the rewind a reader would find nothing.
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::rewind(file);
    return file;
}

std::FILE* file_failing_after(std::string_view bytes)
{
    cookie_io_functions_t functions{};
    functions.read = read_then_fail;
    functions.close = free_source;
    return fopencookie(new FailingSource{std::string(bytes), 0}, "r", functions);
}

std::FILE* output_file() { return std::tmpfile(); }

std::string written_to(std::FILE* out)
{
    std::fflush(out);
    std::string bytes;
    std::rewind(out);
    char buffer[4096];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, out)) > 0) {
        bytes.append(buffer, count);
    }
    return bytes;
}
