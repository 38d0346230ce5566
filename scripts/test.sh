#!/usr/bin/env bash
# The project's test command (CI runs it through .ci/run). Each step builds
# in its own folder; the first four run the whole suite:
#   gcc      GCC, warnings as errors; with the browser test of the HTML
#            report (installs chromium and chromium-driver when missing)
#   asan     Clang, -O0, with the address and undefined behaviour
#            sanitizers and float-cast-overflow (a double out of an
#            integer's range converted to it, which GCC's undefined
#            behaviour sanitizer leaves out)
#   clang    Clang, warnings as errors (the phone clients' compiler)
#   tsan     GCC with the thread sanitizer
#   consumer the host projects (tests/consumer, examples/host_subdirectory,
#            host_package, tool_package) through add_subdirectory (Clang),
#            through find_package (GCC) after an install into a temporary
#            prefix, and against the Debian package unpacked into a
#            temporary root; every public header compiles on its own as a
#            normal and as a system include under strict warnings and
#            -Werror; a package without the engine refuses the engine
#            component, naming the option
#   slurm    a one-node Slurm cluster on this machine (installs slurm-wlm
#            and munge): the shard array job of examples/cluster/, merged
#            and compared with a single run; skips, saying why, where the
#            daemons cannot run
#   fuzz     the libFuzzer targets (Clang, address and undefined behaviour
#            sanitizers), each run for a short bounded time from the seeds
#   digests  the sample battles at several seeds played by each build made
#            above (GCC -O2, Clang -O0 with sanitizers, Clang -O2, GCC -O2
#            with the thread sanitizer): every build must give the same
#            digests
#   arm64    the library, the engine and the program cross-built for aarch64
#            (Debian's cross compiler, installed when missing, with the
#            dependencies' arm64 packages unpacked into build-arm64/sysroot)
#            and run under qemu-aarch64: the sample battles at seeds 1 to 8
#            must give the digests of the x86-64 build
# With arguments, only the named steps run: scripts/test.sh gcc clang
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=${BATTLEAI_JOBS:-$(nproc)}  # parallel build and test jobs
steps=("$@")
[ ${#steps[@]} -eq 0 ] && steps=(gcc asan clang tsan consumer slurm fuzz digests arm64)

# A test that hangs fails instead of stopping the run. Tests labelled
# "browser" (the HTML report in headless Chromium) run in the gcc step only:
# the other steps set skip_label=browser.
skip_label=""
ctest_run() {
  ctest --test-dir "$1" --output-on-failure --timeout 300 -j"$jobs" ${skip_label:+-LE "$skip_label"}
}

configure_build_test() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -DBATTLEAI_WERROR=ON "$@"
  cmake --build "$dir" -j"$jobs"
  ctest_run "$dir"
}

# The optimised builds keep line tables only (-g1): full debug information
# costs a quarter of the build, and a failure still names file and line.
optimised=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")

step_gcc() {
  scripts/deps.sh browser  # Chromium and chromedriver for the browser test
  configure_build_test build-test -DCMAKE_CXX_COMPILER=g++ "${optimised[@]}"
}

step_asan() {
  local skip_label=browser
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    configure_build_test build-asan -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
    -DBATTLEAI_SANITIZE=ON -DBATTLEAI_BUILD_BENCH=OFF
}

step_clang() {
  local skip_label=browser
  # The benchmarks build in the gcc step.
  configure_build_test build-clang -DCMAKE_CXX_COMPILER=clang++ "${optimised[@]}" \
    -DBATTLEAI_BUILD_BENCH=OFF
}

step_tsan() {
  local skip_label=browser
  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    configure_build_test build-tsan -DCMAKE_CXX_COMPILER=g++ "${optimised[@]}" \
    -DBATTLEAI_SANITIZE_THREAD=ON -DBATTLEAI_BUILD_BENCH=OFF
}

scratch=()  # temporary folders of the steps, removed on exit
daemons=()  # processes the steps started, stopped on exit
cleanup() {
  local d p
  for p in "${daemons[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${daemons[@]}"; do wait "$p" 2>/dev/null || true; done
  for d in "${scratch[@]}"; do rm -rf "$d"; done
}
trap cleanup EXIT

# Configures, builds and tests one host project: consumer_project DIR SOURCE
# [cmake arguments].
consumer_project() {
  local dir=$1 source=$2
  shift 2
  rm -rf "$dir"
  cmake -S "$source" -B "$dir" "${optimised[@]}" "$@"
  cmake --build "$dir" -j"$jobs"
}

# The example hosts and tool run on the sample configuration and battle.
run_examples() {
  local hostdir=$1 tooldir=${2:-}
  "$hostdir/minimal_host" examples/config_data >/dev/null
  if [ -n "$tooldir" ]; then "$tooldir/play_battle" examples/battles/duel.json; fi
}

step_consumer() {
  local prefix bare root
  prefix=$(mktemp -d)
  bare=$(mktemp -d)
  root=$(mktemp -d)
  scratch+=("$prefix" "$bare" "$root")
  # Through add_subdirectory, built by Clang as a phone client builds it: the
  # parent gets the library only, and sees the headers as its own.
  consumer_project build-consumer-subdir tests/consumer -DCMAKE_CXX_COMPILER=clang++ \
    -DBATTLEAI_SOURCE_DIR="$PWD"
  ctest_run build-consumer-subdir
  consumer_project build-example-subdir examples/host_subdirectory -DCMAKE_CXX_COMPILER=clang++ \
    -DBATTLEAI_DIR="$PWD"
  run_examples build-example-subdir
  # Through find_package: install the library and the engine into a fresh
  # prefix; the consumer links both and plays a battle, the example host
  # and tool build on the installed (system) headers.
  cmake -S . -B build-install -DCMAKE_CXX_COMPILER=g++ "${optimised[@]}" \
    -DBATTLEAI_BUILD_TESTS=OFF -DBATTLEAI_BUILD_BENCH=OFF -DBATTLEAI_BUILD_APPS=OFF \
    -DBATTLEAI_BUILD_ENGINE=ON -DBATTLEAI_BUILD_EXAMPLES=OFF
  cmake --build build-install -j"$jobs"
  cmake --install build-install --prefix "$prefix"
  consumer_project build-consumer-package tests/consumer -DCMAKE_CXX_COMPILER=g++ \
    -DCMAKE_PREFIX_PATH="$prefix"
  ctest_run build-consumer-package
  consumer_project build-example-package examples/host_package -DCMAKE_CXX_COMPILER=g++ \
    -DCMAKE_PREFIX_PATH="$prefix"
  consumer_project build-example-tool examples/tool_package -DCMAKE_CXX_COMPILER=g++ \
    -DCMAKE_PREFIX_PATH="$prefix"
  run_examples build-example-package build-example-tool
  # The Debian package of the same build, unpacked into a temporary root.
  (cd build-install && cpack -G DEB)
  dpkg -x build-install/libbattleai-dev_*.deb "$root"
  consumer_project build-example-deb examples/host_package -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_PREFIX_PATH="$root/usr"
  consumer_project build-example-deb-tool examples/tool_package -DCMAKE_CXX_COMPILER=g++ \
    -DCMAKE_PREFIX_PATH="$root/usr"
  run_examples build-example-deb build-example-deb-tool
  # A package without the engine has no engine headers, and asking for the
  # engine fails with a message that names the option.
  cmake -S . -B build-install-bare -DCMAKE_CXX_COMPILER=g++ "${optimised[@]}" \
    -DBATTLEAI_BUILD_TESTS=OFF -DBATTLEAI_BUILD_BENCH=OFF -DBATTLEAI_BUILD_APPS=OFF \
    -DBATTLEAI_BUILD_ENGINE=OFF -DBATTLEAI_BUILD_EXAMPLES=OFF
  cmake --build build-install-bare -j"$jobs"
  cmake --install build-install-bare --prefix "$bare"
  if [ -e "$bare/include/battleai/engine" ]; then
    echo "consumer: a package without the engine installed the engine headers" >&2
    return 1
  fi
  consumer_project build-example-bare examples/host_package -DCMAKE_CXX_COMPILER=g++ \
    -DCMAKE_PREFIX_PATH="$bare"
  run_examples build-example-bare
  local out
  rm -rf build-example-bare-tool
  if out=$(cmake -S examples/tool_package -B build-example-bare-tool \
    -DCMAKE_PREFIX_PATH="$bare" 2>&1); then
    echo "consumer: find_package(battleai COMPONENTS engine) passed without the engine" >&2
    return 1
  fi
  if ! grep -q BATTLEAI_BUILD_ENGINE <<<"$out"; then
    printf '%s\n' "$out" >&2
    echo "consumer: the missing engine component is not explained" >&2
    return 1
  fi
}

# ---- A one-node Slurm cluster ------------------------------------------------
# Installs Debian's slurm-wlm and munge when missing, starts munged,
# slurmctld and slurmd on this machine (their own configuration, keys,
# sockets, ports and state in a temporary folder; proctrack/linuxproc and no
# cgroups), submits the array job of examples/cluster/slurm_shards.sh (4
# shards, 2 threads each), merges the parts and compares the merge with a
# single run of the same seeds. The daemons are stopped on exit. Where they
# cannot run (no package source, or a machine that does not let them start)
# the step says why and skips.
slurm_skip() {
  echo "slurm: skipped: $*"
}

slurm_wait() {  # slurm_wait SECONDS COMMAND...: until the command succeeds
  local n=$1
  shift
  until "$@" >/dev/null 2>&1; do
    n=$((n - 1))
    [ "$n" -gt 0 ] || return 1
    sleep 1
  done
}

step_slurm() {
  local missing=() p
  for p in slurm-wlm munge; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    if ! { $sudo apt-get update && DEBIAN_FRONTEND=noninteractive \
      $sudo apt-get install -y --no-install-recommends "${missing[@]}"; }; then
      slurm_skip "apt-get could not install ${missing[*]}"
      return 0
    fi
  fi
  # The program the tasks run: the gcc step's, brought up to date, or a
  # build of its own when that step has not run.
  local bin=build-test
  if [ ! -f build-test/CMakeCache.txt ]; then
    bin=build-slurm
    cmake -S . -B build-slurm -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DBATTLEAI_BUILD_TESTS=OFF -DBATTLEAI_BUILD_BENCH=OFF -DBATTLEAI_BUILD_EXAMPLES=OFF \
      -DBATTLEAI_INSTALL=OFF
  fi
  cmake --build "$bin" -j"$jobs" --target battleai_cli

  local dir host user cpus node
  dir=$(mktemp -d)
  scratch+=("$dir")
  chmod 755 "$dir"
  mkdir -p "$dir/munge" "$dir/state" "$dir/spool" "$dir/work"
  host=$(hostname -s)
  user=$(id -un)
  # munged with its own key and socket.
  dd if=/dev/urandom of="$dir/munge/munge.key" bs=1024 count=1 status=none
  chmod 700 "$dir/munge"
  chmod 400 "$dir/munge/munge.key"
  local munge_args=(--key-file="$dir/munge/munge.key" --socket="$dir/munge/munge.sock"
    --pid-file="$dir/munge/munged.pid" --log-file="$dir/munge/munged.log"
    --seed-file="$dir/munge/munged.seed" --foreground)
  [ "$(id -u)" -eq 0 ] && munge_args+=(--force)
  /usr/sbin/munged "${munge_args[@]}" >"$dir/munge/munged.out" 2>&1 &
  daemons+=($!)
  if ! slurm_wait 20 munge --socket="$dir/munge/munge.sock" -n; then
    cat "$dir/munge/munged.log" >&2 || true
    slurm_skip "munged did not start (log above)"
    return 0
  fi
  # The node as slurmd sees it (CPUs, sockets, memory), so that it is not
  # drained for a mismatch.
  node=$(slurmd -C | head -n 1)
  cpus=$(sed -n 's/.*CPUs=\([0-9]*\).*/\1/p' <<<"$node")
  local threads=2
  [ "$cpus" -lt 2 ] && threads=1
  cat >"$dir/slurm.conf" <<CONF
ClusterName=battleai
SlurmctldHost=$host(127.0.0.1)
SlurmUser=$user
SlurmdUser=root
SlurmctldPort=16817
SlurmdPort=16818
AuthType=auth/munge
AuthInfo=socket=$dir/munge/munge.sock
CredType=cred/munge
StateSaveLocation=$dir/state
SlurmdSpoolDir=$dir/spool
SlurmctldPidFile=$dir/slurmctld.pid
SlurmdPidFile=$dir/slurmd.pid
SlurmctldLogFile=$dir/slurmctld.log
SlurmdLogFile=$dir/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
SchedulerType=sched/builtin
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
ReturnToService=2
MpiDefault=none
$node NodeAddr=127.0.0.1 State=UNKNOWN
PartitionName=local Nodes=$host Default=YES MaxTime=INFINITE State=UP
CONF
  export SLURM_CONF="$dir/slurm.conf"
  slurmctld -D -i -f "$SLURM_CONF" >"$dir/slurmctld.out" 2>&1 &
  daemons+=($!)
  slurmd -D -N "$host" -f "$SLURM_CONF" >"$dir/slurmd.out" 2>&1 &
  daemons+=($!)
  if ! slurm_wait 60 sh -c 'sinfo -h -o %T | grep -qx idle'; then
    tail -n 20 "$dir/slurmctld.log" "$dir/slurmd.log" >&2 || true
    sinfo -N -l >&2 || true
    slurm_skip "the one-node cluster did not come up (daemon logs above)"
    return 0
  fi

  # The sweep: 4 shards through Slurm, then the same seeds in one run.
  local top=$PWD scenario=$PWD/examples/battles/5v5.json seeds=200 job
  (
    cd "$dir/work"
    PATH="$top/$bin/apps:$PATH" "$top/examples/cluster/slurm_shards.sh" "$scenario" \
      "$seeds" 4 "$threads" --output="$dir/work/task-%a.out" >"$dir/job"
  )
  job=$(cat "$dir/job")
  echo "slurm: job $job, 4 tasks of $threads threads on $host"
  if ! slurm_wait 600 sh -c "[ -z \"\$(squeue -h -j $job 2>/dev/null)\" ]"; then
    squeue >&2 || true
    echo "slurm: job $job did not end" >&2
    return 1
  fi
  local k
  for k in 1 2 3 4; do
    if [ ! -s "$dir/work/part$k.json" ]; then
      cat "$dir/work"/task-*.out >&2 || true
      echo "slurm: task $k left no part$k.json" >&2
      return 1
    fi
  done
  "$bin"/apps/battleai merge "$dir/work"/part{1,2,3,4}.json --json "$dir/merged.json" \
    >"$dir/merged.txt"
  "$bin"/apps/battleai batch "$scenario" --seeds "$seeds" --threads "$threads" \
    --json "$dir/single.json" >"$dir/single.txt"
  if ! cmp -s "$dir/merged.json" "$dir/single.json" || ! cmp -s "$dir/merged.txt" "$dir/single.txt"; then
    diff "$dir/single.txt" "$dir/merged.txt" >&2 || true
    echo "slurm: the merged shards differ from the single run" >&2
    return 1
  fi
  echo "slurm: 4 shards of $seeds seeds merged to the single run's result"
}

# ---- Reliability: short fuzz runs ------------------------------------------
# Each fuzzer runs BATTLEAI_FUZZ_SECONDS (default 20), built in
# BATTLEAI_FUZZ_DIR (default build-fuzz), from the seeds of the sample
# configuration plus what earlier runs in that folder found. A crash, a
# sanitizer report or a hang (-timeout) fails the step and leaves the input
# in <folder>/artifacts/. docs/reliability.md says how to run them long.
step_fuzz() {
  local dir=${BATTLEAI_FUZZ_DIR:-build-fuzz} seconds=${BATTLEAI_FUZZ_SECONDS:-20}
  cmake -S . -B "$dir" -DCMAKE_CXX_COMPILER=clang++ "${optimised[@]}" \
    -DBATTLEAI_WERROR=ON -DBATTLEAI_FUZZ=ON -DBATTLEAI_BUILD_TESTS=OFF -DBATTLEAI_BUILD_BENCH=OFF \
    -DBATTLEAI_BUILD_APPS=OFF -DBATTLEAI_BUILD_EXAMPLES=OFF -DBATTLEAI_INSTALL=OFF
  cmake --build "$dir" -j"$jobs"
  "$dir/fuzz/make_fuzz_seeds" examples/config_data/ "$dir/seeds"
  "$dir/fuzz/make_verify_seeds" examples/ "$dir/seeds"
  mkdir -p "$dir/seeds/fuzz_scenario"
  cp examples/battles/*.json "$dir/seeds/fuzz_scenario/"
  mkdir -p "$dir/artifacts"
  local f name
  for f in "$dir"/fuzz/fuzz_*; do
    [ -x "$f" ] || continue
    name=$(basename "$f")
    mkdir -p "$dir/corpus/$name" "$dir/seeds/$name"
    # The inputs of faults found before (fuzz/regressions/) run first.
    local regressions=()
    [ -d "fuzz/regressions/$name" ] && regressions=("fuzz/regressions/$name")
    if ! "$f" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$dir/artifacts/$name-" "$dir/corpus/$name" "$dir/seeds/$name" \
      "${regressions[@]}" >"$dir/$name.log" 2>&1; then
      tail -n 60 "$dir/$name.log" >&2
      echo "fuzzer $name failed; its input is in $dir/artifacts/" >&2
      return 1
    fi
    echo "$name: $(grep -E '^Done' "$dir/$name.log")"
  done
}

# The same battles on every build: each sample battle at seeds 1 to 8,
# played by every build folder of the steps above that is there (at least
# two, run gcc and clang first), digest by digest.
step_digests() {
  local builds=() b s seed out ref="" first=""
  for b in build-test build-asan build-clang build-tsan; do
    [ -x "$b/apps/battleai" ] && builds+=("$b")
  done
  if [ ${#builds[@]} -lt 2 ]; then
    echo "digests: needs at least two builds (run the gcc and clang steps first)" >&2
    return 1
  fi
  for b in "${builds[@]}"; do
    out=""
    for s in examples/battles/*.json; do
      for seed in 1 2 3 4 5 6 7 8; do
        out+="$(basename "$s") seed $seed $("$b/apps/battleai" simulate "$s" --seed "$seed" --digest)"$'\n'
      done
    done
    if [ -z "$first" ]; then
      first=$b
      ref=$out
    elif [ "$out" != "$ref" ]; then
      diff <(printf '%s' "$ref") <(printf '%s' "$out") >&2 || true
      echo "digests: $b differs from $first" >&2
      return 1
    fi
  done
  echo "digests: $(printf '%s' "$ref" | wc -l) battles, the same digests in ${builds[*]}"
}
# ---- end of the reliability block -------------------------------------------

# ---- Other processors: arm64 under emulation --------------------------------
# The dependencies' arm64 packages, unpacked (never installed: the arm64
# libsimdjson-dev would replace the amd64 one) into a sysroot folder.
arm64_packages=(libsimdjson-dev:arm64 libsimdjson14:arm64 libfmt-dev:arm64 libfmt9:arm64
                libxxhash-dev:arm64 libxxhash0:arm64 libcli11-dev)

arm64_sysroot() {
  local sysroot=$1 SUDO="" d
  [ -f "$sysroot/unpacked" ] && return 0
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  rm -rf "$sysroot"
  mkdir -p "$sysroot/debs"
  # apt-get download needs the arm64 package lists; this installs nothing.
  if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    $SUDO dpkg --add-architecture arm64
    $SUDO apt-get update
  fi
  if ! (cd "$sysroot/debs" && apt-get download "${arm64_packages[@]}"); then
    $SUDO apt-get update
    (cd "$sysroot/debs" && apt-get download "${arm64_packages[@]}")
  fi
  for d in "$sysroot"/debs/*.deb; do
    dpkg -x "$d" "$sysroot"
  done
  touch "$sysroot/unpacked"
}

# The digests of every sample battle at seeds 1 to 8, one line each, played
# by the program given as the arguments.
battle_digests() {
  local s seed
  for s in examples/battles/*.json; do
    for seed in 1 2 3 4 5 6 7 8; do
      echo "$(basename "$s") seed $seed $("$@" simulate "$s" --seed "$seed" --digest)"
    done
  done
}

# The x86-64 side is the gcc step's build (brought up to date), or a
# Release build of the program alone when that step has not run.
step_arm64() {
  local dir=build-arm64 ref_dir=build-test
  scripts/deps.sh arm64
  arm64_sysroot "$dir/sysroot"
  cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake \
    -DBATTLEAI_ARM64_SYSROOT="$PWD/$dir/sysroot" -DCMAKE_BUILD_TYPE=Release -DBATTLEAI_WERROR=ON \
    -DBATTLEAI_BUILD_TESTS=OFF -DBATTLEAI_BUILD_BENCH=OFF -DBATTLEAI_BUILD_EXAMPLES=OFF \
    -DBATTLEAI_INSTALL=OFF
  cmake --build "$dir" -j"$jobs" --target battleai_cli
  if ! readelf -h "$dir/apps/battleai" | grep -q AArch64; then
    echo "arm64: $dir/apps/battleai is not an aarch64 program" >&2
    return 1
  fi
  if [ ! -f "$ref_dir/CMakeCache.txt" ]; then
    ref_dir=$dir/x86-64
    cmake -S . -B "$ref_dir" -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=Release \
      -DBATTLEAI_WERROR=ON -DBATTLEAI_BUILD_TESTS=OFF -DBATTLEAI_BUILD_BENCH=OFF \
      -DBATTLEAI_BUILD_EXAMPLES=OFF -DBATTLEAI_INSTALL=OFF
  fi
  cmake --build "$ref_dir" -j"$jobs" --target battleai_cli
  local ref out
  ref=$(battle_digests "$ref_dir/apps/battleai")
  out=$(battle_digests qemu-aarch64 -L /usr/aarch64-linux-gnu \
    -E LD_LIBRARY_PATH="$PWD/$dir/sysroot/usr/lib/aarch64-linux-gnu" "$dir/apps/battleai")
  if [ "$out" != "$ref" ]; then
    diff <(printf '%s\n' "$ref") <(printf '%s\n' "$out") >&2 || true
    echo "arm64: the aarch64 digests differ from those of $ref_dir" >&2
    return 1
  fi
  # Equal is not enough: a program that printed nothing would be equal too.
  if printf '%s\n' "$ref" | grep -qvE ' [0-9a-f]{16}$'; then
    printf '%s\n' "$ref" | grep -vE ' [0-9a-f]{16}$' >&2
    echo "arm64: a battle gave no digest" >&2
    return 1
  fi
  echo "arm64: $(printf '%s\n' "$ref" | wc -l) battles, the same digests on aarch64 and in $ref_dir"
}

start=$SECONDS
for s in "${steps[@]}"; do
  if ! declare -F "step_$s" >/dev/null; then
    echo "unknown step: $s (steps: gcc asan clang tsan consumer slurm fuzz digests arm64)" >&2
    exit 2
  fi
  echo "=== $s"
  t=$SECONDS
  "step_$s"
  echo "=== $s passed in $((SECONDS - t)) s"
done
echo "=== all passed in $((SECONDS - start)) s: ${steps[*]}"
