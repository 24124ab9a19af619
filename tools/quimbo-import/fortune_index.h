// The index that strfile writes beside a quote file of the %-separated format
// (FILE.dat): a header of big-endian 32-bit words (version, number of
// quotes, longest, shortest, flags), the delimiter byte and three pad bytes,
// then one 32-bit offset a quote. quimbo-import reads its header alone, for
// one flag: the quote file is stored rotated (ROT13).
//
// An index comes from outside: a short or odd one (too short, of a version
// unknown here, with counts that cannot be) is ignored with a warning, and
// so is one that is no regular file, which is opened without a wait and
// never read.
//
// An index given as an input, by name or in a directory, is known by its
// header and length, whatever its name, and is no quote file.
#pragma once

#include <cstddef>
#include <cstdio>

constexpr std::size_t FORTUNE_INDEX_HEADER = 24;
constexpr char FORTUNE_INDEX_SUFFIX[] = ".dat";

enum IndexVerdict {
    IndexPlain,           // a sound index: the file is stored as it shows
    IndexRotated,         // a sound index that marks the file rotated
    IndexTooShort,        // shorter than its header, or than its offsets
    IndexUnknownVersion,  // of a version other than 1 or 2
    IndexAbsurdCounts,    // a longest quote shorter than the shortest
    IndexNotRegular,      // a FIFO, a device, a directory: not read at all
};

// Judges an index by its first header_length bytes (at most the header's)
// and its whole length.
IndexVerdict judge_fortune_index(const unsigned char* header, std::size_t header_length,
                                 unsigned long long index_length);

// Whether a file of file_length bytes that begins with header[0..header_length)
// is an index as strfile writes one: version 1 or 2; flags among strfile's
// (random 0x1, ordered 0x2, rotated 0x4, comments 0x8); a delimiter byte other
// than NUL and three NUL pad bytes; a longest quote no shorter than the
// shortest, when it counts any; and the header and one offset for each quote
// and one more, nothing else: 24 + 4 * (quotes + 1) bytes.
bool is_fortune_index(const unsigned char* header, std::size_t header_length, unsigned long long file_length);

// A file X.u8 (strfile's UTF-8 name of X, often a link to it) takes the index
// of X when it has none of its own: writes into name (size bytes) the name of
// that index, X.dat. False for any other name, or one too long for the room.
constexpr char UTF8_NAME_SUFFIX[] = ".u8";
bool shared_index_name(char* name, std::size_t size, const char* quote_file);

// What an index ignored says, after "FILE.dat: ".
const char* index_verdict_text(IndexVerdict verdict);

// Whether the quote file named is stored rotated: as its index beside it
// (or the shared one of an X.u8) says, or, when it has none (or one ignored,
// with a warning to messages), as rot13_asked says (--rot13). Standard input
// has no index.
bool is_stored_rotated(const char* quote_file, bool rot13_asked, std::FILE* messages);

// Decodes ROT13 in place: the ASCII letters turn by 13, every other byte
// stays as it is.
void decode_rot13(char* bytes, std::size_t length);
