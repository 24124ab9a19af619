// What quimbo's core asks of the system it runs on, and all it asks: open a
// file, read a piece of it, close it; write bytes and flush them; and the
// calendar clock. Each system's layer supplies it: platform_io_hosted.cpp
// over the C library (Linux, Windows), platform_io_dos.cpp over DOS's own
// services. The draw, the banner, the scan and the reading rules are built
// on this alone, so they are the same files on every system.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(QUIMBO_DOS)
// DOS's open file and standard output, each with its buffer, are the layer's.
struct TextFile;
struct TextOutput;
#else
#include <cstdio>

// On a hosted system they are the C library's streams, which callers of the
// core (quimbo-check, the tests) hand it as they are.
using TextFile = std::FILE;
using TextOutput = std::FILE;
#endif

// Opens a file for reading as bytes, so that the reading rules are the
// core's alone. A directory is refused: it holds no text. Returns null when
// the file cannot be opened (with errno set, on a hosted system). Close it
// with close_text_file.
TextFile* open_text_file(const char* name);

// Closes a file opened by open_text_file; it was only read, so nothing can be
// lost.
void close_text_file(TextFile* file);

// Reads the next piece of file into room, as fgets reads one: the bytes up to
// and including the next LF, at most size - 1 of them (size is at least 2),
// then a NUL. Returns null when nothing is left to read or the read failed.
char* read_line_piece(TextFile* file, char* room, std::size_t size);

// Why the reading of file failed (an errno on a hosted system, DOS's error
// code on DOS), never 0 once it did; 0 while it has not.
int read_failure(TextFile* file);

// Standard output, in the system's text mode: on DOS and Windows every LF
// goes out as CR LF.
TextOutput* standard_output();

// Writes bytes to out as they stand. A failed write is kept, for
// flush_output to tell.
void write_bytes(TextOutput* out, const char* bytes, std::size_t length);

// Writes out whatever out holds; true when every byte written to it went out.
bool flush_output(TextOutput* out);

// The calendar clock: the time in whole seconds since 1970-01-01 00:00 UTC.
std::int64_t calendar_seconds();
