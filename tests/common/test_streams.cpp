/*
 * Makes the stdio streams that tests read from and write to. With glibc, a failing stream is a
 * custom one: its callbacks share a heap-allocated source that keeps the bytes and the read
 * position, from creation until fclose. The other streams are temporary files, written and then
 * rewound to be read, or a device that refuses writes.
 */
#include "test_streams.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <sys/types.h>

namespace {

// Owned by the stream: free_source deletes it on fclose. position stays within 0 to bytes.size(),
// so the subtraction in read_then_fail cannot wrap.
struct FailingSource {
    std::string bytes;
    std::size_t position;
};

ssize_t read_then_fail(void* cookie, char* buffer, std::size_t size)
{
    auto* source = static_cast<FailingSource*>(cookie);
    const std::size_t left = source->bytes.size() - source->position;
    // Returning 0 would mean a normal end of file; -1 sets the stream's error flag. With 5 bytes
    // and a larger buffer, the first call gives 5 and the next fails.
    if (left == 0) {
        errno = EIO;
        return -1;
    }
    const std::size_t count = left < size ? left : size;
    std::memcpy(buffer, source->bytes.data() + source->position, count);
    source->position += count;
    return static_cast<ssize_t>(count);
}

// Moves within the bytes, as fgetpos and fsetpos ask.
int seek_source(void* cookie, off64_t* offset, int whence)
{
    auto* source = static_cast<FailingSource*>(cookie);
    const auto size = static_cast<off64_t>(source->bytes.size());
    const off64_t base = whence == SEEK_SET   ? 0
                         : whence == SEEK_CUR ? static_cast<off64_t>(source->position)
                                              : size;
    const off64_t to = base + *offset;
    // The end itself is a valid target, where the next read fails. With 5 bytes and position 3,
    // SEEK_CUR by -1 gives 2, while by 3 gives 6 and is refused.
    if (to < 0 || to > size) {
        errno = EINVAL;
        return -1;
    }
    source->position = static_cast<std::size_t>(to);
    *offset = to;
    return 0;
}

int free_source(void* cookie)
{
    delete static_cast<FailingSource*>(cookie);
    return 0;
}

}  // namespace

std::FILE* file_failing_after(std::string_view bytes)
{
    cookie_io_functions_t functions{};
    functions.read = read_then_fail;
    functions.seek = seek_source;
    functions.close = free_source;
    return fopencookie(new FailingSource{std::string(bytes), 0}, "r", functions);
}
#else
std::FILE* file_failing_after(std::string_view /*bytes*/) { return nullptr; }
#endif

#if defined(_WIN32)
#include <process.h>

namespace {

// The C library's tmpfile names its files from a count of its own, so tests
// run in parallel would take each other's files.
std::FILE* temporary_file()
{
    // Tells apart the files of one process, as the process id does those of parallel runs.
    static unsigned made = 0;
    const char* directory = std::getenv("TEMP");
    char name[1024];
    std::snprintf(name, sizeof name, "%s\\quimbo-test-%d-%u", directory != nullptr ? directory : ".",
                  _getpid(), made++);
    return std::fopen(name, "w+bD");  // D: the file goes when it is closed
}

}  // namespace
#else
namespace {

std::FILE* temporary_file() { return std::tmpfile(); }

}  // namespace
#endif

void ReadFailureTest::SetUp()
{
    std::FILE* probe = file_failing_after("");
    if (probe == nullptr) {
        GTEST_SKIP() << "this C library cannot make a stream whose reads fail";
    }
    std::fclose(probe);
}

std::FILE* file_holding(std::string_view bytes)
{
    std::FILE* file = temporary_file();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::rewind(file);
    return file;
}

std::FILE* output_file() { return temporary_file(); }

std::FILE* full_disk_output()
{
#if defined(_WIN32)
    return nullptr;
#else
    return std::fopen("/dev/full", "wb");
#endif
}

std::string written_to(std::FILE* out)
{
    std::fflush(out);
    std::string bytes;
    std::rewind(out);
    char buffer[4096];
    std::size_t count = 0;
    // Needs a stream open for reading too. Reading to the end of file lets the caller write more
    // afterwards and call this again for the whole.
    while ((count = std::fread(buffer, 1, sizeof buffer, out)) > 0) {
        bytes.append(buffer, count);
    }
    return bytes;
}
