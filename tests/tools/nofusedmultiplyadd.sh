#!/bin/sh
# Fails when the program's own code holds a fused multiply-add instruction:
# one would round a·b + c once instead of twice and change results that are
# defined step by step. The first argument is the linked program, in which
# only C++ functions and main are ours (a static C library brings its own
# exp, FMA variant and all, chosen at run time as the shared one would be);
# the others are the project's libraries, all of whose code is checked. On
# x86-64 the program must also hold AVX (ymm) code, so the test cannot pass
# on a build whose fast kernel was left out.
set -eu
fma='[[:space:]]vf(n?m(add|sub)|maddsub|msubadd)[0-9a-z]*[[:space:]]'
status=0

program=$1
shift
found=$(objdump -d --no-show-raw-insn "$program" | awk -v fma="$fma" '
  /^[0-9a-f]+ <.*>:$/ { name = $2; ours = (name ~ /^<_Z/ || name == "<main>:") }
  ours && $0 ~ fma { print name, $0 }' | head -5)
if [ -n "$found" ]; then
  echo "fused multiply-add instructions in $program:"
  echo "$found"
  status=1
fi

for file in "$@"; do
  if objdump -d --no-show-raw-insn "$file" | grep -E -q "$fma"; then
    echo "fused multiply-add instructions in $file:"
    objdump -d --no-show-raw-insn "$file" | grep -E "$fma" | head -5
    status=1
  fi
done

if [ "$(uname -m)" = x86_64 ] && ! objdump -d --no-show-raw-insn "$program" | grep -q '%ymm'; then
  echo "no AVX code in $program: the AVX2 kernel is missing"
  status=1
fi
exit $status
