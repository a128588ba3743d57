#!/bin/sh
# A Slurm job array that fits a corpus in shards: task N runs curvoro-batch
# on the directory list shard.NNN (written by tools/slurm/shard) with all
# the processors Slurm gave it, and writes the table fits.NNN.tsv. Submit it
# from the folder that holds the shards; give the array one task per shard,
# and after the script the options of curvoro-batch to use (--chain,
# --columns, --max-gap S):
#
#   sbatch --array=0-99 --cpus-per-task=8 curvoro-array.sbatch --chain
#
# CURVORO_CHAIN=1 in the environment of sbatch adds --chain too (shards
# from tools/slurm/shard never cut an utterance). Afterwards keep one
# header; the tables' names sort in list order:
#   awk 'FNR > 1 || NR == 1' fits.*.tsv > fits.tsv
#SBATCH --job-name=curvoro
#SBATCH --array=0-99
#SBATCH --cpus-per-task=8
#SBATCH --output=curvoro-%A_%a.log
set -u
shard=$(printf 'shard.%03d' "$SLURM_ARRAY_TASK_ID")
table=$(printf 'fits.%03d.tsv' "$SLURM_ARRAY_TASK_ID")
chain=
[ "${CURVORO_CHAIN:-0}" = 1 ] && chain=--chain
# Status 1 means some directories failed: their rows say why, and the task
# has done its work.
status=0
curvoro-batch $chain "$@" -j "$SLURM_CPUS_PER_TASK" < "$shard" > "$table" || status=$?
[ "$status" -le 1 ]
