#!/usr/bin/env bash
# One run of the Windows programs under wine, against the Linux programs: the
# same bytes, with every LF that a program writes in text mode as CR LF, and
# the same status. Only output to a file or a pipe is compared: wine rewrites
# what goes to a terminal.
#   windows_run_test.sh CASE WINDOWS_PROGRAMS LINUX_PROGRAMS FAKETIME_LIBRARY SHIPPED
#   windows_run_test.sh --list   the names of the cases, one a line: each is
#                                the function run_CASE below
# shellcheck disable=SC2317  # the cases are run by name, as run_$case_name
set -uo pipefail

# shellcheck source=draw_seconds.env
. "$(dirname "$0")/draw_seconds.env"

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

with_crlf() { sed -z 's/\n/\r\n/g' "$1"; }

# The bytes of a quimbo run on the numbered collection, with LF line ends.
expected_numbered() {
  printf '\n\0031Quimbo Quotes - Quotations copyright the quimbo authors - \0033Program written by the quimbo authors.\n\n'
  printf '\0032Quote %s\n\0030\n\n' "$1"
}

numbered_collection() {
  printf 'A preamble line\r\n'
  for k in $(seq 0 187); do printf '*#*\r\nQuote %s\r\n' "$k"; done
  printf '*#*\r\n\032'
}

