#!/usr/bin/env bash
# Each manual page renders, and groff has nothing to warn about in it.
set -euo pipefail
for page in "$@"; do
  warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
  if [ -n "$warnings" ]; then
    printf '%s:\n%s\n' "$page" "$warnings" >&2
    exit 1
  fi
  [ -n "$(groff -man -Tutf8 "$page" 2>/dev/null)" ] || { echo "$page renders as nothing" >&2; exit 1; }
done
