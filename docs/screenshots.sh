#!/usr/bin/env bash
# Takes the screenshots of the desktop in docs/images under a virtual X display (Xvfb).
# Usage: docs/screenshots.sh [BUILD-DIR]   (default: build)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
cmake --build "$build" --target zvt-desktop-screenshots -j2
unset QT_QPA_PLATFORM ZVT_BATCH
xvfb-run -a -s "-screen 0 1280x1024x24" "$build/zvt-desktop-screenshots" "$here/docs/images"
