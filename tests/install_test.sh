#!/usr/bin/env bash
# An install into a temporary prefix holds every program, every manual page and
# the shipped collection, and the installed quimbo shows a quote from it.
set -euo pipefail
build=$1 shipped=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/quimbo bin/quimbo-check bin/quimbo-colour share/man/man6/quimbo.6 \
            share/man/man1/quimbo-check.1 share/man/man1/quimbo-colour.1 \
            share/quimbo/QUIMBO.TXT; do
  [ -f "$prefix/$file" ] || { echo "missing after install: $file" >&2; exit 1; }
done
[ -x "$prefix/bin/quimbo" ] && [ -x "$prefix/bin/quimbo-check" ] && [ -x "$prefix/bin/quimbo-colour" ]
cmp "$shipped" "$prefix/share/quimbo/QUIMBO.TXT"
cd "$prefix/share/quimbo"
# A quote line begins with colour code 2: the byte 0x03 and the digit 2.
"$prefix/bin/quimbo" >"$prefix/run.out"
grep -aq $'^\x032' "$prefix/run.out" || { echo "the installed quimbo showed no quote line" >&2; exit 1; }
"$prefix/bin/quimbo-check" >/dev/null
# Through the installed filter, as plain text: the title begins its line, and no code is left.
"$prefix/bin/quimbo-colour" --colour=never "$prefix/run.out" >"$prefix/plain.out"
{ grep -aq '^Quimbo Quotes - ' "$prefix/plain.out" && ! grep -aq $'\x03' "$prefix/plain.out"; } ||
  { echo "the installed quimbo-colour did not remove the codes" >&2; exit 1; }
