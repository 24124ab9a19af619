// The mending of text that was UTF-8, read as Latin-1 or Windows-1252 and
// written out again as UTF-8, once or more: each byte of a character became
// the character U+0080..U+00FF of its value, among them the C1 controls
// U+0080..U+009F, which no writer means in text and which show where the text
// was mis-encoded. Of UTF-8 text:
//
// - each longest stretch of characters U+0080..U+00FF that holds a C1
//   control and whose values, taken as bytes, are valid UTF-8 is read as that
//   UTF-8; again while the text changes, so that text mis-encoded twice is
//   mended twice;
// - a C1 control left over is the Windows-1252 character of its value (U+0092
//   is U+2019, a right single quotation mark), and one of the five values that
//   Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) is dropped;
// - U+009B that begins a colour sequence (sgr_colours.h) stays, and stands
//   apart from the characters around it: the line making takes it as a colour.
//
// Everything else stays as it is. The characters written in place of
// mis-encoded ones and the C1 controls dropped are counted.
#pragma once

#include <cstddef>

// The most bytes of text mended at once, with those held from before.
constexpr std::size_t MENDING_PART = 65536;
// The most bytes held from one part for the next: the stretch at a part's end
// may go on in the next, where a longer one is mended as it stands.
constexpr std::size_t MENDING_HELD = 256;

// The mending of a line, given whole or in parts, and its counts.
struct TextMending {
    char held[MENDING_HELD];
    std::size_t held_length = 0;
    unsigned long long mended = 0;   // characters written in place of mis-encoded ones, so far
    unsigned long long dropped = 0;  // C1 controls that Windows-1252 leaves undefined, so far
};

// Whether text[0..length) holds a C1 control in UTF-8: only then is there
// anything to mend.
bool holds_utf8_c1(const char* text, std::size_t length);

// The mended text of text[0..length) (at most MENDING_PART bytes), after the
// bytes held from the part before, and its length, set in length. Unless
// at_end, the stretch at the end that may go on in the next part, and a
// colour sequence begun there, are held back for it. Returns text itself when
// there is nothing to mend and nothing was held, else the mender's own bytes,
// which live until the next call.
const char* mend_text(TextMending& mending, const char* text, std::size_t& length, bool at_end);
