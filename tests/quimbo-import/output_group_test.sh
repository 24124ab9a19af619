#!/usr/bin/env bash
# quimbo-import --output, run by a member of a file's group who does not own
# it, leaves the new file in that group, with the file's mode, its
# set-group-ID bit too: the other members keep what the file let them do. It
# makes a user and a group of its own, and so runs as root alone (status 77,
# a skip, otherwise); it removes them again, however it ends.
#   output_group_test.sh PROGRAMS
set -euo pipefail
programs=$1
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: the user and the group of this test are made by root alone"
  exit 77
fi
user=quimbo-test-$$ group=quimbo-shared-$$
work=$(mktemp -d)
cleanup() {
  userdel "$user" 2>/dev/null || true
  groupdel "$user" 2>/dev/null || true
  groupdel "$group" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "$*" >&2; exit 1; }
groupadd "$group"
# Its own group first, as every user of a Debian system has, and the shared one.
useradd --no-create-home --user-group --groups "$group" --shell /usr/sbin/nologin "$user"
chmod 755 "$work"
printf 'A quote\n' >"$work/q.txt"
# A directory of the group that gives no group to what is made in it.
mkdir "$work/shared"
chgrp "$group" "$work/shared"
chmod 0775 "$work/shared"
for mode in 664 2775; do
  target=$work/shared/QUIMBO-$mode.TXT
  printf 'old\n' >"$target"
  chgrp "$group" "$target"
  chmod "$mode" "$target"
  setpriv --reuid "$user" --regid "$user" --init-groups -- \
    "$programs/quimbo-import" --quiet --output "$target" "$work/q.txt" ||
    fail "the import of a member of the group failed"
  made=$(stat -c '%U:%G %a' "$target")
  [ "$made" = "$user:$group $mode" ] || fail "mode $mode, replaced: $made, not $user:$group $mode"
done
