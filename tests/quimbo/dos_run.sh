#!/usr/bin/env bash
# The DOS suite: QUIMBO.COM run in DOSBox against the Linux quimbo. Each run
# must write the bytes that the Linux program writes in the second that DOS's
# clock read, with every LF as CR LF, and end with the same status.
#   dos_run.sh SITTING DOS_PROGRAMS LINUX_PROGRAMS FAKETIME_LIBRARY SHIPPED FREEDOS_ZIP
#   dos_run.sh --list   the names of the sittings, one a line
# A sitting is one boot of DOSBox, headless, whose batch runs QUIMBO.COM many
# times, each in a directory of its own. DOSBox's clock starts from the
# host's, which libfaketime sets (a start that then runs on), and nothing in
# DOSBox can set it, so CLOCK.COM, the suite's own program, reads it right
# before and after each run, and a run is judged by the seconds it saw.
#
# Every plain sitting runs QUIMBO.COM on every collection: a function
# collection_NAME below makes one, QUIMBO.TXT in the current directory (or a
# missing or unreadable one), and may run the programs of the Linux build in
# $linux (quimbo-import among them). To run QUIMBO.COM on another collection,
# add a function.
# shellcheck disable=SC2317  # the sittings and collections are run by name
set -uo pipefail

tests=$(dirname "$0")/..
# shellcheck source=../common/draw_seconds.env
. "$tests/common/draw_seconds.env"
# shellcheck source=../common/run_helpers.sh
. "$tests/common/run_helpers.sh"

# How long one boot of DOSBox may take, on a busy machine, before it is
# ended: a sitting takes a second or two.
BOOT_LIMIT=120
# How far DOS's clock may move during one run, in seconds, before the run is
# taken to have hung.
RUN_LIMIT=10
# The first second of each plain sitting: some 10,000 seconds apart, so that
# each draws other quotes.
PLAIN_SITTINGS=6
PLAIN_STRIDE=10007

failed=0
fail() { printf 'FAIL %s: %s\n' "$sitting" "$*" >&2; failed=1; }

# --- The collections --------------------------------------------------------

collection_numbered() { numbered_collection >QUIMBO.TXT; }
collection_shipped() { cp "$shipped" QUIMBO.TXT; }
collection_traps() { trap_collection >QUIMBO.TXT; }
collection_lf_lines() { numbered_collection | tr -d '\r' >QUIMBO.TXT; }
collection_empty() { : >QUIMBO.TXT; }
collection_missing() { :; }
collection_directory() { mkdir QUIMBO.TXT; }

# A 0x1A inside quote 151: what follows it is never read.
collection_end_mark() {
  { printf '*#*\r\nQuote %s\r\n' $(seq 0 150); printf '*#*\r\nQuo\032te 151\r\n'; printf '*#*\r\nQuote %s\r\n' $(seq 152 187); } >QUIMBO.TXT
}

# NULs inside lines, at their start and before their line end.
collection_nuls() {
  for k in $(seq 0 187); do printf '*#*\r\nQuote\0hidden %s\r\n\0\r\nlast %s\0\r\n' "$k" "$k"; done >QUIMBO.TXT
}

# Lines of 79, 80, 81, 160 and 250 characters in every quote: some 100 KiB,
# so that blocks of the DOS reader end inside lines and line ends.
collection_long_lines() {
  for k in $(seq 0 187); do
    printf '*#*\r\n'
    for length in 79 80 81 160 250; do printf "%0${length}d\r\n" "$k"; done
  done >QUIMBO.TXT
}

# Every byte above 0x7F, in quotes of CR LF lines.
collection_high_bytes() {
  for k in $(seq 0 187); do
    printf '*#*\r\n%s ' "$k"
    printf '%b' "$(printf '\\%03o' $(seq 128 255))" | cut -b $((k % 64 + 1))-$((k % 64 + 64))
    printf '\r\n'
  done >QUIMBO.TXT
}

# 64 KiB of bytes drawn from a fixed seed, no 0x1A among them, with a
# delimiter line after every 300 or so.
collection_random_bytes() {
  python3 -c '
import random, sys
draw = random.Random(31)
out = bytearray()
while len(out) < 65536:
    out += bytes(b for b in draw.randbytes(draw.randrange(1, 600)) if b != 0x1A) + b"\r\n*#*\r\n"
sys.stdout.buffer.write(out)' >QUIMBO.TXT
}

# A first quote of some 75 KiB on the screen, more than the program's whole
# segment: its output buffer must not grow.
collection_long_first_quote() {
  {
    printf '*#*\r\n'
    for k in $(seq 1 1100); do printf 'Line %04d of the longest quote, as long as a line of a screen may be.\r\n' "$k"; done
    printf '*#*\r\nQuote %s\r\n' $(seq 1 187)
    printf '*#*\r\n'
  } >QUIMBO.TXT
}

