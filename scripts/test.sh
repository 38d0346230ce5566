#!/usr/bin/env bash
# The project's test command (CI runs it through .ci/run). Each step builds
# in its own folder; the first five run the whole suite:
#   gcc      GCC, warnings as errors; with the browser test of the HTML
#            report (installs chromium and chromium-driver when missing)
#   asan     GCC with the address and undefined behaviour sanitizers
#            (float-cast-overflow included)
#   clang    Clang, warnings as errors (the phone clients' compiler)
#   clang-asan Clang with the same sanitizers: float-cast-overflow (a
#            double out of an integer's range converted to it), which
#            -fsanitize=undefined leaves out, fails the suite here too
#   tsan     GCC with the thread sanitizer
#   consumer a small host project that takes the layer through
#            add_subdirectory (Clang), then through find_package (GCC) after
#            an install into a temporary prefix; both compile every public
#            header on its own
#   fuzz     the libFuzzer targets (Clang, address and undefined behaviour
#            sanitizers), each run for a short bounded time from the seeds
#   digests  the sample battles at several seeds played by each build made
#            above (GCC -O2, GCC -O0 with sanitizers, Clang, thread
#            sanitizer): every build must give the same digests
# With arguments, only the named steps run: scripts/test.sh gcc clang
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=${BATTLEAI_JOBS:-$(nproc)}  # parallel build and test jobs
steps=("$@")
[ ${#steps[@]} -eq 0 ] && steps=(gcc asan clang clang-asan tsan consumer fuzz digests)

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

step_gcc() {
  scripts/deps.sh browser  # Chromium and chromedriver for the browser test
  configure_build_test build-test -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
}

step_asan() {
  local skip_label=browser
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    configure_build_test build-asan -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=Debug \
    -DBATTLEAI_SANITIZE=ON -DBATTLEAI_BUILD_BENCH=OFF
}

step_clang() {
  local skip_label=browser
  configure_build_test build-clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
}

step_clang-asan() {
  local skip_label=browser
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    configure_build_test build-clang-asan -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
    -DBATTLEAI_SANITIZE=ON -DBATTLEAI_BUILD_BENCH=OFF
}

step_tsan() {
  local skip_label=browser
  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    configure_build_test build-tsan -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBATTLEAI_SANITIZE_THREAD=ON -DBATTLEAI_BUILD_BENCH=OFF
}

prefix=""
trap 'if [ -n "$prefix" ]; then rm -rf "$prefix"; fi' EXIT

step_consumer() {
  prefix=$(mktemp -d)
  # Through add_subdirectory, built by Clang as a phone client builds it: the
  # parent gets the library only.
  rm -rf build-consumer-subdir
  cmake -S tests/consumer -B build-consumer-subdir -DCMAKE_CXX_COMPILER=clang++ \
    -DBATTLEAI_SOURCE_DIR="$PWD" -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build build-consumer-subdir -j"$jobs"
  ctest_run build-consumer-subdir
  # Through find_package: install the library and the engine into a fresh
  # prefix; the consumer links both and plays a battle.
  cmake -S . -B build-install -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBATTLEAI_BUILD_TESTS=OFF -DBATTLEAI_BUILD_BENCH=OFF -DBATTLEAI_BUILD_APPS=OFF \
    -DBATTLEAI_BUILD_ENGINE=ON -DBATTLEAI_BUILD_EXAMPLES=OFF
  cmake --build build-install -j"$jobs"
  cmake --install build-install --prefix "$prefix"
  rm -rf build-consumer-package
  cmake -S tests/consumer -B build-consumer-package -DCMAKE_CXX_COMPILER=g++ \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build build-consumer-package -j"$jobs"
  ctest_run build-consumer-package
}

# ---- Reliability: short fuzz runs ------------------------------------------
# Each fuzzer runs BATTLEAI_FUZZ_SECONDS (default 20), built in
# BATTLEAI_FUZZ_DIR (default build-fuzz), from the seeds of the sample
# configuration plus what earlier runs in that folder found. A crash, a
# sanitizer report or a hang (-timeout) fails the step and leaves the input
# in <folder>/artifacts/. The README says how to run them long.
step_fuzz() {
  local dir=${BATTLEAI_FUZZ_DIR:-build-fuzz} seconds=${BATTLEAI_FUZZ_SECONDS:-20}
  cmake -S . -B "$dir" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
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
  for b in build-test build-asan build-clang build-clang-asan build-tsan; do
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

start=$SECONDS
for s in "${steps[@]}"; do
  if ! declare -F "step_$s" >/dev/null; then
    echo "unknown step: $s (steps: gcc asan clang clang-asan tsan consumer fuzz digests)" >&2
    exit 2
  fi
  echo "=== $s"
  t=$SECONDS
  "step_$s"
  echo "=== $s passed in $((SECONDS - t)) s"
done
echo "=== all passed in $((SECONDS - start)) s: ${steps[*]}"
