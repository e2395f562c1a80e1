#!/usr/bin/env bash
# Configures and builds one build folder.
#   scripts/build.sh release   -> build/release (warnings are errors)
#   scripts/build.sh asan      -> build/asan (clang, ASan + UBSan, fuzz targets)
#   scripts/build.sh nogui     -> build/nogui (core, cli and server without Widgets)
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-release}
shift || true
export CCACHE_DIR=${CCACHE_DIR:-$PWD/.ccache}
jobs=${KELVO_JOBS:-$(nproc)}
case "$kind" in
  release)
    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVO_WERROR=ON >/dev/null
    cmake --build build/release -j "$jobs" "$@" ;;
  asan)
    CC=clang-14 CXX=clang++-14 cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DKELVO_SANITIZE=ON -DKELVO_FUZZ=ON -DKELVO_BENCH=OFF >/dev/null
    cmake --build build/asan -j "$jobs" "$@" ;;
  nogui)
    cmake -S . -B build/nogui -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELVO_GUI=OFF \
      -DKELVO_WERROR=ON -DKELVO_TESTS=OFF -DKELVO_BENCH=OFF >/dev/null
    cmake --build build/nogui -j "$jobs" "$@" ;;
  *) echo "unknown build kind: $kind (release, asan or nogui)" >&2; exit 2 ;;
esac
