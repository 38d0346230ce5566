#!/usr/bin/env bash
# Builds the library, the engine and the battleai program optimised across
# source files (link-time) and by the profile of the sample battles
# (profile-guided), for a battle server or a simulator farm:
#   scripts/pgo.sh [BUILD_DIR]        (default build-pgo)
#   CXX=clang++ scripts/pgo.sh        Clang instead of GCC
# Stage one builds instrumented targets in BUILD_DIR and plays every battle
# of examples/battles/ at 16 seeds on one thread; stage two rebuilds in the
# same folder from that profile. The rebuilt program must give the digests
# of the instrumented one (an ordinary optimised build) for every sample at
# seeds 1 to 8: the script fails otherwise. The result is
# BUILD_DIR/apps/battleai, and BUILD_DIR/libbattleai.a for a host that links
# the layer with the same compiler's link-time optimiser.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-pgo}
cxx=${CXX:-g++}
jobs=${BATTLEAI_JOBS:-$(nproc)}
scripts/deps.sh
case "$cxx" in
  *clang*) scripts/deps.sh pgo ;;
esac

# The digests of every sample battle at seeds 1 to 8, one line each.
digests() {
  local s seed
  for s in examples/battles/*.json; do
    for seed in 1 2 3 4 5 6 7 8; do
      printf '%s %s ' "$s" "$seed"
      "$dir/apps/battleai" simulate "$s" --seed "$seed" | sed -n 's/^digest //p'
    done
  done
}

configure() {
  cmake -S . -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=Release \
    -DBATTLEAI_LTO=ON -DBATTLEAI_INSTALL=OFF -DBATTLEAI_BUILD_TESTS=OFF -DBATTLEAI_BUILD_BENCH=OFF \
    -DBATTLEAI_BUILD_EXAMPLES=OFF -DBATTLEAI_PGO="$1" -DBATTLEAI_PGO_DIR="$profile" >/dev/null
  cmake --build "$dir" -j"$jobs"
}

case "$dir" in
  /*) profile="$dir/pgo-profile" ;;
  *) profile="$(pwd)/$dir/pgo-profile" ;;
esac
rm -rf "$profile"
configure generate
# The instrumented runs' own notes (Clang's runtime reports value counters
# it ran out of) go to a log beside the profile.
mkdir -p "$profile"
log="$profile/training.log"
for s in examples/battles/*.json; do
  "$dir/apps/battleai" batch "$s" --seeds 16 --threads 1 >/dev/null 2>>"$log"
done
plain=$(digests 2>>"$log")
case "$cxx" in
  *clang*)
    merge=$(command -v llvm-profdata || true)
    [ -n "$merge" ] || { echo "pgo: llvm-profdata is not installed" >&2; exit 1; }
    "$merge" merge -o "$profile/battleai.profdata" "$profile"/*.profraw >>"$log" 2>&1 ||
      { echo "pgo: merging the profile failed (see $log)" >&2; exit 1; }
    ;;
esac
configure use
if [ "$(digests)" != "$plain" ]; then
  echo "pgo: the profile-guided program gives other digests than the ordinary build" >&2
  exit 1
fi
echo "pgo: $dir/apps/battleai is built; its digests equal the ordinary build's"
