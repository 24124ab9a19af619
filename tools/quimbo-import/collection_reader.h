// The reader of quimbo's own collection format, with quimbo's reading rules:
// every CR is dropped, a 0x1A ends the file. A delimiter line is tested at
// the start of a line only, as its writer wrote it, and its text is not
// kept. A rotated file is decoded a chunk at a time: the rules' bytes are no
// letters.
#pragma once

#include <cstddef>
#include <cstdio>

#include "quote_assembly.h"

// Reads file to its end, after head[0..head_length), the bytes already read
// from it, into assembly. Returns the errno of a read failure, or 0.
int read_collection(std::FILE* file, const char* head, std::size_t head_length, QuoteAssembly& assembly,
                    bool rotated);
