// The writing of Unicode text in an 8-bit encoding, each character as the
// nearest the encoding has, for a collection shown on a screen of that
// encoding (CP437 on DOS's).
//
// The text is composed first (NFC), so that a letter and its combining
// accent are the one character the encoding may have. Then each character
// is written
// - as its byte, where the encoding has it (CP437 keeps é, «, » and the
//   no-break space as 0x82, 0xAE, 0xAF and 0xFF);
// - as its compatibility decomposition (NFKD) whole, where the encoding has
//   every character of it: "ij" for ĳ, "..." for the ellipsis, a space for a
//   no-break space;
// - as the letter its decomposition begins with, where the encoding has it:
//   "o" for ő;
// - by the table of nearest characters: " and ' for the quotation marks and
//   apostrophes, - for the dashes, a space for the other spaces, "oe" for œ,
//   "l" for ł;
// - as nothing, when it is a mark or a format character, which stands on
//   nothing of its own: a combining mark left after composing, a zero-width
//   space, a soft hyphen;
// - as '?', which stands for what has no nearest, Chinese in CP437, and for
//   a byte that is no part of a valid UTF-8 character.
// The bytes 0x00..0x7F are ASCII in every encoding and pass as they are, the
// controls among them too (a line's colour codes and tabs); no character
// that is not a control is ever written as a byte 0x00..0x1F or 0x7F, whose
// glyphs a DOS screen shows. A C1 control is written as its byte only where
// the encoding has it (ISO 8859), and as '?' elsewhere.
//
// Each call writes what it is given and keeps nothing for the next: text is
// given a line at a time, since a line end is a place where composing starts
// afresh.
#pragma once

#include <cstddef>
#include <cstdint>

#include "nearest_tables.h"
#include "text_encoding.h"

// The room write_nearest needs for length bytes of UTF-8.
constexpr std::size_t nearest_room(std::size_t length) { return NEAREST_BYTES_PER_BYTE * length; }

// The byte of a character of 0x80..0xFF in an encoding.
struct ByteOfCharacter {
    std::uint16_t character;
    unsigned char byte;
};

// The characters of fewer than three bytes of UTF-8, U+0000..U+07FF: those
// of the Latin, Greek, Cyrillic, Hebrew and Arabic letters.
constexpr std::size_t TWO_BYTE_CHARACTERS_END = 0x800;

// An 8-bit encoding as the writing looks its characters up: the bytes
// 0x80..0xFF that it defines, in the order of their characters, and the byte
// of each character below TWO_BYTE_CHARACTERS_END (0 for none), found with
// one look.
struct NearestEncoding {
    ByteOfCharacter bytes[HIGH_BYTE_COUNT];
    std::size_t count;
    unsigned char byte_of[TWO_BYTE_CHARACTERS_END];
};

// Of an encoding that converts (an 8-bit one, not UTF-8).
NearestEncoding nearest_encoding(const TextEncoding& encoding);

// What a call changed: the characters written as others or as nothing, and
// those written as '?' (with the bytes that are no part of a character).
struct NearestCount {
    std::size_t changed;
    std::size_t unknown;
};

struct NearestWritten {
    std::size_t length;  // bytes written
    NearestCount count;
};

// Writes the UTF-8 text utf8[0..length) in encoding at output, which has
// room for nearest_room(length) bytes.
NearestWritten write_nearest(const NearestEncoding& encoding, const char* utf8, std::size_t length,
                             char* output);

// Writes the UTF-8 text utf8[0..length), whose characters the encoding has
// (text that write_nearest wrote, read back as UTF-8), as their bytes at
// output, which has room for length bytes: one byte a character, nothing
// composed or changed. A character the encoding lacks, and a byte that is no
// part of a valid character, are written as '?'. Returns the bytes written.
std::size_t write_bytes(const NearestEncoding& encoding, const char* utf8, std::size_t length, char* output);
