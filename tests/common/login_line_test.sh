#!/usr/bin/env bash
# The login line of the installed example, in a login shell's start-up file,
# on tmux's terminal: an interactive login shows a quote and leaves the shell
# in its own directory; a login shell that runs a command (su - USER -c ...,
# ssh HOST COMMAND) shows nothing; and with the collection, its directory or
# quimbo gone, a login shows nothing and says nothing.
# The line is the same in quimbo(6) and the README, with the Debian
# package's paths.
#   login_line_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 source=$2
work=$(mktemp -d)
# Each terminal has a server of its own: a new one on the socket of a server
# that is still going away may find it gone.
terminals=0
t() { tmux -S "$work/tmux-$terminals.sock" "$@"; }
trap 't kill-server 2>/dev/null; rm -rf "$work"' EXIT
fail() {
  echo "$*" >&2
  exit 1
}
line=$(tail -n 1 "$source/packaging/quimbo-login.sh.in" |
  sed 's|@QUIMBO_COLLECTION_DIR@|/usr/share/games/quimbo|; s|@QUIMBO_PROGRAM@|/usr/games/quimbo|g;
       s|@QUIMBO_COLOUR_PROGRAM@|/usr/bin/quimbo-colour|')
grep -qxF "$line" "$source/README.md" || fail "README.md has not the login line: $line"
groff -man -Tascii -P-cbu -rLL=500n "$source/man/quimbo.6" 2>/dev/null | sed 's/^ *//' | grep -qxF "$line" ||
  fail "quimbo.6 has not the login line: $line"

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
example=$prefix/share/doc/quimbo/examples/quimbo-login.sh
[ -f "$example" ] || fail "missing after install: share/doc/quimbo/examples/quimbo-login.sh"
# The directories of the collection and of quimbo as the build was
# configured: a build by hand's, or the Debian package's.
cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
collection=$prefix/$(cached QUIMBO_INSTALL_DATADIR) program=$prefix/$(cached QUIMBO_INSTALL_GAMESDIR)/quimbo
mkdir "$work/home"
printf '. %s\nPS1="$ "\n' "$example" >"$work/home/.profile"
login="HOME=$work/home sh -l"

# The lines that begin with a prompt, "$", on the screen.
prompts() { t capture-pane -p | grep -c '^\$' || true; }
# Types a line into the shell on the terminal, and waits for the prompt that
# comes after it.
type_line() {
  local before tries=600
  before=$(prompts)
  t send-keys "$1" Enter
  until [ "$(prompts)" -gt "$before" ]; do
    [ $tries -gt 0 ] || fail "no prompt came after $1: $(t capture-pane -p)"
    sleep 0.05
    tries=$((tries - 1))
  done
}
# A new terminal with a shell of nothing of its own on it.
new_terminal() {
  t kill-server 2>/dev/null || true
  terminals=$((terminals + 1))
  t -f /dev/null new-session -d -x 120 -y 30 "cd $work && env -i HOME=$work PATH=/usr/bin:/bin PS1='$ ' sh"
  local tries=600
  until [ "$(prompts)" -ge 1 ]; do
    [ $tries -gt 0 ] || fail "the shell on the terminal gave no prompt"
    sleep 0.05
    tries=$((tries - 1))
  done
}
screen() { t capture-pane -p; }

new_terminal
type_line "$login"
grep -q '^Quimbo Quotes - ' <<<"$(screen)" || fail "an interactive login showed no quote: $(screen)"
type_line pwd
[ "$(screen | grep -c "^$work\$")" = 1 ] || fail "the login line moved the shell off its directory: $(screen)"

new_terminal
type_line "$login -c 'echo ran'"
[ "$(screen)" = "$(printf '$ %s\nran\n$' "$login -c 'echo ran'")" ] ||
  fail "a login shell that runs a command wrote: $(screen)"

# A login, and the shell's exit: its command lines, its prompts and nothing more.
quiet_login() {
  new_terminal
  type_line "$login"
  type_line exit
  [ "$(screen)" = "$(printf '$ %s\n$ exit\n$' "$login")" ] || fail "a login $1 wrote: $(screen)"
}
mv "$collection" "$collection.gone"
quiet_login "without the collection's directory"
mv "$collection.gone" "$collection"
mv "$collection/QUIMBO.TXT" "$collection/QUIMBO.TXT.gone"
quiet_login "without the collection"
mv "$collection/QUIMBO.TXT.gone" "$collection/QUIMBO.TXT"
mv "$program" "$program.gone"
quiet_login "without quimbo"
