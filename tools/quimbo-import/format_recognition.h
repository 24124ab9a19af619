// How a file's format is told from its start when none is given.
#pragma once

#include <cstddef>
#include <cstdio>

#include "quote_readers.h"

// How much of the start of a file is looked at to tell its format: the first
// block the readers read.
constexpr std::size_t FORMAT_LOOK = READ_BLOCK;

// The format of a file whose first bytes are head[0..length): whole is set
// when they are the whole file. A file with a delimiter line is a
// collection, whatever "%" lines stand in it (in its preamble or its quotes);
// else one with a line that holds only "%" is a fortune file; any other is
// read as paragraphs. Of a last line cut short by the look, a "%" line
// counts only when the file ends there, and a delimiter line by its first
// bytes. A file that is not whole may yet hold a delimiter line past them.
InputFormat recognise_format(const char* head, std::size_t length, bool whole);

// Reads the start of file, up to FORMAT_LOOK bytes, into head, counted in
// head_length, and tells its format by recognise_format; one whose start
// holds no delimiter line is searched past it for one when it is rereadable,
// and read on from where the head ended (one that cannot be put back there
// is not searched). Returns the errno of a failed read, or 0.
int tell_format(std::FILE* file, bool rereadable, char* head, std::size_t& head_length, InputFormat& format);
