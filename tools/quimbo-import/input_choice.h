// Which files quimbo-import reads, and in which order, apart from the file
// system that is asked: each FILE in the order given, a directory given as
// the files it holds in byte order of their names, and every file once,
// however many names reach it. What is no quote file is skipped with a note:
// a strfile index, a symbolic link to nothing, a directory found in a
// directory (not entered unless given), what is no regular file in a
// directory (a pipe there may never end) or cannot be one (a loop of links, a
// link through a file), and the output of the run itself, by any name.
#pragma once

#include <cstddef>

#include "platform.h"

// Where a name comes from.
enum NamePlace { GivenByName, FoundInDirectory };

// What a name stands for, its links followed.
enum NameKind {
    NameNotFound,      // nothing of that name, or it cannot be looked at: its open says why
    NameDanglingLink,  // a symbolic link to nothing
    NameLinkLoop,      // a symbolic link that leads back to itself (ELOOP)
    NameThroughFile,   // a symbolic link through a file, as if it were a directory (ENOTDIR)
    NameDirectory,
    NameRegular,
    NameOther,  // a device, a pipe, a socket
};

enum InputChoice {
    ReadTheFile,
    ReadTheDirectory,
    SkipDanglingLink,
    SkipLinkLoop,
    SkipThroughFile,
    SkipSubdirectory,
    SkipNotRegular,
    SkipIndex,
    SkipSeenFile,  // a file read before, under this name or another
    SkipOutput,    // the file the collection is being written to
};

// What to do with a name before it is opened. A name given that cannot be
// opened is read, so that its open says why; found in a directory, it is
// skipped, as a link to nothing is.
InputChoice choose_by_name(NamePlace place, NameKind kind);

// What an opened file turned out to be.
struct OpenedFacts {
    bool is_output;  // the file written to, standard output or the temporary file of --output, or, found
                     // in a directory, the file that --output replaces
    bool is_index;
    bool seen_before;
};

// What to do with an opened file: read it, or skip it.
InputChoice choose_opened(const OpenedFacts& facts);

// What the note of a file skipped says, after "NAME: ".
const char* skip_note(InputChoice choice);

// Whether a name found in a directory is left out silently, as the shell's *
// leaves it out: ".", ".." and every other name that begins with a dot.
bool is_hidden_name(const char* name);

// Sorts names in byte order, each byte taken unsigned.
void sort_names(char** names, std::size_t count);

// The files read so far.
struct SeenFiles {
    FileIdentity* files;
    std::size_t count;
    std::size_t room;
};

bool has_seen(const SeenFiles& seen, const FileIdentity& file);

// Adds file to those seen; false, with seen unchanged, when memory runs out.
bool remember_file(SeenFiles& seen, const FileIdentity& file);

void forget_files(SeenFiles& seen);
