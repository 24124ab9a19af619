// The forms of Unicode text (UAX #15) that the writing of text in an 8-bit
// encoding needs: text composed (NFC) a piece at a time, and the
// compatibility decomposition (NFKD) of one character.
//
// Composed text is cut into pieces, each of which composes apart from the
// others: a piece begins at a boundary, a character of class 0 that stands
// in composed text as it is (QuickYes), with which nothing before it
// composes and across which no mark moves, and holds the characters up to
// the next boundary. Most text is such characters, each a piece of its own
// that is composed already: ASCII, the letters of most scripts, ideographs.
// A byte that begins no valid UTF-8 character ends a piece too.
#pragma once

#include <cstddef>
#include <cstdint>

#include "nearest_tables.h"

// The characters of a piece at most: the piece is cut there, as Unicode's
// stream-safe text format cuts a run of more than 30 combining marks, so
// that a piece needs no more room than this.
constexpr std::size_t COMPOSED_PIECE_LIMIT = 32;

// The character that begins the UTF-8 of bytes[0..length) (length at least
// 1), as the cutting into pieces sees it.
struct PieceCharacter {
    std::uint32_t code_point;
    std::size_t length;  // 0 for a byte that begins no valid character
    bool begins_piece;   // it is a boundary, or a byte that begins no character
};

PieceCharacter read_character(const unsigned char* bytes, std::size_t length);

// A piece of text, composed.
struct ComposedPiece {
    std::size_t length;  // of the UTF-8 it was made from
    std::size_t count;   // of its characters once composed
    std::uint32_t code_points[COMPOSED_PIECE_LIMIT * LONGEST_CANONICAL_DECOMPOSITION];
};

// Composes the piece that begins the UTF-8 of bytes[0..length), whose first
// character is valid: it and the characters after it up to the next that
// begins a piece, or up to COMPOSED_PIECE_LIMIT of them.
void compose_piece(const unsigned char* bytes, std::size_t length, ComposedPiece& piece);

// The compatibility decomposition of a character, in canonical order, into
// decomposed (room for LONGEST_COMPATIBILITY_DECOMPOSITION code points).
struct CompatibilityDecomposition {
    std::size_t length;       // 0: the character has none, and is its own
    bool begins_with_letter;  // its first character is a letter (general category L)
};

CompatibilityDecomposition decompose_compatibly(std::uint32_t code_point, std::uint32_t* decomposed);
