# What the runs of the Windows and the DOS programs share: the collections
# they run on, each written to standard output, and the line ends of text
# mode.
# shellcheck shell=bash

# A file's bytes with every LF as CR LF, as a program in text mode writes
# them on DOS and Windows.
with_crlf() { sed -z 's/\n/\r\n/g' "$1"; }

# 188 quotes, each naming its number ("Quote 17"), each closed, in CR LF
# lines, after a preamble and before a final 0x1A.
numbered_collection() {
  printf 'A preamble line\r\n'
  for k in $(seq 0 187); do printf '*#*\r\nQuote %s\r\n' "$k"; done
  printf '*#*\r\n\032'
}

# A collection with one of each trap that quimbo-check reports.
trap_collection() {
  printf 'preamble\r\n*#*\r\n%080d\r\n *#* not a delimiter\r\n*#\r\nab\0cd\r\na\rb\r\n*#*\r\n*#*\r\nlast\032after\r\n' 0
}
