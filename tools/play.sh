#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Extra arguments go to busyroad,
# e.g. tools/play.sh --scene PhysicsPlayground
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target busyroad
exec build/release/src/busyroad "$@"
