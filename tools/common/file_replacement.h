// Replacing a file whole: the new content is written to a temporary file in
// the target's own directory and put in the target's place in one step at the
// end, so that the target is always either the old file or the whole new one.
// The temporary file is also removed when a signal ends the program (any that
// ends it by default and can be caught). Only a regular file is replaced: a
// symbolic link to one is replaced by the new file, and anything else (a
// device, a pipe, a socket, a directory) is refused before anything is made.
// Only the tools link this; quimbo writes no file.
#pragma once

#include <cstddef>
#include <cstdio>

struct Replacement {
    std::FILE* file;       // where the new content is written, in binary mode
    char* temporary_name;  // beside the target; its name owes nothing to the content
    const char* target;
};

enum ReplacementStart {
    ReplacementBegun,
    TargetIsDirectory,    // target is a directory
    TargetNotRegular,     // target is a device, a pipe, a socket, or a name that ends in a separator
    TemporaryFileFailed,  // the temporary file cannot be made in target's directory: errno says why
};

// Creates the temporary file beside target, or says why it cannot.
ReplacementStart begin_replacement(Replacement& replacement, const char* target);

// How much of path names its directory, the last separator included: 0 for
// a name in the current directory.
std::size_t directory_length(const char* path);

// Writes the new content out to the disk and puts it in the target's place,
// with the target's owner and group where the system allows, and its
// permission bits (or those of a new file when there is no target yet). Returns false, with errno set, when a
// step fails: the temporary file is then removed and the target left as it was.
bool commit_replacement(Replacement& replacement);

// Removes the temporary file; the target is left as it was.
void abandon_replacement(Replacement& replacement);
