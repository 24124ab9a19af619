#!/usr/bin/env bash
# One run of the Windows programs under wine, against the Linux programs: the
# same bytes, with every LF that a program writes in text mode as CR LF, and
# the same status. Only output to a file or a pipe is compared: wine rewrites
# what goes to a terminal.
#   windows_run.sh CASE WINDOWS_PROGRAMS LINUX_PROGRAMS FAKETIME_LIBRARY SHIPPED
#   windows_run.sh --list   the names of the cases, one a line: each is a
#                           function run_CASE of a program's windows_cases.sh,
#                           beside that program's other tests
# shellcheck disable=SC2317  # the cases are run by name, as run_$case_name
set -uo pipefail

# shellcheck source=draw_seconds.env
. "$(dirname "$0")/draw_seconds.env"
# shellcheck source=run_helpers.sh
. "$(dirname "$0")/run_helpers.sh"
for cases in "$(dirname "$0")"/../*/windows_cases.sh; do
  # shellcheck source=/dev/null
  . "$cases"
done

failed=0
fail() { printf 'FAIL %s: %s\n' "$case_name" "$*" >&2; failed=1; }

# Runs a command at the given second, under libfaketime. Wine's server is
# already running, with the true clock: only the program's own calls are faked.
at() {
  local second=$1
  shift
  TZ=UTC FAKETIME_FMT=%s FAKETIME=$second NO_FAKE_STAT=1 FAKETIME_DONT_FAKE_MONOTONIC=1 \
    LD_PRELOAD=$faketime "$@"
}

# The bytes of a quimbo run on the numbered collection, with LF line ends.
expected_numbered() {
  printf '\n\0031Quimbo Quotes - Copyright the quimbo authors - \0033Made by the quimbo authors.\n\n'
  printf '\0032Quote %s\n\0030\n\n' "$1"
}

# Runs "PROGRAM ARGUMENTS..." both ways at the given second, in the current
# directory, and compares what they wrote to standard output and their status.
compare_runs() {
  local second=$1 program=$2
  shift 2
  at "$second" "$linux/$program" "$@" >linux.out 2>linux.err </dev/null
  local linux_status=$?
  at "$second" wine "$windows/$program.exe" "$@" >windows.out 2>windows.err </dev/null
  local windows_status=$?
  [ "$linux_status" = "$windows_status" ] || fail "$program $*: status $windows_status, on Linux $linux_status"
  with_crlf linux.out >linux.crlf
  cmp -s linux.crlf windows.out || fail "$program $* at $second: output differs from Linux's with CR LF"
  [ ! -s windows.err ] || [ "$program" = quimbo-check ] || fail "$program wrote to standard error"
  return "$windows_status"
}

# quimbo behind quimbo-colour, both ways: the filter passes the line ends as
# they come, so only quimbo's own become CR LF.
compare_colour_runs() {
  at "$DRAWS_187" "$linux/quimbo" </dev/null | "$linux/quimbo-colour" "$@" >linux.out 2>linux.err
  at "$DRAWS_187" wine "$quimbo_exe" </dev/null | wine "$windows/quimbo-colour.exe" "$@" >windows.out 2>windows.err
  expect_status "${PIPESTATUS[1]}" 0
  with_crlf linux.out | cmp -s - windows.out || fail "quimbo | quimbo-colour $*: output differs from Linux's"
  [ ! -s windows.err ] || fail "quimbo-colour wrote to standard error: $(cat windows.err)"
}

expect_status() { [ "$1" = "$2" ] || fail "status $1, expected $2"; }

# A quote file with what the import makes over: tabs, an overstrike, a stray
# control byte, a line to wrap, and CR LF line ends beside LF ones.
quote_file() {
  printf 'one\tquote\r\n%%\r\n_\bb_\bo_\bl_\bd and a bell\a\n\n'
  for k in $(seq 1 24); do printf 'word%s ' "$k"; done
  printf '\n%%\n\tlast\n'
}

# A quote file of count quotes, one line each.
numbered_quote_file() {
  for k in $(seq 1 "$1"); do printf 'Quote number %s\n%%\n' "$k"; done
}

# Runs "quimbo-import ARGUMENTS..." both ways, each reading INPUT as its
# standard input: the same collection and the same status; standard error is
# in text mode, so its lines end in CR LF.
#   compare_imports INPUT ARGUMENTS...
compare_imports() {
  local input=$1
  shift
  "$linux/quimbo-import" "$@" <"$input" >linux.out 2>linux.err
  local linux_status=$?
  wine "$windows/quimbo-import.exe" "$@" <"$input" >windows.out 2>windows.err
  local windows_status=$?
  [ "$linux_status" = "$windows_status" ] || fail "quimbo-import $*: status $windows_status, on Linux $linux_status"
  cmp -s linux.out windows.out || fail "quimbo-import $*: the collection differs from Linux's"
  with_crlf linux.err | cmp -s - windows.err || fail "quimbo-import $*: standard error differs: $(cat windows.err)"
  return "$windows_status"
}

no_temporary_left() { ! compgen -G '.quimbo-*' >/dev/null || fail "a temporary file is left: $(echo .quimbo-*)"; }

# CMake registers one test for each name listed here.
if [ "${1:-}" = --list ]; then
  declare -F | sed -n 's/^declare -f run_//p'
  exit 0
fi

case_name=$1 windows=$2 linux=$3 faketime=$4 shipped=$5
quimbo_exe=$windows/quimbo.exe
declare -F "run_$case_name" >/dev/null || { fail "no such case"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 2
"run_$case_name"
exit "$failed"
