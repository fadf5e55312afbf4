#!/usr/bin/env bash
# Installs what is needed, builds, and runs the demo: a window of the platform
# showing the bundled test chart. Without a display it runs headless and
# writes the screen to build/demo.png.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  exec build/default/bin/tsdemo "$@"
fi
build/default/bin/tsdemo --screenshot build/demo.png "$@"
echo "wrote build/demo.png"
