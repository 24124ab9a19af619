// The bytes that the line making tells apart by name.
#pragma once

constexpr unsigned char BLANK = ' ';
constexpr unsigned char TAB = '\t';
constexpr unsigned char BACKSPACE = '\b';
constexpr unsigned char ESCAPE = 0x1B;
constexpr unsigned char FIRST_PRINTABLE = BLANK;
constexpr unsigned char DELETE = 0x7F;
constexpr unsigned char ASCII_END = 0x80;
// A byte 80..9F that is no part of a UTF-8 character is a C1 control; one
// A0..FF is text alone.
constexpr unsigned char LAST_C1 = 0x9F;

constexpr bool is_printable_ascii(unsigned char byte) { return byte >= FIRST_PRINTABLE && byte < DELETE; }
