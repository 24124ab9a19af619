#!/usr/bin/env python3
"""Writes the tables of the 8-bit encodings that the tools convert to UTF-8,
from the codecs of Python's standard library:

    make_encoding_tables.py OUTPUT.cpp

- for each encoding, the code points of the bytes 0x80..0xFF, U+FFFD for a
  byte it leaves undefined;
- the names it is known by: its own and the aliases that the GNU C library's
  iconv lists for it, in lower case;
- whether it is a code page of DOS, whose screen shows a glyph for nearly
  every byte.

Every encoding here keeps the bytes 0x00..0x7F as ASCII, the controls
0x00..0x1F and 0x7F included: a table whose codec reads any of them
otherwise is refused, and so is one that makes a byte 0x80..0xFF an ASCII
character, a C1 control other than its own byte (the C1 bytes of the ISO 8859
encodings), a character past the Basic Multilingual Plane, a surrogate or
U+FFFD itself. So the conversion copies ASCII as it is, writes at most three
bytes of UTF-8 for any byte, and counts the undefined bytes by their U+FFFD."""

import sys

# Each encoding: its name, Python's codec of it, and the aliases glibc's
# `iconv -l` gives it (mac-roman has none: glibc's MACINTOSH is the older
# table, which differs at 0xC6 and 0xF0).
ENCODINGS = [
    ("utf-8", None, ["utf8", "iso-10646/utf-8/", "iso-10646/utf8/"]),
    ("iso-8859-1", "latin_1",
     ["8859_1", "cp819", "csisolatin1", "ibm819", "iso-ir-100", "iso8859-1", "iso88591", "iso_8859-1",
      "iso_8859-1:1987", "l1", "latin1", "osf00010001"]),
    ("iso-8859-2", "iso8859_2",
     ["8859_2", "cp912", "csisolatin2", "ibm912", "iso-ir-101", "iso8859-2", "iso88592", "iso_8859-2",
      "iso_8859-2:1987", "l2", "latin2", "osf00010002"]),
    ("iso-8859-3", "iso8859_3",
     ["8859_3", "csisolatin3", "iso-ir-109", "iso8859-3", "iso88593", "iso_8859-3", "iso_8859-3:1988",
      "l3", "latin3", "osf00010003"]),
    ("iso-8859-4", "iso8859_4",
     ["8859_4", "csisolatin4", "iso-ir-110", "iso8859-4", "iso88594", "iso_8859-4", "iso_8859-4:1988",
      "l4", "latin4", "osf00010004"]),
    ("iso-8859-5", "iso8859_5",
     ["8859_5", "cp915", "csisolatincyrillic", "cyrillic", "ibm915", "iso-ir-144", "iso8859-5", "iso88595",
      "iso_8859-5", "iso_8859-5:1988", "osf00010005"]),
    ("iso-8859-6", "iso8859_6",
     ["8859_6", "arabic", "asmo-708", "cp1089", "csisolatinarabic", "ecma-114", "ibm1089", "iso-ir-127",
      "iso8859-6", "iso88596", "iso_8859-6", "iso_8859-6:1987", "osf00010006"]),
    ("iso-8859-7", "iso8859_7",
     ["8859_7", "cp813", "csisolatingreek", "ecma-118", "elot_928", "greek", "greek8", "ibm813",
      "iso-ir-126", "iso8859-7", "iso88597", "iso_8859-7", "iso_8859-7:1987", "iso_8859-7:2003",
      "osf00010007"]),
    ("iso-8859-8", "iso8859_8",
     ["8859_8", "cp916", "csisolatinhebrew", "hebrew", "ibm916", "iso-ir-138", "iso8859-8", "iso88598",
      "iso_8859-8", "iso_8859-8:1988", "osf00010008"]),
    ("iso-8859-9", "iso8859_9",
     ["8859_9", "cp920", "csisolatin5", "ecma-128", "ibm920", "iso-ir-148", "iso8859-9", "iso88599",
      "iso_8859-9", "iso_8859-9:1989", "l5", "latin5", "osf00010009", "ts-5881"]),
    ("iso-8859-10", "iso8859_10",
     ["csisolatin6", "iso-ir-157", "iso8859-10", "iso885910", "iso_8859-10", "iso_8859-10:1992", "l6",
      "latin6", "osf0001000a"]),
    ("iso-8859-11", "iso8859_11", ["iso8859-11", "iso885911"]),
    ("iso-8859-13", "iso8859_13", ["baltic", "iso-ir-179", "iso8859-13", "iso885913", "l7", "latin7"]),
    ("iso-8859-14", "iso8859_14",
     ["iso-celtic", "iso-ir-199", "iso8859-14", "iso885914", "iso_8859-14", "iso_8859-14:1998", "l8",
      "latin8"]),
    ("iso-8859-15", "iso8859_15",
     ["iso-ir-203", "iso8859-15", "iso885915", "iso_8859-15", "iso_8859-15:1998", "latin-9", "latin9"]),
    ("iso-8859-16", "iso8859_16",
     ["iso-ir-226", "iso8859-16", "iso885916", "iso_8859-16", "iso_8859-16:2001", "l10", "latin10"]),
    ("cp1252", "cp1252", ["ms-ansi", "windows-1252"]),
    ("cp437", "cp437", ["437", "cspc8codepage437", "ibm437", "osf100201b5"]),
    ("koi8-r", "koi8_r", ["cskoi8r", "koi8r"]),
    ("koi8-u", "koi8_u", ["koi8u"]),
    ("cp850", "cp850", ["850", "cspc850multilingual", "ibm850", "osf10020352"]),
    ("cp866", "cp866", ["866", "csibm866", "ibm866"]),
    ("cp1251", "cp1251", ["ms-cyrl", "windows-1251"]),
    ("cp1250", "cp1250", ["ms-ee", "windows-1250"]),
    ("mac-roman", "mac_roman", []),
]

