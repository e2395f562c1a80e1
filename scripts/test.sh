#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the release build
# (warnings are errors), the same suite under AddressSanitizer + UBSan, the
# fuzz targets for a bounded time, and a build without the Widgets layer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

bash scripts/build.sh release
ctest --test-dir build/release --output-on-failure -j "$(nproc)"

bash scripts/build.sh nogui

bash scripts/build.sh asan
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
ctest --test-dir build/asan --output-on-failure -j "$(nproc)"
bash scripts/run-fuzzers.sh build/asan "${KELVO_FUZZ_SECONDS:-360}"
echo "All tests passed."
