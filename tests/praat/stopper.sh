#!/bin/bash
# stopper.sh ARG...
# Praat for the tests of stopped commands (given as CURVORO_PRAAT): runs
# praat ARG... and, at the point that STOP names, sends SIGNAL to the
# process group of the command that started it, as Ctrl-C or a batch
# system would:
#   plan, finish   once the extraction's stage has ended
#   finishstart    as the extraction's finish starts
#   amid           once 2 recordings of the extraction are finished
#   hold           the same, then waits for a file "go" instead
#   fill           the extraction's finish starts on a disk filled up with
#                  the file FILL (no signal)
#   resynthesis    once a recording is resynthesized and the next begun
# The extraction's runs folder is RUNS (default runs); any other Praat
# runs as it is.
read -r _ _ _ _ group _ < /proc/$$/stat
script=${4##*/}
stage=${5:-}
job=${6:-}
hit() { kill -s "$SIGNAL" -- "-$group"; }
# inside COMMAND...: Praat in the background, its stopping passed on,
# while COMMAND fails.
inside() {
  praat "${arguments[@]}" &
  child=$!
  trap 'kill "$child" 2> /dev/null; wait "$child"; exit 143' TERM
  while kill -0 "$child" 2> /dev/null && ! "$@"; do
    sleep 0.01
  done
}
finished() { [ "$(find "${RUNS:-runs}/.curvoro-work" -name '*.done' | wc -l)" -ge 2 ]; }
resynthesized() { grep -q '^done' "$1" && [ "$(tail -n 1 "$1" | cut -f 1)" = begun ]; }
arguments=("$@")
case $STOP:$script:$stage:$job in
  plan:curvoro-extract-jobs.praat:plan:* | finish:curvoro-extract-jobs.praat:finish:*)
    status=0
    praat "$@" || status=$?
    hit
    exit "$status" ;;
  finishstart:curvoro-extract-jobs.praat:finish:*)
    hit
    exec praat "$@" ;;
  fill:curvoro-extract-jobs.praat:finish:*)
    head -c 1G /dev/zero > "$FILL" 2> /dev/null || true
    exec praat "$@" ;;
  amid:curvoro-extract-jobs.praat:extract:1 | hold:curvoro-extract-jobs.praat:extract:1)
    inside finished
    if [ "$STOP" = hold ]; then
      until [ -e go ]; do sleep 0.01; done
    else
      hit
    fi
    wait "$child" ;;
  resynthesis:curvoro-resynthesize-command.praat:*)
    inside resynthesized "$8"
    hit
    wait "$child" ;;
  *) exec praat "$@" ;;
esac
