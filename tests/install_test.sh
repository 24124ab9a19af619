#!/usr/bin/env bash
# An install into a temporary prefix holds every program with its manual page,
# compressed, the shipped collection, the licence as the copyright and the
# changelog, and the installed quimbo shows a quote from the installed
# collection.
#   install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 source=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "$*" >&2; exit 1; }
cmake --install "$build" --prefix "$prefix" >/dev/null
for page in "$source"/man/*.[0-9]; do
  name=$(basename "$page")
  installed=$prefix/share/man/man${name##*.}/$name.gz
  [ -f "$installed" ] || fail "missing after install: ${installed#"$prefix"/}"
  gzip -dc "$installed" | cmp -s - "$page" || fail "${installed#"$prefix"/} is not $name compressed"
  [ -x "$prefix/bin/${name%.*}" ] || fail "missing after install: bin/${name%.*}"
done
for file in share/doc/quimbo/copyright share/doc/quimbo/changelog.gz; do
  [ -f "$prefix/$file" ] || fail "missing after install: $file"
done
cmp -s "$source/LICENSE" "$prefix/share/doc/quimbo/copyright" || fail "share/doc/quimbo/copyright is not the licence"
# The newest entry of the changelog is the version the programs give.
version=$("$prefix/bin/quimbo-check" --version)
gzip -dc "$prefix/share/doc/quimbo/changelog.gz" | head -n 1 | grep -qF "quimbo (${version##* }) " ||
  fail "the changelog's newest entry is not version ${version##* }"
cmp "$source/data/QUIMBO.TXT" "$prefix/share/quimbo/QUIMBO.TXT"
cd "$prefix/share/quimbo"
# A quote line begins with colour code 2: the byte 0x03 and the digit 2.
"$prefix/bin/quimbo" >"$prefix/run.out"
grep -aq $'^\x032' "$prefix/run.out" || fail "the installed quimbo showed no quote line"
"$prefix/bin/quimbo-check" >/dev/null
# Through the installed filter, as plain text: the title begins its line, and no code is left.
"$prefix/bin/quimbo-colour" --colour=never "$prefix/run.out" >"$prefix/plain.out"
{ grep -aq '^Quimbo Quotes - ' "$prefix/plain.out" && ! grep -aq $'\x03' "$prefix/plain.out"; } ||
  fail "the installed quimbo-colour did not remove the codes"
