// What a run of quimbo writes once its quote number is drawn, and the status
// it ends with: quimbo runs it on the number the clock draws, quimbo-check
// --show on the number asked for, so that a preview is the run itself.
#pragma once

#include <cstdint>

#include "platform_io.h"

constexpr int EXIT_SHOWN = 0;          // the collection was read, whatever was found in it
constexpr int EXIT_NO_COLLECTION = 1;  // the collection file cannot be opened
constexpr int EXIT_FAILED = 2;         // the output could not be written or the file not read

// Writes the banner: an empty line, the title and the credit each behind its
// colour code, and an empty line.
void write_banner(TextOutput* out);

struct QuoteRun {
    int status;      // before out is flushed: a failed write makes it EXIT_FAILED
    int read_error;  // why a read of the collection failed (see read_failure), or 0
};

// Writes quote k of the collection, once the banner is written and the file
// opened (null: it could not be), and says how the run ends. The file is left
// open.
QuoteRun show_drawn_quote(TextFile* collection, std::int16_t k, TextOutput* out);
