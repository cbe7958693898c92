#!/usr/bin/env bash
# Draws the video banner's built-in clip (assets/video/banner_builtin.mp4) with tools/clipgen.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-release}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target clipgen -j 3 >/dev/null
"build/$preset/tools/clipgen/clipgen" assets/video/banner_builtin.mp4 4
ls -l assets/video/banner_builtin.mp4
