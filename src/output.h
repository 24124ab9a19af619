// quimbo's writes: every byte of a run goes out through here, as it stands.
#pragma once

#include <cstddef>
#include <cstdio>

// Writes bytes to out as they stand. A failed write leaves the error flag of
// out set, for the caller to read.
void write_bytes(std::FILE* out, const char* bytes, std::size_t length);
