# The runs of quimbo.exe under wine, against the Linux program: each case is a
# function run_CASE, which ../common/windows_run.sh runs with its helpers.
# shellcheck shell=bash disable=SC2317  # the cases are run by name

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
