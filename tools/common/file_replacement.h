// Replacing a file whole: the new content is written to a temporary file in
// the target's own directory and put in the target's place in one step at the
// end, so that the target is always either the old file or the whole new one.
// The temporary file is also removed when a signal ends the program (any that
// ends it by default and can be caught). Only a regular file is replaced: a
// symbolic link to one is replaced by the new file, and anything else (a
// device, a pipe, a socket, a directory) is refused before anything is made.
// Only the tools link this; quimbo writes no file.
//
// The directory is opened at the start, and the temporary file is made,
// renamed and removed in it, wherever it is by then: a directory moved away
// during the run takes the temporary file with it and gets the new file, and
// no temporary file is left behind in it.
#pragma once

#include <cstddef>
#include <cstdio>

struct Replacement {
    std::FILE* file;       // where the new content is written, in binary mode
    char* temporary_name;  // beside the target; its name owes nothing to the content
    const char* target;
    int directory;  // the target's directory, opened at the start, where the system has such descriptors
};

enum ReplacementStart {
    ReplacementBegun,
    TargetIsDirectory,    // target is a directory
    TargetNotRegular,     // target is a device, a pipe, a socket or a name of a descriptor
    TargetUnusable,       // target cannot be a file (a name that ends in a separator and names
                          // no directory, a loop of links): errno says why
    TemporaryFileFailed,  // target's directory cannot be opened, or the temporary file made in
                          // it: errno says why
};

// Creates the temporary file beside target, or says why it cannot.
ReplacementStart begin_replacement(Replacement& replacement, const char* target);

// How much of path names its directory, the last separator included: 0 for
// a name in the current directory.
std::size_t directory_length(const char* path);

// Writes the new content out to the disk and puts it in the target's place,
// with the target's owner and group where the system allows, and its mode:
// its permission bits, its sticky bit, and its set-user-ID and set-group-ID
// bits where the new file has the owner and the group they give (those of a
// new file under the umask when there is no target yet). Returns false, with
// errno set, when a step fails: the temporary file is then removed and the
// target left as it was.
bool commit_replacement(Replacement& replacement);

// Removes the temporary file; the target is left as it was.
void abandon_replacement(Replacement& replacement);
