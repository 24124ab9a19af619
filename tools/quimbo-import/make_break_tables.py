#!/usr/bin/env python3
"""Writes the character tables of quimbo-import's break engines, the line
breaking of UAX #14 and the grapheme clusters of UAX #29, from the Unicode
Character Database files of Debian's unicode-data package:

    make_break_tables.py LineBreak.txt EastAsianWidth.txt GraphemeBreakProperty.txt \
        emoji-data.txt DerivedGeneralCategory.txt OUTPUT.cpp

Each code point gets its line break class, resolved as LB1 says, its grapheme
cluster break class and its display width (as make_unicode_tables.py counts
it), found with one look in a two-stage table: the block of 128 code points
names a row of one byte a code point, which names the traits."""

import re
import sys

from make_unicode_tables import VERSION, read, width

CODE_POINTS = 0x110000
BLOCK_SHIFT = 7  # as break_classes.h sets BREAK_BLOCK_SHIFT
BLOCK_SIZE = 1 << BLOCK_SHIFT
ROW = 32
BYTE_VALUES = 256

EMOJI_VERSION = re.compile(r"^#.*Emoji Version (\d+\.\d+)")

# The line break classes of LineBreak.txt that remain after LB1, and the one
# the rules add: opening punctuation that is East Asian Fullwidth, Wide or
# Halfwidth, which LB30 leaves out.
LINE_CLASSES = ["BK", "CR", "LF", "NL", "CM", "ZWJ", "SP", "ZW", "WJ", "GL", "B2", "BA", "BB", "HY", "CB", "CL",
                "CP", "EX", "IN", "NS", "OP", "QU", "IS", "NU", "PO", "PR", "SY", "AL", "EB", "EM", "H2", "H3", "HL",
                "ID", "JL", "JV", "JT", "RI"]
RESOLVED_BY_LB1 = {"AI", "SG", "XX", "SA", "CJ"}
WIDE_OPENING = "OPWide"
LB30_WIDE = {"F", "W", "H"}
COMBINING_CATEGORIES = {"Mn", "Mc"}
UNASSIGNED = "Cn"

CLUSTER_CLASSES = ["Other", "CR", "LF", "Control", "Extend", "ZWJ", "Regional_Indicator", "Prepend", "SpacingMark",
                   "L", "V", "T", "LV", "LVT"]
PICTOGRAPHIC = "Pictographic"
PICTOGRAPHIC_PROPERTY = "Extended_Pictographic"


def values(path, default, version_pattern=VERSION, only=None):
    """The value of each code point in a property file, and the file's
    version; of a file of several binary properties, the one named only."""
    version, ranges = read(path, lambda value, category: value, version_pattern)
    each = [default] * CODE_POINTS
    for first, last, value in ranges:
        if only in (None, value):
            each[first:last + 1] = [value] * (last + 1 - first)
    return version, each


def line_class(line_break, category, east_asian_width, pictographic, code_point):
    """LB1: AI, SG and XX are AL; SA is CM when a mark (Mn, Mc) and AL
    otherwise; CJ is NS. LB30b's unassigned pictographs are EB, which differs
    from their ID in EB × EM alone."""
    if line_break in ("AI", "SG", "XX"):
        return "AL"
    if line_break == "SA":
        return "CM" if category in COMBINING_CATEGORIES else "AL"
    if line_break == "CJ":
        return "NS"
    if line_break not in LINE_CLASSES:
        sys.exit(f"U+{code_point:04X}: line break class {line_break} is not one of these rules")
    if pictographic and category == UNASSIGNED:
        if line_break != "ID":
            sys.exit(f"U+{code_point:04X}: an unassigned pictograph of class {line_break}, not ID")
        return "EB"
    if line_break in ("OP", "CP") and east_asian_width in LB30_WIDE:
        if line_break == "CP":
            sys.exit(f"U+{code_point:04X}: a wide CP, which LB30 leaves out: it needs a class of its own")
        return WIDE_OPENING
    return line_break


