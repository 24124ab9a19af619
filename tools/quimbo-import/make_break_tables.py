#!/usr/bin/env python3
"""Writes the character tables of quimbo-import's break engines, the line
breaking of UAX #14 and the grapheme clusters of UAX #29, from the Unicode
Character Database files of Debian's unicode-data package:

    make_break_tables.py LineBreak.txt EastAsianWidth.txt GraphemeBreakProperty.txt \
        emoji-data.txt DerivedGeneralCategory.txt OUTPUT.cpp

Each code point gets its line break class, resolved as LB1 says, its grapheme
cluster break class, its display width (2 for East Asian Wide and Fullwidth,
0 for a combining mark: general category Mn or Me, as the comments of
EastAsianWidth.txt give it; 1 for the rest) and whether it is a space
character (general category Zs), found with one look in a two-stage table:
the block of 128 code points names a row of one byte a code point, which
names the traits. The script looks every code point up in the table it made,
as break_classes.h does, and writes nothing unless each gives its traits."""

import re
import sys

CODE_POINTS = 0x110000
BLOCK_SHIFT = 7  # as break_classes.h sets BREAK_BLOCK_SHIFT
BLOCK_SIZE = 1 << BLOCK_SHIFT
ROW = 32
BYTE_VALUES = 256

# A code point or range, its value and, where the comment begins with it, its
# general category.
ENTRY = re.compile(r"^([0-9A-F]{4,6})(?:\.\.([0-9A-F]{4,6}))?\s*;\s*(\w+)(?:\s*#\s*(\w\w|\w&))?")
VERSION = re.compile(r"^#\s*\w+-(\d+\.\d+\.\d+)\.txt")
EMOJI_VERSION = re.compile(r"^#.*Emoji Version (\d+\.\d+)")

# The line break classes of LineBreak.txt that remain after LB1, and the one
# the rules add: opening punctuation that is East Asian Fullwidth, Wide or
# Halfwidth, which LB30 leaves out.
LINE_CLASSES = ["BK", "CR", "LF", "NL", "CM", "ZWJ", "SP", "ZW", "WJ", "GL", "B2", "BA", "BB", "HY", "CB", "CL",
                "CP", "EX", "IN", "NS", "OP", "QU", "IS", "NU", "PO", "PR", "SY", "AL", "EB", "EM", "H2", "H3", "HL",
                "ID", "JL", "JV", "JT", "RI"]
WIDE_OPENING = "OPWide"
LB30_WIDE = {"F", "W", "H"}
COMBINING_CATEGORIES = {"Mn", "Mc"}
UNASSIGNED = "Cn"
SPACE_CATEGORY = "Zs"

CLUSTER_CLASSES = ["Other", "CR", "LF", "Control", "Extend", "ZWJ", "Regional_Indicator", "Prepend", "SpacingMark",
                   "L", "V", "T", "LV", "LVT"]
PICTOGRAPHIC = "Pictographic"
PICTOGRAPHIC_PROPERTY = "Extended_Pictographic"


def read(path, value_of, version_pattern=VERSION):
    """The ranges of a file of the Unicode Character Database, each with the
    value value_of gives its value and general category, and the version the
    file's first lines name."""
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


def width(east_asian_width, category):
    if east_asian_width in ("W", "F"):
        return 2
    if category in ("Mn", "Me"):
        return 0
    return 1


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


def check_lookup(kinds, block_of, trait_indexes, each_traits):
    """Looks every code point up in the two stages as break_traits_of does,
    and an ASCII one as ascii_break_traits does, in row 0, and stops unless
    each gives the traits it was made from."""
    if block_of[0] != 0:
        sys.exit("the block of U+0000..U+007F is not row 0, where ascii_break_traits looks: no table written")
    for code_point, wanted in enumerate(each_traits):
        row = block_of[code_point >> BLOCK_SHIFT] << BLOCK_SHIFT
        found = kinds[trait_indexes[row | (code_point & (BLOCK_SIZE - 1))]]
        if found != wanted:
            sys.exit(f"U+{code_point:04X}: the table gives {found}, not {wanted}: no table written")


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

    each_traits = []
    for code_point in range(CODE_POINTS):
        pictographic = emoji[code_point] == PICTOGRAPHIC_PROPERTY
        each_traits.append((line_class(line_breaks[code_point], categories[code_point],
                                       east_asian_widths[code_point], pictographic, code_point),
                            cluster_class(grapheme_breaks[code_point], pictographic, code_point),
                            widths[code_point], categories[code_point] == SPACE_CATEGORY))
    traits = {}
    indexes = [traits.setdefault(each, len(traits)) for each in each_traits]
    if len(traits) > BYTE_VALUES:
        sys.exit(f"{len(traits)} kinds of character: more than a byte names")

    blocks = {}
    block_of = []
    for at in range(0, CODE_POINTS, BLOCK_SIZE):
        block_of.append(blocks.setdefault(tuple(indexes[at:at + BLOCK_SIZE]), len(blocks)))
    if len(blocks) > BYTE_VALUES:
        sys.exit(f"{len(blocks)} kinds of block: more than a byte names")
    trait_indexes = [index for block in blocks for index in block]
    check_lookup(list(traits), block_of, trait_indexes, each_traits)

    trait_rows = [f"    {{{line_name(line)}, {cluster_name(cluster)}, {shown}, {'true' if space else 'false'}}},"
                  for line, cluster, shown, space in traits]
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
        byte_rows("BREAK_TRAIT_INDEXES", trait_indexes),
        "",
    ])
    with open(output_path, "w", encoding="utf-8") as output:
        output.write(text)


if __name__ == "__main__":
    main()
