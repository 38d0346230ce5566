#!/bin/sh
# Submits a sweep as a Slurm array job, one shard per task: SEEDS seeds of
# SCENARIO in SHARDS tasks of CPUS threads each. Task K writes partK.json in
# the folder sbatch was run from; merge them when the job has ended:
#   battleai merge part*.json --json merged.json
#
#   slurm_shards.sh SCENARIO SEEDS SHARDS CPUS [sbatch options...]
# prints the job id.
set -eu
if [ $# -lt 4 ]; then
  echo "usage: slurm_shards.sh SCENARIO SEEDS SHARDS CPUS [sbatch options...]" >&2
  exit 2
fi
scenario=$1 seeds=$2 shards=$3 cpus=$4
shift 4
# Each task plays with the CPUs Slurm gave it, not the node's.
exec sbatch --parsable --array=1-"$shards" --cpus-per-task="$cpus" "$@" --wrap \
  "battleai batch '$scenario' --seeds $seeds --shard \${SLURM_ARRAY_TASK_ID}/$shards \
--threads \${SLURM_CPUS_PER_TASK} --json part\${SLURM_ARRAY_TASK_ID}.json"
