#!/usr/bin/env bash
# Installs what is needed, builds, and opens the bundled sample picture in
# the editor. Without a display it runs headless and writes the screen (the
# frame, the tool palette and the document) to build/demo.png.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
sample=build/default/bin/samples/chart.bmp
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  exec build/default/bin/tsedit "$@" "$sample"
fi
build/default/bin/tsedit --screenshot build/demo.png "$@" "$sample"
echo "wrote build/demo.png"
