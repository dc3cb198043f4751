#!/usr/bin/env bash
# Takes the pictures of both structure editors in docs/editors under a virtual X display.
# Usage: docs/editors/screenshots.sh [BUILD-DIR]   (default: build)
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$here/build}
cmake --build "$build" --target zvt_editors_tests -j2
unset QT_QPA_PLATFORM
ZVT_EDITORS_POSNETKI="$here/docs/editors" xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$build/zvt_editors_tests" --gtest_filter='EditorFixture.Posnetki'
