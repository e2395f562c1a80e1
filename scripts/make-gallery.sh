#!/usr/bin/env bash
# Regenerates the service's starter templates and their preview images in
# server/gallery/: kelvo-make-gallery writes the .kt files (with the
# program's own document code) and a sample card; each preview is the sample
# card laid out with the template (kelvo-cli design apply-template), drawn
# by kelvo-cli render as a GIF.
#
#   scripts/make-gallery.sh            (builds what it needs in build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
KELVO_JOBS=${KELVO_JOBS:-2} bash scripts/build.sh release --target kelvo-make-gallery kelvo-cli
build=build/release
out=server/gallery
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export QT_QPA_PLATFORM=offscreen
mkdir -p "$out"
rm -f "$out"/*.kt "$out"/*.gif
"$build/tools/gallery/kelvo-make-gallery" "$out" "$scratch/sample.kc"
while IFS='|' read -r name _; do
  case "$name" in ''|'#'*) continue ;; esac
  "$build/src/cli/kelvo-cli" design apply-template "$out/$name.kt" --to "$scratch/sample.kc" -o "$scratch/$name.kc"
  "$build/src/cli/kelvo-cli" render "$scratch/$name.kc" -o "$out/$name.gif"
done < "$out/gallery.txt"
echo "gallery: $(grep -vc '^#' "$out/gallery.txt") templates in $out"
