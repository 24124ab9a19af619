#!/usr/bin/env python3
"""Writes the character tables of quimbo-import's nearest characters, which
write Unicode text in an 8-bit encoding, from the Unicode Character Database
files of Debian's unicode-data package:

    make_nearest_tables.py UnicodeData.txt CompositionExclusions.txt OUTPUT.cpp

- for each code point, found with one look in a two-stage table as in
  make_break_tables.py: its canonical combining class, whether it may stand
  in composed text (NFC) as it is (Yes), never (No: a decomposition that is
  excluded from composition) or only when nothing before composes with it
  (Maybe: the second of a composition), whether it is a mark or a format
  character (general category Mn, Me or Cf), which stands on nothing of its
  own and is written as nothing where an encoding lacks it, and whether it
  has a compatibility decomposition and a replacement, so that a character
  with neither, such as an ideograph, is looked up no further;
- the full canonical decomposition (NFD) of each character that has one,
  and the full compatibility decomposition (NFKD) of each, in canonical
  order, with whether it begins with a letter (general category L);
- the compositions: each pair of characters whose canonical decomposition a
  character is and that composition does not exclude;
- the table of the nearest character for what its decomposition does not
  give: quotation marks and apostrophes as " and ', dashes as -, other spaces
  as a space, ligatures and special letters as their letters (oe, ae, ss),
  the Latin letters with a stroke, a hook and the like as their letters;
- the most bytes one byte of UTF-8 text can become.

Hangul syllables are composed and decomposed by their arithmetic, in the
code: they are in no table. The script checks what the code relies on: that
every character that may stand as it is and has class 0 begins its
decomposition with a character of class 0 that composes with nothing before
it, so that text may be composed in pieces that begin at such a character;
that no decomposition of a character that is no control holds a control;
and that the replacements are printable ASCII."""

import re
import sys

CODE_POINTS = 0x110000
BLOCK_SHIFT = 7  # as nearest_tables.h sets NEAREST_BLOCK_SHIFT
BLOCK_SIZE = 1 << BLOCK_SHIFT
ROW = 16
BYTE_VALUES = 256
SURROGATES = range(0xD800, 0xE000)
VERSION = re.compile(r"^#\s*CompositionExclusions-(\d+\.\d+\.\d+)\.txt")

# Hangul, composed by arithmetic: the leading consonants (L), vowels (V) and
# trailing consonants (T) of the jamo, and the syllables.
HANGUL_FIRST, HANGUL_COUNT = 0xAC00, 11172
V_FIRST, V_COUNT = 0x1161, 21
T_BEFORE_FIRST, T_COUNT = 0x11A7, 28  # T index 0 is none

QUICK_YES, QUICK_NO, QUICK_MAYBE = "QuickYes", "QuickNo", "QuickMaybe"
UNWRITTEN_CATEGORIES = {"Mn", "Me", "Cf"}
CONTROL_CATEGORY = "Cc"

# Characters with a nearest of their own.
NAMED_NEAREST = {
    0x00B4: "'",    # ACUTE ACCENT, typed for an apostrophe
    0x2026: "...",  # HORIZONTAL ELLIPSIS, as its decomposition gives it
    0x2212: "-",    # MINUS SIGN
    0x00A9: "(C)", 0x00AE: "(R)",
    0x00C6: "AE", 0x00E6: "ae", 0x0152: "OE", 0x0153: "oe", 0x00DF: "ss", 0x1E9E: "SS",
    0x00DE: "TH", 0x00FE: "th", 0x00D0: "D", 0x00F0: "d", 0x0131: "i", 0x0237: "j",
}
LATIN_LETTER_WITH = re.compile(r"^LATIN (SMALL|CAPITAL) LETTER ([A-Z]) WITH ")
QUOTE_OR_APOSTROPHE = re.compile(r"QUOTATION MARK|APOSTROPHE")


