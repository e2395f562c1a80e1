#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs to build, run and test.
# Only packages that are missing are installed; safe to run again.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-image-formats-plugins libqt6svg6
  libgl-dev
  libgif-dev libsqlite3-dev libsodium-dev libssl-dev zlib1g-dev
  # The service's PostgreSQL store (client library), and what its tests
  # run it against: a throwaway cluster, nginx in front of two nodes.
  libpq-dev postgresql nginx-light openssl
  libemf2svg-dev libuemf-dev libwmf-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev libfuzzer-14-dev
  fonts-liberation2 fonts-dejavu-core
  # Fallback fonts, so that card texts in other scripts show real glyphs:
  # Chinese, Japanese and Korean; Devanagari (DejaVu Sans covers Greek,
  # Cyrillic, Hebrew and Arabic).
  fonts-wqy-microhei fonts-lohit-deva
  xvfb xauth x11-apps
  python3 curl
  poppler-utils
)
# `--walk` adds what a person needs to drive the program by hand under Xvfb:
# a small window manager, xdotool, screen capture, and a browser that takes
# pictures of the service's pages headless.
# `--mail-programs` adds a real Thunderbird for tests/e2e/thunderbird_keeps_signature.sh.
# `--bench` adds the load generator the server benchmarks use.
for option in "$@"; do
  case "$option" in
    --walk) PACKAGES+=(openbox xdotool imagemagick chromium) ;;
    --mail-programs) PACKAGES+=(thunderbird) ;;
    --bench) PACKAGES+=(wrk) ;;
    *) echo "unknown option: $option (--walk, --mail-programs, --bench)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
