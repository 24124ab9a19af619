#!/usr/bin/env bash
# The FreeDOS package as FreeDOS's package tools read it (those tools are not
# in Debian): the files of APPINFO, BIN and DOC alone, each named in 8.3
# capitals; a record, APPINFO/QUIMBO.LSM, between Begin3 and End, whose
# fields name this version; every text in CR LF; the shipped collection.
#   freedos_package_test.sh ZIP VERSION SHIPPED
set -uo pipefail
zip=$(realpath "$1") version=$2 shipped=$3
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && cmake -E tar xf "$zip") || { fail "cannot unpack $zip"; exit 1; }

listing=$(cd "$work" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
expected=$'APPINFO/QUIMBO.LSM\nBIN/QUIMBO.COM\nDOC/QUIMBO/LICENSE.TXT\nDOC/QUIMBO/QUIMBO.TXT\nDOC/QUIMBO/README.TXT'
[ "$listing" = "$expected" ] || fail "the package holds ${listing//$'\n'/ }, not ${expected//$'\n'/ }"
cmp -s "$shipped" "$work/DOC/QUIMBO/QUIMBO.TXT" || fail "DOC/QUIMBO/QUIMBO.TXT is not the shipped collection"
# A .COM program shares its one segment with its data and stack; quimbo(6)
# says it takes less than 8 KiB of it.
size=$(stat -c %s "$work/BIN/QUIMBO.COM" 2>/dev/null || echo 0)
((size > 0 && size < 8192)) || fail "BIN/QUIMBO.COM has $size bytes"
for text in APPINFO/QUIMBO.LSM DOC/QUIMBO/README.TXT DOC/QUIMBO/LICENSE.TXT; do
  if [ ! -s "$work/$text" ] || [ "$(grep -c $'\r$' "$work/$text")" != "$(wc -l <"$work/$text")" ]; then
    fail "$text is empty or has a line without CR LF"
  fi
done

record=$(tr -d '\r' <"$work/APPINFO/QUIMBO.LSM")
if [ "$(head -n 1 <<<"$record")" != Begin3 ] || [ "$(tail -n 1 <<<"$record")" != End ]; then
  fail "QUIMBO.LSM does not run from Begin3 to End"
fi
grep -vxE 'Begin3|End|[A-Z][a-z-]+: +[^ ].*' <<<"$record" | grep -q . && fail "QUIMBO.LSM has a line that is no field"
field() { sed -n "s/^$1: *//p" <<<"$record"; }
[ "$(field Title)" = quimbo ] || fail "Title: $(field Title)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), not $version"
[[ $(field Entered-date) =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}$ ]] || fail "Entered-date: $(field Entered-date)"
[ "$(field Copying-policy)" = MIT ] || fail "Copying-policy: $(field Copying-policy)"
for name in Description Author Maintained-by Primary-site Platforms Keywords; do
  [ "$(field "$name" | wc -l)" = 1 ] || fail "QUIMBO.LSM has no one $name field"
done
exit "$failed"
