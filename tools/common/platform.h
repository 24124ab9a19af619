// The small layer that gives the tools the services they expect of every
// system, in one form: binary mode, the terminal and its sequences, reads of
// what is available, opens that do not wait, broken pipes, the null device,
// the wall clock, what kind of file a name or a stream is and what tells one
// file from another. Each system has its
// file, platform_posix.cpp and platform_windows.cpp, which the build chooses;
// they are the one place, with the replacement of a file whole, that knows
// which system it runs on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Makes a standard stream pass every byte as it stands. On systems whose
// standard streams translate line ends (LF to CR LF, and a 0x1A as the end of
// the input) it turns that off; elsewhere there is nothing to do.
void use_binary_mode(std::FILE* stream);

// Whether stream writes to (or reads from) a terminal.
bool is_terminal(std::FILE* stream);

// Whether stream writes to a terminal that takes ECMA-48 control sequences.
// A Windows console takes them once told to (virtual terminal processing,
// Windows 10 and later): this tells it, and the console stays so, for every
// program that writes to it, until restore_terminal_mode gives it back the
// mode it had. Elsewhere every terminal takes them, and nothing is changed.
bool enable_terminal_sequences(std::FILE* stream);

// Gives the console whose mode enable_terminal_sequences changed the mode it
// had, so that a program leaves it as it found it. Called once everything is
// written, before the program ends; where nothing was changed it does nothing.
void restore_terminal_mode();

// Whether the environment variable TERM names the type of the terminal, as
// on POSIX systems. A Windows console sets none.
bool terminals_name_their_type();

// What one read gave: count bytes, or none with error set to its errno.
// Neither bytes nor an error: the end of the file.
struct AvailableRead {
    std::size_t count;
    int error;
};

// Reads up to capacity bytes (at least 1) of what file has to give now: on a
// pipe or a terminal it returns as soon as some bytes have come, without
// waiting to fill buffer. It reads past the stream's own buffer, so a file
// read with it is read with nothing else. An interrupted read is retried.
AvailableRead read_available(std::FILE* file, char* buffer, std::size_t capacity);

// Opens a file for reading in binary mode without waiting on it: where the
// system would wait to open a FIFO that no one writes to, or a device, it
// opens at once (POSIX's O_NONBLOCK); Windows has no such wait. A read of
// such a file may still wait: the caller tells what it opened first.
// Returns null, with errno set, when the file cannot be opened.
std::FILE* open_without_waiting(const char* name);

// Makes a write to a pipe whose reader went away fail with EPIPE, in place
// of ending the program by SIGPIPE, so that each stream's failure is met
// where it happens: a reader of the messages that goes away costs the
// messages, not the run. Where the system has no SIGPIPE there is nothing to
// do.
void take_broken_pipes_as_errors();

// Ends the program by SIGPIPE, as a write to a pipe whose reader went away
// ended it before take_broken_pipes_as_errors. Returns where SIGPIPE was
// ignored when the program started, or the system has none: the failed write
// is then reported as any other.
void end_by_broken_pipe();

// The name of the null device, which reads as an empty file.
const char* null_device_name();

// The wall clock in the finest unit the system keeps: a seed that differs
// from one run to the next, even within a second.
std::uint64_t wall_clock_ticks();

// Makes sure the descriptors of standard input, output and error are open, so
// that no file a tool opens takes their place. One that was closed is opened
// on the null device the wrong way round (standard input for writing, the
// outputs for reading), so that using it still fails as a closed one does.
void keep_standard_descriptors_open();

// What tells one file from another, whatever name it is reached by: on POSIX
// systems its device and file number (inode); on Windows, which has no inode,
// the serial number of its volume and its file index there, which NTFS keeps
// for each file and its hard links alike.
struct FileIdentity {
    std::uint64_t volume;
    std::uint64_t file;
};

constexpr bool operator==(const FileIdentity& left, const FileIdentity& right)
{
    return left.volume == right.volume && left.file == right.file;
}

// The identity of the file open as stream; false when the system gives none.
bool identify_file(std::FILE* stream, FileIdentity& identity);

// What a file is: a regular file, a directory, or anything else (a device, a
// FIFO, a socket).
enum FileKind { RegularFile, DirectoryFile, OtherFile };

// Whether the file open as stream is a regular file, one that can be read
// again from a place it was read to, as a pipe, a terminal or a device
// cannot; its length in bytes is then set in length.
bool is_regular_file(std::FILE* stream, std::uint64_t& length);

inline bool is_regular_file(std::FILE* stream)
{
    std::uint64_t length = 0;
    return is_regular_file(stream, length);
}

// Looks up the file that name leads to, symbolic links followed, and sets
// kind; false, with errno set, when there is none or it cannot be looked up.
bool look_up_file(const char* name, FileKind& kind);

// The same for a name in the directory open as directory, a descriptor of it,
// as POSIX's calls of a directory take one. Windows has no such calls: there
// names are looked up whole, and directory is not used.
bool look_up_file_in(int directory, const char* name, FileKind& kind);

// Whether name is itself a symbolic link, one that points to nothing
// included (a reparse point, on Windows).
bool is_symbolic_link(const char* name);
