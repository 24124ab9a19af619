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
# The directories of the game and its collection as the build was configured:
# a build by hand's, or the Debian package's, which installs no documents.
cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
games=$(cached QUIMBO_INSTALL_GAMESDIR) data=$(cached QUIMBO_INSTALL_DATADIR)
cmake --install "$build" --prefix "$prefix" >/dev/null
for page in "$source"/man/*.[0-9]; do
  name=$(basename "$page")
  installed=$prefix/share/man/man${name##*.}/$name.gz
  [ -f "$installed" ] || fail "missing after install: ${installed#"$prefix"/}"
  gzip -dc "$installed" | cmp -s - "$page" || fail "${installed#"$prefix"/} is not $name compressed"
  program=bin/${name%.*}
  [ "${name%.*}" != quimbo ] || program=$games/quimbo
  [ -x "$prefix/$program" ] || fail "missing after install: $program"
done
if [ "$(cached QUIMBO_INSTALL_DOCS)" = ON ]; then
  for file in share/doc/quimbo/copyright share/doc/quimbo/changelog.gz; do
    [ -f "$prefix/$file" ] || fail "missing after install: $file"
  done
  cmp -s "$source/LICENSE" "$prefix/share/doc/quimbo/copyright" || fail "share/doc/quimbo/copyright is not the licence"
  gzip -dc "$prefix/share/doc/quimbo/changelog.gz" | cmp -s - "$source/debian/changelog" ||
    fail "share/doc/quimbo/changelog.gz is not debian/changelog compressed"
fi
# The version the programs give, the project's, is the newest of CHANGELOG.md
# and of debian/changelog, the package's.
version=$("$prefix/bin/quimbo-check" --version)
version=${version##* }
[ "$(sed -n '/^## /{s/^## \([^ ]*\) .*/\1/p;q}' "$source/CHANGELOG.md")" = "$version" ] ||
  fail "the newest version of CHANGELOG.md is not $version"
[ "$(sed -n '1s/^quimbo (\([^)]*\)) .*/\1/p' "$source/debian/changelog")" = "$version" ] ||
  fail "the newest version of debian/changelog is not $version"
cmp "$source/data/QUIMBO.TXT" "$prefix/$data/QUIMBO.TXT"
cd "$prefix/$data"
# A quote line begins with colour code 2: the byte 0x03 and the digit 2.
"$prefix/$games/quimbo" >"$prefix/run.out"
grep -aq $'^\x032' "$prefix/run.out" || fail "the installed quimbo showed no quote line"
"$prefix/bin/quimbo-check" >/dev/null
# Through the installed filter, as plain text: the title begins its line, and no code is left.
"$prefix/bin/quimbo-colour" --colour=never "$prefix/run.out" >"$prefix/plain.out"
{ grep -aq '^Quimbo Quotes - ' "$prefix/plain.out" && ! grep -aq $'\x03' "$prefix/plain.out"; } ||
  fail "the installed quimbo-colour did not remove the codes"
# The login line's example, which login_line_test.sh tries on a terminal.
[ -f "$prefix/share/doc/quimbo/examples/quimbo-login.sh" ] ||
  fail "missing after install: share/doc/quimbo/examples/quimbo-login.sh"
# Every program loads the C library alone (a sanitized build loads the
# sanitizers' runtimes beside it, and is not judged here).
if [ "$(cached QUIMBO_SANITIZE)" != ON ]; then
  for program in "$prefix/$games/quimbo" "$prefix"/bin/quimbo-*; do
    needed=$(objdump -p "$program" | awk '$1 == "NEEDED" { print $2 }')
    [ "$needed" = libc.so.6 ] || fail "$(basename "$program") loads more than the C library: $needed"
  done
fi
