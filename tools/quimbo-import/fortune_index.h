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

// What an index ignored says, after "FILE.dat: ".
const char* index_verdict_text(IndexVerdict verdict);

// Whether the quote file named is stored rotated: as its index beside it
// says, or, when it has none (or one ignored, with a warning to messages),
// as rot13_asked says (--rot13). Standard input has no index.
bool is_stored_rotated(const char* quote_file, bool rot13_asked, const char* program, std::FILE* messages);

// Decodes ROT13 in place: the ASCII letters turn by 13, every other byte
// stays as it is.
void decode_rot13(char* bytes, std::size_t length);
