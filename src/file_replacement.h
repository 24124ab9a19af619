// Replacing a file whole: the new content is written to a temporary file in
// the target's own directory and put in the target's place in one step at the
// end, so that the target is always either the old file or the whole new one.
// The temporary file is also removed when an interrupt, a termination or a
// hangup signal ends the program. Only the tools link this; quimbo writes no
// file.
#pragma once

#include <cstdio>

struct Replacement {
    std::FILE* file;       // where the new content is written, in binary mode
    char* temporary_name;  // beside the target; its name owes nothing to the content
    const char* target;
};

// Creates the temporary file beside target. Returns false, with errno set,
// when it cannot.
bool begin_replacement(Replacement& replacement, const char* target);

// Writes the new content out to the disk and puts it in the target's place,
// with the target's permission bits (or those of a new file when there is no
// target yet). Returns false, with errno set, when a step fails: the
// temporary file is then removed and the target left as it was.
bool commit_replacement(Replacement& replacement);

// Removes the temporary file; the target is left as it was.
void abandon_replacement(Replacement& replacement);
