# The runs of quimbo-import.exe under wine, against the Linux program: each case is a
# function run_CASE, which ../common/windows_run.sh runs with its helpers.
# shellcheck shell=bash disable=SC2317  # the cases are run by name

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

run_import_for_dos() {
  # Written for a DOS screen and in KOI8-R: the letters each encoding has as
  # its bytes, the others as the nearest, a quote of '?' left out, warned.
  printf '\033[31mGr\303\274\303\237e\033[m aus K\303\266ln \342\200\223 \320\226 \344\270\255\n%%\n' >quotes.txt
  printf '\344\270\255\344\270\255 a\n%%\n' >>quotes.txt
  for encoding in --for-dos --output-encoding=koi8-r; do
    compare_imports /dev/null "$encoding" quotes.txt
    expect_status $? 0
  done
  grep -q "1 quote left out" windows.err || fail "no warning of the quote left out: $(cat windows.err)"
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