# The code pages of DOS among them.
DOS_CODE_PAGES = {"cp437", "cp850", "cp866"}

ASCII_END = 0x80
C1_END = 0xA0
PLANE_END = 0x10000
SURROGATES = range(0xD800, 0xE000)
REPLACEMENT = 0xFFFD
ROW = 8


def refuse(name, byte, why):
    sys.exit(f"make_encoding_tables.py: {name}: byte 0x{byte:02X} {why}: no table is made")


def code_point(name, codec, byte):
    """The code point of one byte, or None when the codec leaves it undefined."""
    try:
        text = bytes([byte]).decode(codec)
    except UnicodeDecodeError:
        return None
    if len(text) != 1:
        refuse(name, byte, f"reads as {len(text)} characters")
    return ord(text)


def high_bytes(name, codec):
    for byte in range(ASCII_END):
        if code_point(name, codec, byte) != byte:
            refuse(name, byte, "is not ASCII")
    table = []
    for byte in range(ASCII_END, 256):
        point = code_point(name, codec, byte)
        if point is None:
            table.append(REPLACEMENT)
            continue
        if point < ASCII_END:
            refuse(name, byte, f"reads as ASCII U+{point:04X}")
        if point < C1_END and point != byte:
            refuse(name, byte, f"reads as the C1 control U+{point:04X} of another byte")
        if point >= PLANE_END or point in SURROGATES or point == REPLACEMENT:
            refuse(name, byte, f"reads as U+{point:04X}, which the table cannot hold")
        table.append(point)
    return table


def array_name(name):
    return name.upper().replace("-", "_") + "_HIGH_BYTES"


def high_bytes_array(name, table):
    rows = [" ".join(f"0x{point:04X}," for point in table[at:at + ROW]) for at in range(0, len(table), ROW)]
    return "\n".join([f"const std::uint16_t {array_name(name)}[HIGH_BYTE_COUNT] = {{",
                      *("    " + row for row in rows), "};"])


def names_of_every_encoding():
    names = []
    for index, (name, _, aliases) in enumerate(ENCODINGS):
        for known_as in [name, *aliases]:
            if known_as != known_as.lower() or any(known_as == seen for seen, _ in names):
                sys.exit(f"make_encoding_tables.py: the name {known_as} is not lower case or given twice")
            names.append((known_as, index))
    return names


def main():
    output_path = sys.argv[1]
    arrays = [high_bytes_array(name, high_bytes(name, codec)) for name, codec, _ in ENCODINGS if codec]
    encodings = [f'    {{"{name}", {array_name(name) if codec else "nullptr"}, {str(name in DOS_CODE_PAGES).lower()}}},'
                 for name, codec, _ in ENCODINGS]
    names = [f'    {{"{known_as}", {index}}},' for known_as, index in names_of_every_encoding()]
    version = ".".join(str(part) for part in sys.version_info[:3])
    text = "\n".join([
        f"// Made by make_encoding_tables.py from the codecs of Python {version}; a build",
        "// makes it again.",
        '#include "text_encoding.h"',
        "",
        "namespace {",
        "",
        "\n\n".join(arrays),
        "",
        "}  // namespace",
        "",
        "const TextEncoding TEXT_ENCODINGS[] = {",
        *encodings,
        "};",
        "const std::size_t TEXT_ENCODING_COUNT = sizeof TEXT_ENCODINGS / sizeof TEXT_ENCODINGS[0];",
        "",
        "const EncodingName ENCODING_NAMES[] = {",
        *names,
        "};",
        "const std::size_t ENCODING_NAME_COUNT = sizeof ENCODING_NAMES / sizeof ENCODING_NAMES[0];",
        "",
        f'const char ENCODING_LIST[] = "{", ".join(name for name, _, _ in ENCODINGS)}";',
        "",
    ])
    with open(output_path, "w", encoding="utf-8") as output:
        output.write(text)


main()
