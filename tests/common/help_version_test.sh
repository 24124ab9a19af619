#!/usr/bin/env bash
# Every companion tool answers --help and --version on standard output,
# without reading standard input, and ends with status 0; into a full disk
# it says so and ends with status 2. Its --help fits a terminal of 80 columns:
# no line holds more than 79 characters. An option it does not know ends it
# with status 2 and a message that names the option. Each option its --help
# lists stands in its manual page, with the value it takes.
#   help_version_test.sh PROGRAMS VERSION MANUAL_PAGES
set -uo pipefail
programs=$(cd "$1" && pwd) version=$2 pages=$(cd "$3" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 2
failed=0
fail() { printf 'FAIL %s\n' "$*" >&2; failed=1; }

# A file as standard input, which a tool that read it would show: sed, given
# the same open file after the tool, reads in /proc how far it was read.
printf 'standard input, which no tool may read here\n' >input

for tool in quimbo-check quimbo-colour quimbo-import; do
  for option in --help --version; do
    {
      "$programs/$tool" "$option" >out 2>err
      status=$?
      offset=$(sed -n 's/^pos:\t*//p' /proc/self/fdinfo/0)
    } <input
    [ "$status" = 0 ] || fail "$tool $option: status $status"
    [ ! -s err ] || fail "$tool $option wrote to standard error: $(cat err)"
    [ "$offset" = 0 ] || fail "$tool $option read standard input"
    if [ "$option" = --help ]; then
      usage="Usage: $tool "
      [ "$(head -c ${#usage} out)" = "$usage" ] || fail "$tool --help: the output does not begin with \"$usage\""
      wide=$(LC_ALL=C awk 'length($0) > 79 { printf "\n  %d: %s", FNR, $0 }' out)
      [ -z "$wide" ] || fail "$tool --help: lines wider than 79 columns:$wide"
      # The page on one line a paragraph, unhyphenated, as plain text.
      page=$(groff -man -Tascii -P-cbu -rLL=500n -rHY=0 "$pages/$tool.1" 2>/dev/null)
      while read -r name value; do
        grep -qE -e "$name${value:+[= ]$value}\b" <<<"$page" || fail "$tool --help: $name $value is not in $tool.1"
      done < <(sed -n 's/^  \(--[a-z0-9-]*\)\(=\([A-Z]*\)\)\{0,1\} .*/\1 \3/p' out)
    else
      printf '%s %s\n' "$tool" "$version" | cmp -s - out || fail "$tool --version: $(cat out), not $tool $version"
    fi

    "$programs/$tool" "$option" <input >/dev/full 2>err
    status=$?
    [ "$status" = 2 ] || fail "$tool $option >/dev/full: status $status"
    printf '%s: standard output: No space left on device\n' "$tool" | cmp -s - err ||
      fail "$tool $option >/dev/full: $(cat err)"
  done

  "$programs/$tool" --no-such-option <input >out 2>err
  status=$?
  [ "$status" = 2 ] || fail "$tool --no-such-option: status $status"
  [ ! -s out ] || fail "$tool --no-such-option wrote to standard output"
  grep -q "^$tool: --no-such-option: " err || fail "$tool --no-such-option: $(cat err)"
done
exit "$failed"
