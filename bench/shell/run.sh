#!/usr/bin/env bash
# Shell benchmark: start-to-mounted against Chromium on the same interface,
# asset request cost and sizes. Run from the repository root after the build.
# Prints figures; never fails on them.
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${BUILD_DIR:-build}"
for file in "$build/qivo-pos" "$build/bench/shell/qivo-shell-bench" Frontend/dist/index.html; do
  [ -e "$file" ] || { echo "missing $file: build first (make shell)" >&2; exit 1; }
done
if [ -n "${DISPLAY:-}" ]; then
  exec python3 bench/shell/bench.py "$build"
fi
exec xvfb-run -a -s "-screen 0 1920x1080x24" python3 bench/shell/bench.py "$build"
