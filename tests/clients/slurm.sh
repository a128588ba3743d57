#!/bin/bash
# slurm.sh BUILD TOOLS
# The README's recipe for a corpus too big for one machine, on a real Slurm
# cluster started here: munged, one slurmctld and one slurmd with this
# machine's processors, configured in a temporary folder (process-group
# tracking, no cgroups, no accounting), and stopped again whatever happens.
# The list, a manifest with CRLF line ends and blank lines, is split with
# tools/slurm/shard --columns, the job array tools/slurm/curvoro-array.sbatch
# fits the shards (passing --columns on), and the tables are merged with
# one header in name order. The merged table must be byte for byte one
# curvoro-batch run over the same list, every result file must be curvoro's
# own; and the same again chained (CURVORO_CHAIN=1), where the shards must
# not cut an utterance. On failure the daemons' logs are shown.
set -euo pipefail
build=$(cd "$1" && pwd)
tools=$(cd "$2" && pwd)
. "$(dirname "$0")/../support/needs.sh"
needs "slurm-wlm, munge" munged mungekey slurmctld slurmd sbatch sinfo

work=$(mktemp -d /tmp/curvoro-slurm-XXXXXX)
cluster=$work/cluster
mkdir -p "$cluster/state" "$cluster/spool"
stop() {
  status=$?
  for daemon in slurmd slurmctld munged; do
    [ -f "$cluster/$daemon.pid" ] && kill "$(cat "$cluster/$daemon.pid")" 2>/dev/null || true
  done
  sleep 0.5
  for daemon in slurmd slurmctld munged; do
    [ -f "$cluster/$daemon.pid" ] && kill -9 "$(cat "$cluster/$daemon.pid")" 2>/dev/null || true
  done
  if [ "$status" -ne 0 ]; then
    for log in "$cluster"/*.log "$work"/*/curvoro-*.log; do
      [ -f "$log" ] && { echo "--- $log"; tail -n 40 "$log"; }
    done
  fi
  rm -rf "$work"
  exit "$status"
}
trap stop EXIT

# A free port pair for the daemons.
port=$((20000 + RANDOM % 20000))
while ss -ltn 2>/dev/null | grep -q ":$port \|:$((port + 1)) "; do port=$((port + 2)); done

mungekey -c -k "$cluster/munge.key" -b 1024
chmod 600 "$cluster/munge.key"
munged --key-file="$cluster/munge.key" --socket="$cluster/munge.socket" --pid-file="$cluster/munged.pid" \
  --log-file="$cluster/munged.log" --seed-file="$cluster/munged.seed" --force
host=$(hostname -s)
user=$(id -un)
cat > "$cluster/slurm.conf" <<CONF
ClusterName=curvorotest
SlurmctldHost=$host(127.0.0.1)
SlurmUser=$user
SlurmdUser=$user
SlurmctldPort=$port
SlurmdPort=$((port + 1))
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$cluster/munge.socket
StateSaveLocation=$cluster/state
SlurmdSpoolDir=$cluster/spool
SlurmctldPidFile=$cluster/slurmctld.pid
SlurmdPidFile=$cluster/slurmd.pid
SlurmctldLogFile=$cluster/slurmctld.log
SlurmdLogFile=$cluster/slurmd.log
ProctrackType=proctrack/pgid
TaskPlugin=task/none
SchedulerType=sched/backfill
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
MpiDefault=none
ReturnToService=2
NodeName=curvoronode NodeHostname=$host NodeAddr=127.0.0.1 CPUs=$(nproc) State=UNKNOWN
PartitionName=curvoro Nodes=curvoronode Default=YES MaxTime=INFINITE State=UP
CONF
# slurmd loads a cgroup plugin even when nothing uses it, and left to
# autodetect it fails where no cgroup file system is mounted (a chroot, some
# containers). Named, the plugin loads without one: no cgroup is ever made.
cat > "$cluster/cgroup.conf" <<CONF
CgroupPlugin=cgroup/v1
CONF
export SLURM_CONF=$cluster/slurm.conf
slurmctld -i
slurmd -N curvoronode
for _ in $(seq 60); do
  sinfo -h -o %t 2>/dev/null | grep -q idle && break
  sleep 0.5
done
sinfo -h -o %t | grep -q idle || { echo "the Slurm node did not come up"; exit 1; }

# A corpus of utterances, with failing directories among them.
corpus() {
  awk -v root="$1" 'BEGIN {
    srand(5);
    for (u = 0; u < 60; u++) {
      size = 1 + int(9 * rand());
      for (s = 0; s < size; s++) {
        dir = sprintf("%s/corpus/u%03d/s%02d", root, u, s);
        system("mkdir -p " dir);
        base = 150 + 100 * rand(); trend = -300 + 600 * rand();
        printf "-300 300\n-20 20\n10 60 0\n%.2f 0 0\n", base > (dir "/config");
        close(dir "/config");
        data = dir "/data";
        printf "h\nh\nh\nh\nh\nh\n30\n" > data;
        for (i = 0; i < 30; i++) {
          t = i * 0.01;
          value = (u * 7 + s) % 29 == 3 && i == 5 ? "nan" : sprintf("%.2f", base + trend * t + (rand() - 0.5) * 2);
          printf "%d syl V %.2f %s\n", i + 1, s * 0.35 + t, value > data;
        }
        close(data);
      }
    }
  }'
  mkdir -p "$1/corpus/missing/s00"
}

