#!/usr/bin/env bash
# Runs every fuzz target of a build folder, one after the other, starting from
# its seed corpus in fuzz/corpus/<name>/ (new inputs go to a scratch copy).
#
#   scripts/run-fuzzers.sh [BUILD [SECONDS]]     (defaults: build/asan 360)
#
# SECONDS is the fuzzing time of the whole run, shared by weight:
#   weight 4  what the service runs on request bodies and targets:
#             server_connection, server_layout, server_query, unscramble
#   weight 2  file parsers the service also reaches through a layout block:
#             design_file, bmp_reader
#   weight 1  every other target
# A target gets SECONDS * weight / (sum of the weights of the targets built),
# at least 1 s. With the 23 targets of a full build the weights sum to 37, so
# the default 360 s gives 38 s to each request parser, 19 s to the design file
# and BMP readers and 9 s to each of the other seventeen; with start-up and
# corpus loading the whole stage stays under 7 minutes on 2 cores.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/asan}
seconds=${2:-360}

weight() {
  case "$1" in
    server_connection | server_layout | server_query | unscramble) echo 4 ;;
    design_file | bmp_reader) echo 2 ;;
    *) echo 1 ;;
  esac
}

shopt -s nullglob
targets=()
total=0
for exe in "$build"/fuzz/fuzz_*; do
  [ -x "$exe" ] || continue
  targets+=("$exe")
  name=$(basename "$exe"); name=${name#fuzz_}
  total=$((total + $(weight "$name")))
done
[ "$total" -gt 0 ] || { echo "no fuzz targets in $build/fuzz" >&2; exit 1; }

for exe in "${targets[@]}"; do
  name=$(basename "$exe"); name=${name#fuzz_}
  share=$((seconds * $(weight "$name") / total))
  [ "$share" -ge 1 ] || share=1
  work=$(mktemp -d)
  if [ -d "fuzz/corpus/$name" ]; then cp -r "fuzz/corpus/$name/." "$work/"; fi
  echo "fuzzing $name for ${share}s"
  "$exe" -max_total_time="$share" -rss_limit_mb=2048 -timeout=10 -print_final_stats=0 "$work" 2>"$work.log" \
    || { tail -60 "$work.log"; echo "fuzz target $name failed" >&2; exit 1; }
  rm -rf "$work" "$work.log"
done
