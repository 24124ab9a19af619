// The inputs of a run as the command line names them, opened one at a time:
// each FILE, or each file of a directory, as input_choice.h decides from what
// the file system says of them. Each file skipped gets a note on the
// notes, "quimbo-import: NAME: skipped: why", which is no warning about the
// collection; the files read and skipped are counted for the summary.
#pragma once

#include <cstddef>
#include <cstdio>

#include "command_line.h"
#include "input_choice.h"
#include "platform.h"

struct InputWalk {
    Operands operands;
    int next_operand;
    std::FILE* notes;  // null: none is written
    // The paths of the files of every directory given, each directory's in
    // the order they are read; they live as long as the walk, as the run
    // names its first input at its end. next_path < path_count while a
    // directory is being read.
    char** paths;
    std::size_t path_count;
    std::size_t path_room;
    std::size_t next_path;
    SeenFiles seen;
    FileIdentity output;
    bool output_is_file;
    FileIdentity target;  // of --output
    bool target_is_file;
    bool directory_given;
    unsigned long long files_read;
    unsigned long long files_skipped;
};

// The walk of the given operands; the notes go to notes, or nowhere when it
// is null.
InputWalk start_walk(const Operands& operands, std::FILE* notes);

// The collection is written to output: when it is a file, a name that
// reaches it is skipped, standard input too, so that no run reads what it
// writes.
void skip_output_file(InputWalk& walk, std::FILE* output);

// The collection is to replace target, the file of --output: a file found in
// a directory that is target is skipped, so that a run again does not read
// what the last one wrote. Named, it is read: the collection is made again in
// place. A symbolic link is replaced, not the file it leads to, which is read.
void skip_output_target(InputWalk& walk, const char* target);

struct OpenedInput {
    std::FILE* file;   // to be closed with close_input
    const char* name;  // lives as long as the walk
    int error;         // why it failed
    // A regular file, which can be read again from a place it was read to.
    bool regular;
};

enum WalkStep {
    InputOpened,  // input.file is open, for input.name
    InputsEnded,
    InputFailed,  // input.name cannot be opened or listed: input.error says why
};

WalkStep next_input(InputWalk& walk, OpenedInput& input);

// The files read and skipped for the summary, "N files read, M skipped; ",
// when a directory was given or a file skipped; else "": the command line
// tells them already. text has room for FINDING_SIZE bytes.
void describe_file_counts(const InputWalk& walk, char* text);

void end_walk(InputWalk& walk);