# A collection with one of each trap that quimbo-check reports.
trap_collection() {
  printf 'preamble\r\n*#*\r\n%080d\r\n *#* not a delimiter\r\n*#\r\nab\0cd\r\na\rb\r\n*#*\r\n*#*\r\nlast\032after\r\n' 0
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

run_numbered_draws() {
  numbered_collection >QUIMBO.TXT
  for pair in "$DRAWS_0 0" "$DRAWS_114 114" "$DRAWS_187 187"; do
    set -- $pair
    compare_runs "$1" quimbo
    expect_status $? 0
    expected_numbered "$2" >expected
    with_crlf expected | cmp -s - windows.out || fail "second $1 does not show quote $2 with CR LF"
  done
}

run_shipped_collection_draws() {
  cp "$shipped" QUIMBO.TXT
  for second in $(seq "$DRAWS_114" 4099 $((DRAWS_114 + 65584))) "$DRAWS_187"; do
    compare_runs "$second" quimbo
    expect_status $? 0
  done
  grep -aq $'\x030\r\n\r\n$' windows.out || fail "the last run shows no closed quote"
}

run_missing_collection() {
  compare_runs "$DRAWS_0" quimbo
  expect_status $? 1
}

run_directory_collection() {
  mkdir QUIMBO.TXT
  compare_runs "$DRAWS_0" quimbo
  expect_status $? 1
}

run_full_output() {
  numbered_collection >QUIMBO.TXT
  at "$DRAWS_0" wine "$quimbo_exe" >/dev/full 2>windows.err </dev/null
  expect_status $? 2
}

run_closed_output() {
  numbered_collection >QUIMBO.TXT
  # Without libfaketime, which would take the free descriptor 1 for itself.
  wine "$quimbo_exe" >&- 2>windows.err </dev/null
  expect_status $? 2
}

run_arguments_ignored() {
  numbered_collection >QUIMBO.TXT
  compare_runs "$DRAWS_114" quimbo --help -x QUIMBO.TXT %s
  expect_status $? 0
  expected_numbered 114 >expected
  with_crlf expected | cmp -s - windows.out || fail "the arguments changed the output"
}

run_pipe_output_is_file_output() {
  numbered_collection >QUIMBO.TXT
  at "$DRAWS_114" wine "$quimbo_exe" >file.out </dev/null
  at "$DRAWS_114" wine "$quimbo_exe" </dev/null | cat >pipe.out
  expect_status "${PIPESTATUS[0]}" 0
  cmp -s file.out pipe.out || fail "a pipe gets other bytes than a file"
}

run_check_shipped_collection() {
  cp "$shipped" QUIMBO.TXT
  compare_runs "$DRAWS_0" quimbo-check QUIMBO.TXT
  expect_status $? 0
}

run_check_directory() {
  mkdir folder
  compare_runs "$DRAWS_0" quimbo-check folder
  expect_status $? 2
  with_crlf linux.err | cmp -s - windows.err || fail "the message differs from Linux's: $(cat windows.err)"
}

# The preview is the run of quimbo.exe itself, in text mode: the same bytes
# as quimbo.exe writes at a second that draws the quote.
run_check_shows_a_quote() {
  numbered_collection >QUIMBO.TXT
  compare_runs "$DRAWS_114" quimbo-check --show 114
  expect_status $? 0
  mv windows.out shown
  compare_runs "$DRAWS_114" quimbo
  cmp -s shown windows.out || fail "quimbo-check.exe --show 114 differs from what quimbo.exe shows"
}

run_check_traps() {
  trap_collection >traps.txt
  compare_runs "$DRAWS_0" quimbo-check traps.txt
  expect_status $? 1
  [ "$(grep -c 'traps.txt:' windows.out)" -ge 8 ] || fail "the trap fixture gave fewer findings than it holds"
}

run_colour_shown() {
  cp "$shipped" QUIMBO.TXT
  compare_colour_runs --colour=always
  grep -aq $'\e\\[32m' windows.out || fail "no quote line in green"
}

run_colour_removed() {
  cp "$shipped" QUIMBO.TXT
  compare_colour_runs
  ! grep -aq $'[\x03\e]' windows.out || fail "a code or an escape is left"
}

run_colour_of_files() {
  # Bytes that a text mode would change pass unchanged: lone CRs, CR LF, 0x1A.
  printf '\0032a\r\nb\rc\032d\003' >codes.txt
  printf '\0034e\r\nf\032g' >more.txt
  at "$DRAWS_0" "$linux/quimbo-colour" --colour=always codes.txt - <more.txt >linux.out
  at "$DRAWS_0" wine "$windows/quimbo-colour.exe" --colour=always codes.txt - <more.txt >windows.out
  expect_status $? 0
  cmp -s linux.out windows.out || fail "quimbo-colour.exe passes other bytes than on Linux"
}

# The mode that console_mode.exe wrote to a file, in text mode.
mode_in() { tr -d '\r\n' <"$1" 2>/dev/null; }

# wine gives a program started on a terminal a console, here cmd, which its
# programs share: quimbo-colour turns on the sequences there and gives the
# console back the mode it found, when it ends well and when a file fails.
run_colour_leaves_the_console_mode() {
  local virtual_terminal_processing=4 before
  cp "$windows/quimbo-colour.exe" "$windows/console_mode.exe" .
  printf '\0032a quote\r\n' >quote.txt
  local colours='quimbo-colour.exe --colour=always quote.txt <nul'
  local colours_and_failure='quimbo-colour.exe --colour=always missing.txt quote.txt <nul'
  local commands="console_mode.exe >before.txt & $colours & console_mode.exe >shown.txt"
  commands+=" & $colours_and_failure & console_mode.exe >failed.txt"
  timeout 120 script -qec "wine cmd /c \"$commands\"" /dev/null </dev/null >/dev/null
  before=$(mode_in before.txt)
  [ -n "$before" ] || { fail "no console mode was read"; return; }
  ((before & virtual_terminal_processing)) && fail "the sequences were on before: mode $before"
  [ "$(mode_in shown.txt)" = "$before" ] || fail "mode $(mode_in shown.txt) after the colours, $before before"
  [ "$(mode_in failed.txt)" = "$before" ] || fail "mode $(mode_in failed.txt) after a failed file, $before before"
}

run_import_formats() {
  quote_file >quotes.txt
  for format in fortune paragraphs; do
    compare_imports /dev/null --from=$format quotes.txt
    expect_status $? 0
  done
  compare_imports quotes.txt -
  grep -q 'control byte dropped' windows.err || fail "no warning of the bell"
  cp "$shipped" QUIMBO.TXT
  compare_imports /dev/null --from=collection QUIMBO.TXT
  expect_status $? 0
}

run_import_output_replaces() {
  # --output over an existing file, which Windows renames over only when told.
  numbered_quote_file 300 >quotes.txt
  "$linux/quimbo-import" --pick 188 --seed 7 quotes.txt >linux.txt 2>/dev/null
  cp "$shipped" QUIMBO.TXT
  wine "$windows/quimbo-import.exe" --pick 188 --seed 7 --output QUIMBO.TXT quotes.txt 2>windows.err
  expect_status $? 0
  cmp -s linux.txt QUIMBO.TXT || fail "the collection written by --output differs from Linux's"
  no_temporary_left
  compare_runs "$DRAWS_187" quimbo
  expect_status $? 0
}

run_import_output_kept_on_failure() {
  numbered_quote_file 3 >quotes.txt
  mkdir folder
  cp "$shipped" QUIMBO.TXT
  for bad in missing.txt folder/missing.txt; do
    compare_imports /dev/null --output QUIMBO.TXT quotes.txt "$bad"
    expect_status $? 2
    cmp -s "$shipped" QUIMBO.TXT || fail "a failed import after $bad changed the collection"
    no_temporary_left
  done
}

run_import_directory() {
  # A directory as Debian lays it out: a quote file, its index, a link X.u8
  # to it (the same file, read once), a rotated file and its index, and a
  # directory in it, not entered.
  mkdir fortunes fortunes/sub
  numbered_quote_file 3 >fortunes/q
  printf '\0\0\0\2\0\0\0\1\0\0\0\6\0\0\0\6\0\0\0\4%%\0\0\0\0\0\0\0\0\0\0\10' >fortunes/r.dat
  printf 'Uryyb\n%%\n' >fortunes/r
  printf '\0\0\0\2\0\0\0\3\0\0\0\17\0\0\0\17\0\0\0\0%%\0\0\0' >fortunes/q.dat
  printf '\0\0\0\0\0\0\0\21\0\0\0\42\0\0\0\63' >>fortunes/q.dat
  ln -s q fortunes/q.u8
  numbered_quote_file 1 >fortunes/sub/s
  compare_imports /dev/null fortunes
  expect_status $? 0
  grep -q 'fortunes/q.u8: skipped: the same file' windows.err || fail "q.u8 was read again: $(cat windows.err)"
}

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