def cluster_class(grapheme_break, pictographic, code_point):
    """The Grapheme_Cluster_Break value, and Extended_Pictographic, which GB11
    needs, as a class of its own: every such character is Other."""
    if grapheme_break not in CLUSTER_CLASSES:
        sys.exit(f"U+{code_point:04X}: grapheme cluster break class {grapheme_break} is not one of these rules")
    if pictographic:
        if grapheme_break != "Other":
            sys.exit(f"U+{code_point:04X}: Extended_Pictographic of class {grapheme_break}, not Other")
        return PICTOGRAPHIC
    return grapheme_break


def line_name(value):
    return "LineOPWide" if value == WIDE_OPENING else "Line" + value


def cluster_name(value):
    return "Cluster" + value.replace("_", "")


def byte_rows(name, entries):
    rows = [",".join(str(entry) for entry in entries[at:at + ROW]) + "," for at in range(0, len(entries), ROW)]
    return "\n".join([f"const unsigned char {name}[] = {{", *rows, "};"])


def main():
    (line_break_path, width_path, grapheme_path, emoji_path, category_path, output_path) = sys.argv[1:7]
    version, line_breaks = values(line_break_path, "XX")
    versions = {"LineBreak.txt": version}
    versions["GraphemeBreakProperty.txt"], grapheme_breaks = values(grapheme_path, "Other")
    versions["DerivedGeneralCategory.txt"], categories = values(category_path, UNASSIGNED)
    versions["EastAsianWidth.txt"], east_asian_widths = values(width_path, "N")
    emoji_version, emoji = values(emoji_path, "", EMOJI_VERSION, PICTOGRAPHIC_PROPERTY)
    for name, other in versions.items():
        if other != version:
            sys.exit(f"LineBreak.txt is of Unicode {version}, {name} of {other}")
    if not version.startswith(emoji_version + "."):
        sys.exit(f"LineBreak.txt is of Unicode {version}, emoji-data.txt of Emoji {emoji_version}")
    widths = [1] * CODE_POINTS
    for first, last, value in read(width_path, width)[1]:
        widths[first:last + 1] = [value] * (last + 1 - first)

    traits = {}
    indexes = []
    for code_point in range(CODE_POINTS):
        pictographic = emoji[code_point] == PICTOGRAPHIC_PROPERTY
        each = (line_class(line_breaks[code_point], categories[code_point], east_asian_widths[code_point],
                           pictographic, code_point),
                cluster_class(grapheme_breaks[code_point], pictographic, code_point), widths[code_point])
        indexes.append(traits.setdefault(each, len(traits)))
    if len(traits) > BYTE_VALUES:
        sys.exit(f"{len(traits)} kinds of character: more than a byte names")

    blocks = {}
    block_of = []
    for at in range(0, CODE_POINTS, BLOCK_SIZE):
        block_of.append(blocks.setdefault(tuple(indexes[at:at + BLOCK_SIZE]), len(blocks)))
    if len(blocks) > BYTE_VALUES:
        sys.exit(f"{len(blocks)} kinds of block: more than a byte names")

    trait_rows = [f"    {{{line_name(line)}, {cluster_name(cluster)}, {shown}}},"
                  for line, cluster, shown in traits]
    text = "\n".join([
        "// Made by make_break_tables.py from LineBreak.txt, EastAsianWidth.txt,",
        "// GraphemeBreakProperty.txt, emoji-data.txt and DerivedGeneralCategory.txt",
        f"// of Unicode {version}; a build makes it again.",
        '#include "break_classes.h"',
        "",
        f"static_assert(BREAK_BLOCK_SHIFT == {BLOCK_SHIFT}, \"make_break_tables.py makes blocks of {BLOCK_SIZE}\");",
        "",
        f'const char BREAK_CLASSES_VERSION[] = "{version}";',
        "",
        "const BreakTraits BREAK_TRAITS[] = {",
        *trait_rows,
        "};",
        "",
        byte_rows("BREAK_BLOCKS", block_of),
        "",
        byte_rows("BREAK_TRAIT_INDEXES", [index for block in blocks for index in block]),
        "",
    ])
    with open(output_path, "w", encoding="utf-8") as output:
        output.write(text)


if __name__ == "__main__":
    main()