# Debian's German and Spanish quotes made for a DOS screen: CP437's bytes
# for their letters (ü 0x81, ñ 0xA4), no colour code inside a line, at most
# 77 characters a line. Without fortunes-de and fortunes-es, lines of such
# letters of the suite's own.
collection_for_dos() {
  local debian=/usr/share/games/fortunes sources=(quotes.txt)
  if [ -f "$debian/de/zitate" ] && [ -f "$debian/es/refranes.fortunes" ]; then
    sources=("$debian/de/zitate" "$debian/es/refranes.fortunes")
  else
    echo "fortunes-de or fortunes-es is not installed: the collection for DOS is made of the suite's own lines" >&2
    printf 'Gr\303\274\303\237e aus K\303\266ln \342\200\223 \302\253f\303\274r alle\302\273\342\200\246\n%%\n' >quotes.txt
    printf '\033[31mEspa\303\261a\033[m: \302\277a\303\261o nuevo?\n%%\n' >>quotes.txt
  fi
  "$linux/quimbo-import" --quiet --for-dos --max-lines 20 --pick 188 --seed 1 --fill "${sources[@]}" \
    --output QUIMBO.TXT 2>/dev/null &&
    LC_ALL=C grep -q $'\x81' QUIMBO.TXT && LC_ALL=C grep -q $'\xA4' QUIMBO.TXT && ! LC_ALL=C grep -q $'\x03' QUIMBO.TXT
}

# The last quote unclosed, its last line without a line end.
collection_unclosed() { { printf '*#*\r\nQuote %s\r\n' $(seq 0 187); printf 'no end'; } >QUIMBO.TXT; }

# --- DOSBox -----------------------------------------------------------------

# The DOS drive C: of a sitting, with the programs in C:\BIN.
make_drive() {
  rm -rf "$work/c"
  mkdir -p "$work/c/BIN"
  cp "$dos/QUIMBO.COM" "$dos/CLOCK.COM" "$work/c/BIN/"
  printf '@ECHO OFF\r\nPATH C:\\BIN;Z:\\\r\n' >"$work/c/RUN.BAT"
}

runs=()
# Adds a run to the sitting's batch: QUIMBO.COM in a new directory that the
# collection function makes, and the Linux program there afterwards.
#   add_run COLLECTION [DOS_TZ HOST_TZ [WAIT_UNTIL [ARGUMENTS [OUTPUT]]]]
# DOS_TZ is set in DOS's environment for the run; HOST_TZ is the zone in
# which glibc reads the local time that DOS's clock showed (UTC without one).
# WAIT_UNTIL, HH:MM:SS, holds the run until DOS's clock shows that second.
# ARGUMENTS are the DOS command line's (%% for a per cent sign); OUTPUT is
# where the run's output goes, OUT.TXT in its directory unless named.
add_run() {
  local collection=$1 dos_tz=${2:-} host_tz=${3:-UTC0} wait=${4:-} arguments=${5:-} output=${6:-OUT.TXT}
  local directory
  directory=$(printf 'R%02d' "${#runs[@]}")
  runs+=("$directory|$collection|$host_tz|$arguments|$output")
  mkdir "$work/c/$directory"
  (cd "$work/c/$directory" && "collection_$collection") || fail "cannot make the collection $collection"
  {
    printf 'CD \\%s\r\n' "$directory"
    [ -z "$dos_tz" ] || printf 'SET TZ=%s\r\n' "$dos_tz"
    printf 'CLOCK %s>BEFORE.TXT\r\n' "$wait"
    printf 'QUIMBO %s>%s\r\n' "$arguments" "$output"
    # A redirection is made whether or not its command runs, so each status
    # adds a line, and the lines count the status.
    printf 'IF ERRORLEVEL %s ECHO s>>STATUS.TXT\r\n' 1 2 3
    printf 'CLOCK>AFTER.TXT\r\n'
    [ -z "$dos_tz" ] || printf 'SET TZ=\r\n'
  } >>"$work/c/RUN.BAT"
}

# Boots DOSBox once, its clock started at the given local time of UTC, and
# runs the batch.
boot() {
  printf 'EXIT\r\n' >>"$work/c/RUN.BAT"
  cat >"$work/dosbox.conf" <<EOF
[sdl]
output=surface
[cpu]
cycles=max
[mixer]
nosound=true
[autoexec]
mount c "$work/c"
c:
call RUN.BAT
exit
EOF
  HOME=$work TZ=UTC SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    FAKETIME="@$1" LD_PRELOAD=$faketime timeout -k 5 "$BOOT_LIMIT" dosbox -conf "$work/dosbox.conf" -exit \
    >"$work/dosbox.log" 2>&1 </dev/null
  local status=$?
  [ "$status" = 0 ] || fail "DOSBox ended with status $status: $(tail -n 5 "$work/dosbox.log")"
}

