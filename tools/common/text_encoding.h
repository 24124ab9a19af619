// The encodings of the text that the tools read: UTF-8, taken as it is, and
// the 8-bit code pages, converted to UTF-8 as they are read.
//
// In every code page here the bytes 0x00..0x7F are ASCII and stay as they
// are: the controls 0x00..0x1F and 0x7F too (a collection's colour codes, its
// tabs, CRs, LFs and 0x1A survive; CP437's pictures for those bytes are not
// taken). Each byte 0x80..0xFF is one character of the Basic Multilingual
// Plane, so at most three bytes of UTF-8; a C1 control of an ISO 8859
// encoding (0x80..0x9F) stays its byte, the form in which the import and the
// other tools take a C1 control; and a byte the encoding leaves undefined
// becomes U+FFFD and is counted. The conversion keeps no state from one byte
// to the next, so the bytes of a file may be converted in pieces of any
// length.
//
// The tables come from Python's codecs: a build makes encoding_tables.cpp
// with make_encoding_tables.py, so they are never typed by hand and are the
// same on every platform.
#pragma once

#include <cstddef>
#include <cstdint>

#include "utf8.h"

constexpr std::size_t HIGH_BYTE_COUNT = 128;  // the bytes 0x80..0xFF

// The most bytes of UTF-8 that converting one byte writes.
constexpr std::size_t UTF8_PER_BYTE = 3;

struct TextEncoding {
    const char* name;                 // as --encoding and --help name it: "iso-8859-1"
    const std::uint16_t* high_bytes;  // the code points of 0x80..0xFF; nullptr for UTF-8, taken as it is
    // A code page of DOS (cp437, cp850, cp866), whose screen shows a glyph
    // for every byte but the few that DOS's output acts on.
    bool dos_code_page;
};

// Every encoding, UTF-8 first, in the order --help lists them.
extern const TextEncoding TEXT_ENCODINGS[];
extern const std::size_t TEXT_ENCODING_COUNT;

// The names of the encodings, in lower case: each one's own and the aliases
// that the GNU C library's iconv knows it by ("latin1", "cp819", "ibm437",
// "windows-1252").
struct EncodingName {
    const char* name;
    std::size_t encoding;  // in TEXT_ENCODINGS
};
extern const EncodingName ENCODING_NAMES[];
extern const std::size_t ENCODING_NAME_COUNT;

// The encodings' own names, for --help and the message of an unknown one:
// "utf-8, iso-8859-1, ..., mac-roman".
extern const char ENCODING_LIST[];

// The encoding that name names, in any case of its ASCII letters; nullptr
// when none does.
const TextEncoding* find_encoding(const char* name);

// Whether the encoding's bytes are converted; UTF-8 is taken as it is.
inline bool converts(const TextEncoding& encoding) { return encoding.high_bytes != nullptr; }

// The character of a byte of an encoding that converts: the byte itself
// below 0x80, and U+FFFD for a byte the encoding leaves undefined.
inline std::uint32_t character_of(const TextEncoding& encoding, unsigned char byte)
{
    return byte < ASCII_END ? byte : encoding.high_bytes[byte - ASCII_END];
}

struct Conversion {
    std::size_t length;     // of the UTF-8 written
    std::size_t undefined;  // bytes the encoding leaves undefined, each written as U+FFFD
};

// Converts bytes[0..length) of encoding to UTF-8 at output, which has room
// for UTF8_PER_BYTE * length bytes (UTF-8 is copied, one byte for each).
// A reader that gives one warning a line converts a line, or a part of one,
// at a time: an LF is the same byte before and after.
Conversion convert_to_utf8(const TextEncoding& encoding, const char* bytes, std::size_t length, char* output);