def read_unicode_data(path):
    """The name, general category, combining class and decomposition (its
    tag, or None for a canonical one, and its code points) of every assigned
    code point; the ranges of the file are filled in."""
    characters = {}
    first_of_range = None
    with open(path, encoding="utf-8") as data:
        for line in data:
            fields = line.rstrip("\n").split(";")
            if len(fields) != 15:
                continue
            code_point = int(fields[0], 16)
            name, category, combining = fields[1], fields[2], int(fields[3])
            decomposition = None
            if fields[5]:
                parts = fields[5].split()
                tag = parts[0] if parts[0].startswith("<") else None
                decomposition = (tag, [int(part, 16) for part in (parts[1:] if tag else parts)])
            if name.endswith(", First>"):
                first_of_range = code_point
                continue
            if name.endswith(", Last>"):
                for each in range(first_of_range, code_point + 1):
                    characters[each] = (name, category, combining, None)
                continue
            characters[code_point] = (name, category, combining, decomposition)
    if len(characters) < 0x10000:
        sys.exit(f"{path}: not the UnicodeData.txt of the Unicode Character Database")
    return characters


def read_exclusions(path):
    version = None
    excluded = set()
    with open(path, encoding="utf-8") as data:
        for line in data:
            match = VERSION.match(line)
            if match:
                version = match.group(1)
            entry = line.split("#")[0].strip()
            if entry:
                excluded.add(int(entry, 16))
    if version is None or not excluded:
        sys.exit(f"{path}: not the CompositionExclusions.txt of the Unicode Character Database")
    return version, excluded


def is_hangul_syllable(code_point):
    return HANGUL_FIRST <= code_point < HANGUL_FIRST + HANGUL_COUNT


def full_decomposition(code_point, characters, compatibility, made):
    """The decomposition of a character, applied again to each of its
    characters, in canonical order: NFD, or NFKD when compatibility."""
    if code_point in made:
        return made[code_point]
    entry = characters.get(code_point)
    decomposition = entry[3] if entry else None
    if decomposition is None or (decomposition[0] is not None and not compatibility):
        result = [code_point]
    else:
        result = [each for part in decomposition[1]
                  for each in full_decomposition(part, characters, compatibility, made)]
    made[code_point] = canonical_order(result, characters)
    return made[code_point]


def combining_class(code_point, characters):
    entry = characters.get(code_point)
    return entry[2] if entry else 0


def canonical_order(code_points, characters):
    """Each run of characters of classes other than 0 sorted by class, stably."""
    ordered = list(code_points)
    for end in range(1, len(ordered)):
        at = end
        while at > 0 and 0 < combining_class(ordered[at], characters) < combining_class(ordered[at - 1],
                                                                                        characters):
            ordered[at - 1], ordered[at] = ordered[at], ordered[at - 1]
            at -= 1
    return ordered


def decompose(code_point, characters, canonical, compatibility, made):
    """Adds the decompositions of a character, where it has them, to the
    canonical ones and the compatibility ones, the latter with whether they
    begin with a letter."""
    nfd = full_decomposition(code_point, characters, False, made[0])
    nfkd = full_decomposition(code_point, characters, True, made[1])
    if nfd != [code_point]:
        canonical[code_point] = nfd
    if nfkd != [code_point]:
        compatibility[code_point] = (nfkd, characters[nfkd[0]][1].startswith("L"))
        if characters[code_point][1] != CONTROL_CATEGORY and any(
                characters[each][1] == CONTROL_CATEGORY for each in nfkd):
            sys.exit(f"U+{code_point:04X}: its decomposition holds a control")


def compositions(characters, excluded):
    """The pairs that compose, and the characters that composition excludes
    in full: those listed, the singletons, and those whose decomposition
    begins with a character of a class other than 0 or that have one."""
    pairs = {}
    fully_excluded = set()
    for code_point, (_, _, combining, decomposition) in characters.items():
        if decomposition is None or decomposition[0] is not None:
            continue
        parts = decomposition[1]
        if (code_point in excluded or len(parts) == 1 or combining != 0
                or combining_class(parts[0], characters) != 0):
            fully_excluded.add(code_point)
            continue
        if len(parts) != 2:
            sys.exit(f"U+{code_point:04X}: a canonical decomposition of {len(parts)} characters")
        pairs[tuple(parts)] = code_point
    return pairs, fully_excluded


def nearest_of(code_point, name, category):
    """The replacement of a character, or None: the writing looks here only
    when its decomposition gives nothing."""
    if code_point < 0x80:
        return None
    if code_point in NAMED_NEAREST:
        return NAMED_NEAREST[code_point]
    if category == "Zs":
        return " "
    if category == "Pd":
        return "-"
    if (QUOTE_OR_APOSTROPHE.search(name) and category not in ("Cf", "Ll", "Lu", "Lo")
            and not name.startswith("NKO ")):
        if "DOUBLE" in name:
            return '"'
        if "SINGLE" in name or "APOSTROPHE" in name:
            return "'"
        return None
    match = LATIN_LETTER_WITH.match(name)
    if match:
        return match.group(2).lower() if match.group(1) == "SMALL" else match.group(2)
    return None