# --- Judging the runs -------------------------------------------------------

# The seconds since 1970 of what CLOCK.COM wrote, read as local time of the
# zone, by glibc, which reads the zone as POSIX text with no zone files.
seconds_of() {
  local text
  text=$(tr -d '\r' <"$1" 2>/dev/null)
  [[ $text =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}\ [0-9]{2}:[0-9]{2}:[0-9]{2}$ ]] || return 1
  TZ=$2 TZDIR=$work/no-zones date -d "$text" +%s
}

# Runs the Linux quimbo at a second, frozen there, in the current directory.
linux_run() {
  local second=$1
  shift
  TZ=UTC FAKETIME_FMT=%s FAKETIME=$second LD_PRELOAD=$faketime "$linux/quimbo" "$@" >linux.out 2>/dev/null </dev/null
}

# The second in which the run matched the Linux program, for aimed runs.
matched=()

# Judges every run of the sitting: its output and status are the Linux
# program's in one of the seconds that DOS's clock read around it.
judge_runs() {
  mkdir -p "$work/no-zones"
  local run directory collection host_tz arguments output
  for run in "${runs[@]}"; do
    IFS='|' read -r directory collection host_tz arguments output <<<"$run"
    judge_run "$work/c/$directory" || true
  done
}

judge_run() {
  cd "$1" || return 1
  local before after status=0 second linux_status words
  matched+=(none)
  read -ra words <<<"${arguments//%%/%}"
  if ! before=$(seconds_of BEFORE.TXT "$host_tz") || ! after=$(seconds_of AFTER.TXT "$host_tz"); then
    fail "$directory ($collection): CLOCK.COM read no time around the run"
    return 1
  fi
  if ((after < before || after - before > RUN_LIMIT)); then
    fail "$directory ($collection): DOS's clock went from $before to $after"
    return 1
  fi
  [ ! -f STATUS.TXT ] || status=$(grep -c s STATUS.TXT)
  [ -f "$output" ] || : >"$output"
  for ((second = before; second <= after; second++)); do
    linux_run "$second" "${words[@]}"
    linux_status=$?
    ((linux_status < 3)) || linux_status=3
    if [ "$linux_status" = "$status" ] && with_crlf linux.out | cmp -s - "$output"; then
      matched[-1]=$second
      return 0
    fi
  done
  fail "$directory ($collection, TZ $host_tz): status $status, output $(wc -c <"$output") bytes: no second" \
    "of $before..$after gives them on Linux (there status $linux_status, $(wc -c <linux.out) bytes)"
  return 1
}

# --- The sittings -----------------------------------------------------------

utc_time() { date -u -d "@$1" '+%Y-%m-%d %H:%M:%S'; }

every_collection() { declare -F | sed -n 's/^declare -f collection_//p'; }

# Every collection, in one boot at the given second.
plain_sitting() {
  make_drive
  local collection
  for collection in $(every_collection); do
    add_run "$collection"
  done
  # Arguments change nothing.
  add_run numbered "" "" "" "-x QUIMBO.TXT --help %%s"
  boot "$(utc_time "$1")"
  judge_runs
}

for i in $(seq 1 "$PLAIN_SITTINGS"); do
  eval "sitting_collections_$i() { plain_sitting $((DRAWS_114 + (i - 1) * PLAIN_STRIDE)); }"
done

# TZ in DOS's environment: each zone's local time of DOS's clock is read as
# glibc reads it; without TZ, or with one that cannot be read, as UTC. A
# value with '<' or '>' cannot be set in a batch line, where they redirect.
ZONES=("|UTC0" "CET-1CEST,M3.5.0,M10.5.0/3|" "EST5EDT|" "NZST-12NZDT,M9.5.0,M4.1.0/3|" "IST-5:30|"
       "NPT-5:45|" "AST4ADT3,J60/1,J300/-1:30|" "NOT A ZONE|UTC0" "EST|UTC0")

# Other variables whose names are TZ's but for a letter, or hold it, come
# first in the environment, with zones of their own that no run may take: a
# letter or a digit after the name, whose byte comes before '='.
DECOYS=("UZ=NZST-12NZDT,M9.5.0,M4.1.0/3" "TZA=IST-5:30" "TZ0=JST-9" "ATZ=EST5EDT")

