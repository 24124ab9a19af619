// The reader of the fortune and paragraphs formats: LF or CR LF lines, a
// block at a time, their bytes as they stand; a line longer than the block
// is made a block at a time.
#pragma once

#include <cstddef>
#include <cstdio>

#include "quote_assembly.h"

// Reads file to its end, after head[0..head_length), the bytes already read
// from it (at most a block), into assembly; a rotated file is decoded as it
// is read. Returns the errno of a read failure, or 0.
int read_lines(std::FILE* file, const char* head, std::size_t head_length, QuoteAssembly& assembly,
               bool rotated);
