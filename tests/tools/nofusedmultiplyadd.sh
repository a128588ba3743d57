#!/bin/sh
# nofusedmultiplyadd.sh PROGRAM LIBRARY...
# Fails when the project's own code holds a fused multiply-add instruction:
# one would round a·b + c once instead of twice and change results that are
# defined step by step. The libraries are the project's own, all of whose
# code is checked; in the linked PROGRAM only the functions that those
# libraries define (and main) are disassembled, since a static C library
# brings its own exp, FMA variant and all, chosen at run time as the shared
# one would be. On x86-64 the program must also hold the AVX2 lane kernel,
# with AVX code in it, so the test cannot pass on a build that left it out.
#
# OBJDUMP and NM name the tools for another target (a cross build).
set -eu
objdump=${OBJDUMP:-objdump}
nm=${NM:-nm}
# x86: vfmadd231ps, vfnmsub132sd, vfmaddsub...; aarch64: fmadd, fmsub,
# fnmadd, fnmsub (scalar), fmla, fmls (vector).
fma='[[:space:]](vf(n?m(add|sub)|maddsub|msubadd)[0-9a-z]*|fn?m(add|sub)|fml[as])[[:space:]]'
status=0
work=$(mktemp -d /tmp/curvoro-fma-XXXXXX)
trap 'rm -rf "$work"' EXIT

program=$1
shift

# Every function the project's libraries define, by its mangled name.
for library in "$@"; do
  "$nm" --defined-only --format=posix "$library" | awk '$2 ~ /^[TtWw]$/ { print $1 }'
done | sort -u > "$work/ours"
echo main >> "$work/ours"
[ -s "$work/ours" ] || { echo "no functions found in the libraries"; exit 1; }

# The program's disassembly of those functions alone, each line prefixed
# with its function's address and name (functions of different files may
# share a local name, their addresses never).
"$objdump" -d --no-show-raw-insn "$program" | awk -v ours="$work/ours" '
  BEGIN { while ((getline name < ours) > 0) wanted[name] = 1 }
  /^[0-9a-f]+ <.*>:$/ { address = $1; sub(/^0+/, "", address); name = substr($2, 2, length($2) - 3);
                        keep = (name in wanted); next }
  keep { print address "\t" name "\t" $0 }' > "$work/program"
[ -s "$work/program" ] || { echo "none of the project's functions found in $program"; exit 1; }

found=$(grep -E "$fma" "$work/program" | head -5 || true)
if [ -n "$found" ]; then
  echo "fused multiply-add instructions in $program:"
  echo "$found"
  status=1
fi

for library in "$@"; do
  found=$("$objdump" -d --no-show-raw-insn "$library" | grep -E "$fma" | head -5 || true)
  if [ -n "$found" ]; then
    echo "fused multiply-add instructions in $library:"
    echo "$found"
    status=1
  fi
done

# The kernel is its entry point and the functions it calls or jumps to.
if "$objdump" -f "$program" | grep -q 'x86-64'; then
  kernel=_Z14scorelanesavx2RK9laneinputR10laneoutput
  entry=$(awk -F '\t' -v k="$kernel" '$2 == k { print $1; exit }' "$work/program")
  if [ -z "$entry" ]; then
    echo "the AVX2 lane kernel ($kernel) is not in $program"
    status=1
  else
    awk -F '\t' -v e="$entry" '$1 == e' "$work/program" > "$work/kernel"
    for target in $(grep -E '[[:space:]](call|jmp)[a-z]*[[:space:]]+[0-9a-f]+ <' "$work/kernel" |
                      sed -E 's/.*[[:space:]]([0-9a-f]+) <.*/\1/' | sort -u); do
      awk -F '\t' -v e="$target" '$1 == e' "$work/program" >> "$work/kernel"
    done
    if ! grep -q '%ymm' "$work/kernel"; then
      echo "the AVX2 lane kernel in $program holds no AVX code"
      status=1
    fi
  fi
fi
exit $status
