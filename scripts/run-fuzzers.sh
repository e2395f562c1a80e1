#!/usr/bin/env bash
# Runs every fuzz target of a build folder for a bounded time each, starting
# from its seed corpus in fuzz/corpus/<name>/ (new inputs go to a scratch copy).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/asan}
seconds=${2:-20}
shopt -s nullglob
for exe in "$build"/fuzz/fuzz_*; do
  [ -x "$exe" ] || continue
  name=$(basename "$exe"); name=${name#fuzz_}
  work=$(mktemp -d)
  if [ -d "fuzz/corpus/$name" ]; then cp -r "fuzz/corpus/$name/." "$work/"; fi
  echo "fuzzing $name for ${seconds}s"
  "$exe" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=0 "$work" 2>"$work.log" \
    || { tail -60 "$work.log"; echo "fuzz target $name failed" >&2; exit 1; }
  rm -rf "$work" "$work.log"
done
