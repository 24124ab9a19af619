# The runs of quimbo-colour.exe under wine, against the Linux program: each case is a
# function run_CASE, which ../common/windows_run.sh runs with its helpers.
# shellcheck shell=bash disable=SC2317  # the cases are run by name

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

# A collection kept on DOS, shown in UTF-8: the same bytes as on Linux.
run_colour_of_a_dos_collection() {
  sed 's/-- Quimbo/-- Qu\x82mbo \x01/' "$shipped" >QUIMBO.TXT
  compare_colour_runs --colour=always --encoding=cp437
  grep -aqe $'-- Qu\xc3\xa9mbo \\^A' windows.out || fail "the signature is not shown in UTF-8"
}
