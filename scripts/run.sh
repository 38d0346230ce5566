#!/usr/bin/env bash
# Builds the layer and its tools, then checks the bundled sample configuration.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=${BATTLEAI_JOBS:-$(nproc)}  # parallel build jobs
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBATTLEAI_BUILD_TESTS=OFF
cmake --build build -j"$jobs" --target battleai_cli
build/apps/battleai check examples/config_data
