#!/usr/bin/env bash
# Compares the resampler of kelvo-cli with libvips and ImageMagick on the same
# pictures (a 4000x3000 photo to 1000x750, a 400x100 logo to 1600x400), one
# thread each. Every tool's start-up, decode and encode time is measured with
# the same command without the resize and subtracted; times are CPU times
# (user + system) of each command, the median of several runs, so cheap
# filters on a busy machine may show "-" (no measurable difference). A tool
# that is not installed is skipped (this script installs nothing:
# apt-get install libvips-tools imagemagick).
#   bench/compare_resample.sh [BUILD_DIR]   (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
bench="$build/bench/bench_resample"
cli="$build/src/cli/kelvo-cli"
for exe in "$bench" "$cli"; do
  [ -x "$exe" ] || { echo "missing $exe: build it first (scripts/build.sh release)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" --write-pictures "$work"

vips_exe=$(command -v vips || true)
magick_exe=$(command -v magick || command -v convert || true)
[ -n "$vips_exe" ] || echo "vips not found: libvips columns skipped"
if [ -n "$magick_exe" ] && ! "$magick_exe" -version 2>/dev/null | grep -q ImageMagick; then magick_exe=""; fi
[ -n "$magick_exe" ] || echo "ImageMagick not found: ImageMagick columns skipped"

python3 - "$work" "$cli" "$vips_exe" "$magick_exe" <<'PY'
import os, statistics, subprocess, sys
work, cli, vips, magick = sys.argv[1:5]
RUNS = 5
env1 = dict(os.environ, VIPS_CONCURRENCY="1", OMP_NUM_THREADS="1", MAGICK_THREAD_LIMIT="1")

# CPU time (user + system) of the command, so that other work on the
# machine does not blur the figures; the median of RUNS runs.
def median_time(cmd):
    times = []
    for _ in range(RUNS):
        p = subprocess.Popen(cmd, env=env1, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        err = p.stderr.read()
        _, status, usage = os.wait4(p.pid, 0)
        p.returncode = os.waitstatus_to_exitcode(status)
        if p.returncode != 0:
            raise RuntimeError(" ".join(cmd) + ": " + err.decode(errors="replace").strip())
        times.append(usage.ru_utime + usage.ru_stime)
    return statistics.median(times)

def rate(megapixels, cmd, base):
    try:
        spent = median_time(cmd) - median_time(base)
    except RuntimeError as e:
        print("  failed:", e)
        return None
    return megapixels / spent if spent > 0 else None

P = lambda name: os.path.join(work, name)
jobs = [("down", "photo", 4000 * 3000 / 1e6, "1000x750", 0.25), ("up", "logo", 1600 * 400 / 1e6, "1600x400", 4)]
# our method, ImageMagick filter, libvips kernel (None: no such kernel)
filters = [("Box", "Box", None), ("Triangle", "Triangle", "linear"), ("Hermite", "Hermite", None),
           ("Bell", "Quadratic", None), ("Spline", "Cubic", None), ("Lanczos", "Lanczos", "lanczos3"),
           ("Mitchell", "Mitchell", "mitchell")]
fmt = lambda v: "%8.1f" % v if v else "%8s" % "-"
ratio = lambda a, b: "%7.2f" % (a / b) if a and b else "%7s" % "-"
for kind, pic, mp, size, factor in jobs:
    print("\n%s: %s -> %s, megapixels per second (%s), one thread" %
          ("downscale" if kind == "down" else "upscale", pic, size, "source" if kind == "down" else "target"))
    print("%-9s %8s %8s %8s %7s %7s" % ("filter", "kelvo", "vips", "magick", "k/vips", "k/mag"))
    base_k = [cli, "resample", P(pic + ".bmp"), "-o", P("base.bmp"), "--percent", "100"]
    base_v = [vips, "copy", P(pic + ".ppm"), P("base.v")] if vips else None
    base_m = [magick, "-limit", "thread", "1", P(pic + ".ppm"), P("base.ppm")] if magick else None
    for ours, im, vk in filters:
        k = rate(mp, [cli, "resample", P(pic + ".bmp"), "-o", P("k.bmp"), "--method", ours, "--size", size], base_k)
        v = rate(mp, [vips, "resize", P(pic + ".ppm"), P("v.v"), str(factor), "--kernel", vk, "--gap", "0"],
                 base_v) if vips and vk else None
        m = rate(mp, [magick, "-limit", "thread", "1", P(pic + ".ppm"), "-filter", im, "-resize", size + "!",
                      P("m.ppm")], base_m) if magick else None
        print("%-9s %s %s %s %s %s" % (ours, fmt(k), fmt(v), fmt(m), ratio(k, v), ratio(k, m)))
PY
