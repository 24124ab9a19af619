#!/usr/bin/env bash
# Writes the Debian changelog of CHANGELOG.md: one entry for each version
# heading "## VERSION (YYYY-MM-DD)" with its "- " items, newest first.
#   debian-changelog.sh CHANGELOG.md MAINTAINER >changelog
set -euo pipefail
changelog=$1 maintainer=$2
entry_end() { printf '\n -- %s  %s\n\n' "$maintainer" "$(date -u -R -d "$1 12:00")"; }
date="" item=""
flush_item() { [ -z "$item" ] || printf '%s\n' "$item" | fold -s -w 74 | sed 's/ *$//; 1s/^/  * /; 1!s/^/    /'; item=""; }
while IFS= read -r line; do
  if [[ $line =~ ^##\ ([^ ]+)\ \(([0-9]{4}-[0-9]{2}-[0-9]{2})\)$ ]]; then
    flush_item
    [ -z "$date" ] || entry_end "$date"
    printf 'quimbo (%s) unstable; urgency=medium\n\n' "${BASH_REMATCH[1]}"
    date=${BASH_REMATCH[2]}
  elif [ -n "$date" ] && [[ $line == "- "* ]]; then
    flush_item
    item=${line#- }
  elif [ -n "$date" ] && [[ $line == "  "* ]] && [ -n "$item" ]; then
    item="$item ${line#  }"
  fi
done <"$changelog"
flush_item
[ -n "$date" ] || { echo "$changelog: no version heading" >&2; exit 1; }
entry_end "$date" | sed '$d'
