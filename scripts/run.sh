#!/usr/bin/env bash
# Builds the layer, the reference engine and the battleai program, then plays
# the sample 5v5 battle and prints its summary.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=${BATTLEAI_JOBS:-$(nproc)}  # parallel build jobs
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBATTLEAI_BUILD_TESTS=OFF
cmake --build build -j"$jobs" --target battleai_cli
build/apps/battleai simulate examples/battles/5v5.json