time_zone_sitting() {
  make_drive
  local zone dos_tz host_tz decoy
  for decoy in "${DECOYS[@]}"; do
    printf 'SET %s\r\n' "$decoy" >>"$work/c/RUN.BAT"
  done
  for zone in "${ZONES[@]}"; do
    IFS='|' read -r dos_tz host_tz <<<"$zone"
    add_run numbered "$dos_tz" "${host_tz:-$dos_tz}"
  done
  boot "$1"
  judge_runs
}

sitting_time_zones_in_summer() { time_zone_sitting "2027-07-14 12:00:00"; }
sitting_time_zones_in_winter() { time_zone_sitting "2027-01-14 12:00:00"; }

# Aims DOS's clock at a second whose draw is known: boots a little before it
# and waits for it, and when DOS's clock was past it already, boots earlier.
#   aimed_sitting SECOND QUOTE COLLECTION...
aimed_sitting() {
  local target=$1 quote=$2 lead=3 try collection
  shift 2
  for try in 1 2 3 4; do
    make_drive
    runs=() matched=()
    add_run "$1" "" "" "$(date -u -d "@$target" +%H:%M:%S)"
    for collection in "${@:2}"; do
      add_run "$collection"
    done
    boot "$(utc_time $((target - lead)))"
    judge_runs
    if [ "${matched[0]}" = "$target" ]; then
      grep -aq "Quote $quote"$'\r' "$work/c/R00/OUT.TXT" || fail "second $target does not show quote $quote"
      return
    fi
    lead=$((lead + 2 * try))
  done
  fail "DOS's clock missed second $target in $try boots"
}

sitting_quote_0() { aimed_sitting $((DRAWS_0 + 65536)) 0 numbered shipped long_first_quote; }
sitting_quote_187() { aimed_sitting "$DRAWS_187" 187 numbered shipped; }

# The program of the FreeDOS package, installed as FreeDOS's tools install
# it, under the DOS directory, and run in its documents' directory.
sitting_freedos_package() {
  make_drive
  mkdir "$work/c/FDOS"
  (cd "$work/c/FDOS" && cmake -E tar xf "$zip") || fail "cannot unpack $zip"
  runs=("FDOS/DOC/QUIMBO|shipped|UTC0||OUT.TXT")
  {
    printf 'CD \\FDOS\\DOC\\QUIMBO\r\nCLOCK>BEFORE.TXT\r\n\\FDOS\\BIN\\QUIMBO>OUT.TXT\r\n'
    printf 'IF ERRORLEVEL %s ECHO s>>STATUS.TXT\r\n' 1 2 3
    printf 'CLOCK>AFTER.TXT\r\n'
  } >>"$work/c/RUN.BAT"
  boot "$(utc_time "$DRAWS_114")"
  judge_runs
}

# A floppy of 160 KiB whose every cluster but the first is marked bad: a file
# made on it holds 512 bytes, and a write past them writes fewer bytes than
# it was given, as on a full disk.
full_floppy() {
  {
    # The boot sector: 512-byte sectors, one a cluster, one reserved, two
    # FATs of one sector, 64 root entries, 320 sectors, media 0xFE, 8
    # sectors a track, one head.
    printf '\353\074\220QUIMBO  \000\002\001\001\000\002\100\000\100\001\376\001\000\010\000\001\000'
    head -c 482 /dev/zero
    printf '\125\252'
    # Two FATs: the media byte, cluster 2 free, every other one bad (0xFF7).
    for _ in 1 2; do
      printf '\376\377\377\000\160\377'
      for _ in $(seq 1 168); do printf '\367\177\377'; done
      printf '\000\000'
    done
    head -c $((317 * 512)) /dev/zero
  } >"$1"
}

sitting_full_disk() {
  make_drive
  full_floppy "$work/c/FULL.IMG"
  printf 'IMGMOUNT A C:\\FULL.IMG -t floppy\r\n' >>"$work/c/RUN.BAT"
  # Every quote of it takes more than 512 bytes.
  add_run long_lines "" "" "" "" 'A:\OUT.TXT'
  boot "$(utc_time "$DRAWS_114")"
  local run directory
  for run in "${runs[@]}"; do
    directory=${run%%|*}
    [ "$(grep -c s "$work/c/$directory/STATUS.TXT" 2>/dev/null)" = 2 ] ||
      fail "$directory: a write to a full disk did not end with status 2"
  done
}

# CMake registers one test for each name listed here.
if [ "${1:-}" = --list ]; then
  declare -F | sed -n 's/^declare -f sitting_//p'
  exit 0
fi

sitting=$1
# The runs change directory: the paths are made absolute.
dos=$(realpath "$2") linux=$(realpath "$3") faketime=$(realpath "$4") shipped=$(realpath "$5") zip=$(realpath "$6")
declare -F "sitting_$sitting" >/dev/null || { fail "no such sitting"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"sitting_$sitting"
exit "$failed"