def c_string(text):
    return text.replace("\\", "\\\\").replace('"', '\\"')


def utf8_length(code_point):
    return 1 if code_point < 0x80 else 2 if code_point < 0x800 else 3 if code_point < 0x10000 else 4


def rows(type_name, name, entries):
    lines = [" ".join(entries[at:at + ROW]) for at in range(0, len(entries), ROW)]
    return "\n".join([f"const {type_name} {name}[] = {{", *("    " + line for line in lines), "};"])


def two_stages(each_traits):
    """The kinds of traits, the row of each block of code points and the kind
    of each code point in its row; block 0 is row 0."""
    kinds = {}
    indexes = [kinds.setdefault(traits, len(kinds)) for traits in each_traits]
    blocks = {}
    block_of = [blocks.setdefault(tuple(indexes[at:at + BLOCK_SIZE]), len(blocks))
                for at in range(0, CODE_POINTS, BLOCK_SIZE)]
    if len(kinds) > BYTE_VALUES or len(blocks) > BYTE_VALUES:
        sys.exit(f"{len(kinds)} kinds of character, {len(blocks)} kinds of block: more than a byte names")
    row_indexes = [index for block in blocks for index in block]
    kind_list = list(kinds)
    for code_point, wanted in enumerate(each_traits):
        found = kind_list[row_indexes[(block_of[code_point >> BLOCK_SHIFT] << BLOCK_SHIFT)
                                      | (code_point & (BLOCK_SIZE - 1))]]
        if found != wanted:
            sys.exit(f"U+{code_point:04X}: the table gives {found}, not {wanted}: no table written")
    return kind_list, block_of, row_indexes


