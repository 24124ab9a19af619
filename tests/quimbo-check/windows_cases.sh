# The runs of quimbo-check.exe under wine, against the Linux program: each case is a
# function run_CASE, which ../common/windows_run.sh runs with its helpers.
# shellcheck shell=bash disable=SC2317  # the cases are run by name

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

# A collection kept on DOS, judged by DOS's screen: the same findings.
run_check_dos_collection() {
  printf '*#*\nF\201r\007 \033[2J \202\n*#*\n' >dos.txt
  compare_runs "$DRAWS_0" quimbo-check --encoding=cp437 dos.txt
  expect_status $? 1
  grep -q 'dos.txt:2: bell: DOS rings it' windows.out || fail "no finding of DOS's bell: $(cat windows.out)"
}
