#!/bin/bash
# usestable.sh DOC [NAME]
# Prints the table of uses that DOC (docs/architecture.md) holds, one line
# per row, "folder:use use ..." in the row's order ("folder:" for a row
# that uses nothing). The table is the one whose header row is
# "| folder | ... | uses |"; a row's folder is the first `name/` of its
# first cell, its uses the last cell: layer names between commas, or
# "nothing". A row written otherwise is named on stderr ("NAME: ...",
# NAME DOC by default) and makes the status 1 (the other rows are still
# printed); no table at all, status 2.
set -euo pipefail
awk -v name="${2:-$1}" '
  /^\| folder \|.*\| uses \|[[:space:]]*$/ { table = 1; found = 1; next }
  table && /^\|[-| ]*\|[[:space:]]*$/ { next }
  table && !/^\|/ { table = 0 }
  !table { next }
  {
    cells = split($0, cell, "|")
    if (!match(cell[2], /`[a-z_]+\/`/)) {
      print name ": no folder as `name/` in the row: " $0 > "/dev/stderr"
      bad = 1
      next
    }
    folder = substr(cell[2], RSTART + 1, RLENGTH - 3)
    text = cell[cells - 1]
    gsub(/^[[:space:]]+|[[:space:]]+$/, "", text)
    uses = ""
    if (text == "") {
      print name ": the uses of " folder "/ are empty: \"nothing\" says none" > "/dev/stderr"
      bad = 1
      next
    }
    if (text != "nothing") {
      count = split(text, used, /, /)
      for (i = 1; i <= count; i++) {
        if (used[i] !~ /^[a-z_]+$/) {
          print name ": the uses of " folder "/ are not layer names between commas: \"" text "\"" > "/dev/stderr"
          bad = 1
          next
        }
        uses = uses (i > 1 ? " " : "") used[i]
      }
    }
    print folder ":" uses
  }
  END {
    if (!found) {
      print name ": no table of uses (a header row \"| folder | ... | uses |\")" > "/dev/stderr"
      exit 2
    }
    exit bad
  }
' "$1"