# The README's recipe, in folder $1, with COUNT shards of 2 processors.
recipe() {
  local folder=$1 count=$2
  (
    cd "$folder"
    find corpus -name config -printf '%h/\n' | sort > dirs.txt
    # A directory with no config is in the list too, and fails.
    echo corpus/missing/s00/ >> dirs.txt
    # The list as a manifest that an editor on another system left: CRLF
    # line ends and blank lines.
    awk 'BEGIN { printf "dir\tlabel\r\n" } { printf "%s\tsyl%d\r\n", $0, NR; if (NR % 7 == 3) printf "\r\n\n" }' \
      dirs.txt > dirs.tsv
    "$tools/slurm/shard" --columns "$count" dirs.tsv
    timeout 300 sbatch --wait --array=0-$((count - 1)) --cpus-per-task=2 "$tools/slurm/curvoro-array.sbatch" \
      --columns > /dev/null
    awk 'FNR > 1 || NR == 1' fits.*.tsv > fits.tsv
  )
}

export PATH="$build:$PATH"
shards=4
for mode in plain chained; do
  mkdir -p "$work/$mode" "$work/$mode-alone"
  corpus "$work/$mode"
  corpus "$work/$mode-alone"
  chain=
  [ "$mode" = chained ] && chain=--chain
  start=$(date +%s.%N)
  CURVORO_CHAIN=$([ "$mode" = chained ] && echo 1 || echo 0) recipe "$work/$mode" "$shards"
  end=$(date +%s.%N)
  jobs=$(ls "$work/$mode"/curvoro-*.log | wc -l)
  [ "$jobs" -eq "$shards" ] || { echo "$mode: $jobs job logs for $shards shards"; exit 1; }
  # In a chained run no shard may begin inside an utterance.
  if [ "$mode" = chained ]; then
    for shard in "$work/$mode"/shard.*; do
      [ "$(head -n 1 "$shard")" = "$(printf 'dir\tlabel')" ] || { echo "$shard lacks the manifest's header"; exit 1; }
      first=$(sed -n 2p "$shard" | cut -f 1)
      [ -z "$first" ] && continue
      before=$(grep -x -B 1 -F "$first" "$work/$mode/dirs.txt" | head -n 1)
      [ "$before" = "$first" ] && continue
      [ "${before%/*/}" != "${first%/*/}" ] || { echo "$shard cuts an utterance at $first"; exit 1; }
    done
  fi

  # One curvoro-batch run over the same list.
  (cd "$work/$mode-alone" && cp "$work/$mode/dirs.tsv" . && { curvoro-batch $chain --columns < dirs.tsv > fits.tsv || true; })
  # Byte for byte, in list order.
  cmp "$work/$mode/fits.tsv" "$work/$mode-alone/fits.tsv" ||
    { echo "$mode: the merged table differs from one curvoro-batch run"; exit 1; }
  rows=$(($(wc -l < "$work/$mode/fits.tsv") - 1))
  [ "$rows" -eq "$(wc -l < "$work/$mode/dirs.txt")" ] || { echo "$mode: $rows rows"; exit 1; }

  # Every result file (and, chained, every config) is what curvoro alone
  # writes for the directory as it stands.
  compared=0
  prefix=
  [ "$mode" = chained ] && prefix=chain-
  while read -r dir; do
    for file in config output chain-config chain-output; do
      a="$work/$mode/$dir$file"
      b="$work/$mode-alone/$dir$file"
      if [ -f "$a" ] || [ -f "$b" ]; then
        cmp -s "$a" "$b" || { echo "$mode: $dir$file differs from one curvoro-batch run"; exit 1; }
      fi
    done
    if [ -f "$work/$mode/${dir}${prefix}output" ]; then
      mkdir -p "$work/single/$dir"
      cp "$work/$mode/${dir}${prefix}config" "$work/single/${dir}config"
      cp "$work/$mode/${dir}data" "$work/single/${dir}data"
      curvoro "$work/single/$dir"
      cmp -s "$work/single/${dir}output" "$work/$mode/${dir}${prefix}output" ||
        { echo "$mode: ${dir}${prefix}output is not what curvoro writes"; exit 1; }
      compared=$((compared + 1))
    fi
  done < "$work/$mode/dirs.txt"
  rm -rf "$work/single"
  printf '%s: %d directories in %d shards, %d array jobs, %d result files compared, %.1f s from sbatch to merged table\n' \
    "$mode" "$rows" "$shards" "$jobs" "$compared" "$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')"
done
