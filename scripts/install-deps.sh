#!/usr/bin/env bash
# Installs every Debian package that building, testing and running the suite
# needs. This is the only list of them. Does nothing when all are present.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ clang libclang-rt-14-dev ccache pkg-config clang-format
  python3  # the include-cycle check
  libgtest-dev libgmock-dev libbenchmark-dev
  libjpeg62-turbo-dev  # the JPEG encoder's bench against libjpeg-turbo (never linked into the suite)
  # the platform layer: on-screen backend, fonts, code page 932 (glibc iconv)
  libsdl2-dev libx11-dev libfreetype-dev libpng-dev fonts-ipafont-gothic fonts-ipafont-mincho xfonts-shinonome unifont
  # the plug-ins of today's formats
  libwebp-dev libgif-dev
  # manual pages from the programs' --help
  help2man
  # independent tools the tests compare against
  libjpeg-turbo-progs imagemagick libtiff-tools poppler-utils webp
  # the on-screen tests
  xvfb xauth xdotool xclip  # xclip: the host clipboard's tests
  # the install test: desktop entries and manual pages
  desktop-file-utils man-db
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
