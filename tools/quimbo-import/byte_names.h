// The bytes that the line making tells apart by name.
#pragma once

constexpr unsigned char BLANK = ' ';
constexpr unsigned char TAB = '\t';
constexpr unsigned char BACKSPACE = '\b';
constexpr unsigned char ESCAPE = 0x1B;
constexpr unsigned char FIRST_PRINTABLE = BLANK;
constexpr unsigned char DELETE = 0x7F;
constexpr unsigned char ASCII_END = 0x80;

constexpr bool is_printable_ascii(unsigned char byte) { return byte >= FIRST_PRINTABLE && byte < DELETE; }
