#!/usr/bin/env python3
"""Writes the character tables of quimbo-import's line making from the
Unicode Character Database files of Debian's unicode-data package:

    make_unicode_tables.py LineBreak.txt EastAsianWidth.txt OUTPUT.cpp

- the line break classes that the wrap tells apart (LineBreak.txt);
- the display width of a character: 2 for East Asian Wide and Fullwidth,
  0 for a combining mark (general category Mn or Me, as the comments of
  EastAsianWidth.txt give it), 1 for the rest;
- both of each character of the Basic Multilingual Plane in one byte.

Each of the first two is a sorted list of ranges of code points with one value, the
default value left out, neighbouring ranges of one value joined."""

import re
import sys

# A code point or range, its value and, where the comment begins with it, its
# general category.
ENTRY = re.compile(r"^([0-9A-F]{4,6})(?:\.\.([0-9A-F]{4,6}))?\s*;\s*(\w+)(?:\s*#\s*(\w\w|\w&))?")
VERSION = re.compile(r"^#\s*\w+-(\d+\.\d+\.\d+)\.txt")

# The line break classes of line_making's BreakClass, by UAX #14 class; a
# quotation mark (QU) by its general category: an initial one opens, a final
# one starts no line, another one glues.
IDEOGRAPHIC = {"ID", "H2", "H3", "JL", "JV", "JT", "EB", "EM"}
CLOSING = {"CL", "CP", "EX", "IS", "SY"}
NON_STARTER = {"NS", "CJ", "BA", "HY"}
OPENING = {"OP"}
GLUE = {"GL", "WJ"}
COMBINING = {"CM", "ZWJ"}
BREAK_NAMES = ["BreakAlphabetic", "BreakIdeographic", "BreakClosing", "BreakNonStarter", "BreakOpening",
               "BreakGlue", "BreakCombining"]


def break_class(line_break, category):
    if line_break in IDEOGRAPHIC:
        return 1
    if line_break in CLOSING:
        return 2
    if line_break in NON_STARTER or (line_break == "QU" and category == "Pf"):
        return 3
    if line_break in OPENING or (line_break == "QU" and category == "Pi"):
        return 4
    if line_break in GLUE or line_break == "QU":
        return 5
    if line_break in COMBINING:
        return 6
    return 0


def width(east_asian_width, category):
    if east_asian_width in ("W", "F"):
        return 2
    if category in ("Mn", "Me"):
        return 0
    return 1


def read(path, value_of, version_pattern=VERSION):
    version = None
    ranges = []
    with open(path, encoding="utf-8") as data:
        for line in data:
            if version is None:
                match = version_pattern.match(line)
                if match:
                    version = match.group(1)
                continue
            match = ENTRY.match(line)
            if match:
                first = int(match.group(1), 16)
                last = int(match.group(2) or match.group(1), 16)
                ranges.append((first, last, value_of(match.group(3), match.group(4))))
    if version is None or not ranges:
        sys.exit(f"{path}: not a file of the Unicode Character Database")
    return version, ranges


def joined(ranges, default):
    result = []
    for first, last, value in sorted(ranges):
        if value == default:
            continue
        if result and result[-1][2] == value and result[-1][1] + 1 == first:
            result[-1] = (result[-1][0], last, value)
        else:
            result.append((first, last, value))
    return result


def table(name, ranges, names):
    rows = [f"    {{0x{first:X}, 0x{last:X}, {names[value]}}}," for first, last, value in ranges]
    return "\n".join([f"const UnicodeRange {name}[] = {{", *rows, "};",
                      f"const std::size_t {name}_COUNT = sizeof {name} / sizeof {name}[0];"])


PLANE_SIZE = 0x10000
WIDTH_SHIFT = 4  # as unicode_tables.h packs them
ROW = 32


def plane(breaks, widths):
    """The traits of each character of the Basic Multilingual Plane, the
    class in the low bits and the width above them, so that a quote's
    characters are looked up with one index."""
    entries = [1 << WIDTH_SHIFT] * PLANE_SIZE
    for first, last, value in widths:
        for code_point in range(first, min(last, PLANE_SIZE - 1) + 1):
            entries[code_point] = value << WIDTH_SHIFT
    for first, last, value in breaks:
        for code_point in range(first, min(last, PLANE_SIZE - 1) + 1):
            entries[code_point] = (entries[code_point] & ~((1 << WIDTH_SHIFT) - 1)) | value
    rows = [",".join(str(entry) for entry in entries[at:at + ROW]) + ","
            for at in range(0, PLANE_SIZE, ROW)]
    return "\n".join(["const unsigned char PLANE_TRAITS[PLANE_SIZE] = {", *rows, "};"])


def main():
    line_break_path, width_path, output_path = sys.argv[1:4]
    break_version, breaks = read(line_break_path, break_class)
    width_version, widths = read(width_path, width)
    if break_version != width_version:
        sys.exit(f"LineBreak.txt is of Unicode {break_version}, EastAsianWidth.txt of {width_version}")
    text = "\n".join([
        f"// Made by make_unicode_tables.py from LineBreak.txt and EastAsianWidth.txt of",
        f"// Unicode {break_version}; a build makes it again.",
        '#include "unicode_tables.h"',
        "",
        f'const char UNICODE_DATA_VERSION[] = "{break_version}";',
        "",
        table("BREAK_CLASS_RANGES", joined(breaks, 0), BREAK_NAMES),
        "",
        table("WIDTH_RANGES", joined(widths, 1), ["0", "1", "2"]),
        "",
        plane(joined(breaks, 0), joined(widths, 1)),
        "",
    ])
    with open(output_path, "w", encoding="utf-8") as output:
        output.write(text)


if __name__ == "__main__":
    main()
