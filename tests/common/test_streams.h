// Streams for the unit tests: a file holding given bytes, a file whose reads
// fail after given bytes, and the bytes written to an output stream.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

// A temporary file holding bytes, positioned at its start.
std::FILE* file_holding(std::string_view bytes);

// A stream that delivers bytes and then fails every read that follows; it
// can be put back to a place within them. Only some C libraries can make
// one; elsewhere this gives null.
std::FILE* file_failing_after(std::string_view bytes);

// The tests of a read failure, skipped where no failing stream can be made.
class ReadFailureTest : public testing::Test {
protected:
    void SetUp() override;
};

// A stream every write to which fails, as to a full disk; null where the
// system has no such device (Windows).
std::FILE* full_disk_output();

// A temporary file to write to, and what has been written to it so far.
std::FILE* output_file();
std::string written_to(std::FILE* out);