class Tables:
    """What the script makes of the database, code point by code point."""

    def __init__(self, characters, excluded):
        self.characters = characters
        self.pairs, self.fully_excluded = compositions(characters, excluded)
        self.seconds = {second for _, second in self.pairs}
        self.seconds |= set(range(V_FIRST, V_FIRST + V_COUNT))
        self.seconds |= set(range(T_BEFORE_FIRST + 1, T_BEFORE_FIRST + T_COUNT))
        self.made = ({}, {})
        self.canonical, self.compatibility, self.replacements = {}, {}, {}
        self.each_traits = [self.traits_of(code_point) for code_point in range(CODE_POINTS)]
        if any(self.each_traits[code_point] != (0, QUICK_YES, False, False, False)
               for code_point in range(0x20, 0x7F)):
            sys.exit("a printable ASCII character does not stand as it is: no table written")

    def traits_of(self, code_point):
        """The traits of a character, once its decompositions and its
        replacement are added to the tables."""
        name, category, combining, _ = self.characters.get(code_point, ("", "Cn", 0, None))
        quick = (QUICK_NO if code_point in self.fully_excluded
                 else QUICK_MAYBE if code_point in self.seconds else QUICK_YES)
        replacement = nearest_of(code_point, name, category)
        if replacement is not None:
            if not all(" " <= each <= "~" for each in replacement):
                sys.exit(f"U+{code_point:04X}: the replacement {replacement!r} is not printable ASCII")
            self.replacements[code_point] = replacement
        if code_point not in SURROGATES and not is_hangul_syllable(code_point):
            decompose(code_point, self.characters, self.canonical, self.compatibility, self.made)
            first = self.canonical.get(code_point, [code_point])[0]
            if combining == 0 and quick == QUICK_YES and (
                    combining_class(first, self.characters) != 0 or first in self.seconds):
                sys.exit(f"U+{code_point:04X}: composed text cannot be cut before it")
        decomposes = is_hangul_syllable(code_point) or code_point in self.compatibility
        return combining, quick, category in UNWRITTEN_CATEGORIES, decomposes, replacement is not None

    def most_bytes_per_byte(self):
        """The most bytes that a byte of UTF-8 becomes: a character of n
        bytes is written as its decomposition, its replacement or one byte;
        one composed of others as no more than theirs, or as its replacement,
        of 3 bytes at most, and they are 3 bytes of UTF-8 at least."""
        return max(-(-max(len(self.compatibility.get(code_point, ([0],))[0]),
                          len(self.replacements.get(code_point, " "))) // utf8_length(code_point))
                   for code_point in range(0x80, CODE_POINTS))


def counted_rows(type_name, name, entries):
    count = name[:-1] + "_COUNT" if name.endswith("S") else name + "_COUNT"
    return "\n".join([rows(type_name, name, entries),
                      f"const std::size_t {count} =", f"    sizeof {name} / sizeof {name}[0];"])


def table_text(tables, version):
    pool, pool_at = [], {}

    def pooled(code_points):
        key = tuple(code_points)
        if key not in pool_at:
            pool_at[key] = len(pool)
            pool.extend(code_points)
        return pool_at[key]

    canonical_rows = [f"{{0x{code_point:04X}, {pooled(nfd)}, {len(nfd)}, false}},"
                      for code_point, nfd in sorted(tables.canonical.items())]
    compatibility_rows = [f"{{0x{code_point:04X}, {pooled(nfkd)}, {len(nfkd)}, {str(letter).lower()}}},"
                          for code_point, (nfkd, letter) in sorted(tables.compatibility.items())]
    if len(pool) >= 1 << 16:
        sys.exit(f"{len(pool)} decomposed code points: more than the index of a decomposition holds")
    composition_rows = [f"{{0x{first:04X}, 0x{second:04X}, 0x{composite:04X}}},"
                        for (first, second), composite in sorted(tables.pairs.items())]
    replacement_rows = [f'{{0x{code_point:04X}, "{c_string(text)}"}},'
                        for code_point, text in sorted(tables.replacements.items())]
    kinds, block_of, row_indexes = two_stages(tables.each_traits)
    kind_rows = [f"{{{combining}, {quick}, {', '.join(str(flag).lower() for flag in flags)}}},"
                 for combining, quick, *flags in kinds]
    longest_canonical = max(len(nfd) for nfd in tables.canonical.values())
    longest_compatibility = max(len(nfkd) for nfkd, _ in tables.compatibility.values())
    return "\n".join([
        "// Made by make_nearest_tables.py from UnicodeData.txt and",
        f"// CompositionExclusions.txt of Unicode {version}; a build makes it again.",
        '#include "nearest_tables.h"',
        "",
        f'static_assert(NEAREST_BLOCK_SHIFT == {BLOCK_SHIFT}, "blocks of {BLOCK_SIZE} code points");',
        f'static_assert(LONGEST_CANONICAL_DECOMPOSITION == {longest_canonical}, "the longest of NFD");',
        f'static_assert(LONGEST_COMPATIBILITY_DECOMPOSITION == {longest_compatibility}, "the longest of NFKD");',
        f'static_assert(NEAREST_BYTES_PER_BYTE == {tables.most_bytes_per_byte()}, "the most a byte becomes");',
        "",
        f'const char NEAREST_TABLES_VERSION[] = "{version}";',
        "",
        rows("NearestTraits", "NEAREST_TRAITS", kind_rows),
        "",
        rows("unsigned char", "NEAREST_BLOCKS", [f"{row}," for row in block_of]),
        "",
        rows("unsigned char", "NEAREST_TRAIT_INDEXES", [f"{index}," for index in row_indexes]),
        "",
        rows("std::uint32_t", "DECOMPOSED", [f"0x{code_point:04X}," for code_point in pool]),
        "",
        counted_rows("Decomposition", "CANONICAL_DECOMPOSITIONS", canonical_rows),
        "",
        counted_rows("Decomposition", "COMPATIBILITY_DECOMPOSITIONS", compatibility_rows),
        "",
        counted_rows("Composition", "COMPOSITIONS", composition_rows),
        "",
        counted_rows("NearestReplacement", "NEAREST_REPLACEMENTS", replacement_rows),
        "",
    ])


def main():
    data_path, exclusions_path, output_path = sys.argv[1:4]
    version, excluded = read_exclusions(exclusions_path)
    tables = Tables(read_unicode_data(data_path), excluded)
    text = table_text(tables, version)
    with open(output_path, "w", encoding="utf-8") as output:
        output.write(text)


if __name__ == "__main__":
    main()
