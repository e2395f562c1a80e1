// Resampling speed: a 4000 x 3000 24-bit photo to 1000 x 750 and a 400 x 100
// logo to 1600 x 400 with each of the seven filters, one thread. Prints
// megapixels per second (source pixels for the downscale, target pixels for
// the upscale) and ends with a summary table.
//   bench_resample --write-pictures DIR   writes the two pictures as PPM and
//   BMP for the comparison script and exits.

#include "PhotoLike.h"
#include "core/document/BmpCodec.h"
#include "core/graphics/Resampler.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <map>

namespace {

using kelvo::Bitmap;

const Bitmap &photo() {
  static const Bitmap b = kelvo::bench::photoLike(4000, 3000);
  return b;
}
const Bitmap &logo() {
  static const Bitmap b = kelvo::bench::photoLike(400, 100, 3);
  return b;
}

void downscale(benchmark::State &state) {
  const auto &f = kelvo::ResampleFilterAt(static_cast<int>(state.range(0)));
  const Bitmap &src = photo();
  for (auto _ : state)
    benchmark::DoNotOptimize(kelvo::Resample(src, 1000, 750, f));
  state.counters["MP/s"] = benchmark::Counter(src.width() * 1e-6 * src.height(), benchmark::Counter::kIsIterationInvariantRate);
  state.SetLabel(f.name);
}

void upscale(benchmark::State &state) {
  const auto &f = kelvo::ResampleFilterAt(static_cast<int>(state.range(0)));
  const Bitmap &src = logo();
  for (auto _ : state)
    benchmark::DoNotOptimize(kelvo::Resample(src, 1600, 400, f));
  state.counters["MP/s"] = benchmark::Counter(1600e-6 * 400, benchmark::Counter::kIsIterationInvariantRate);
  state.SetLabel(f.name);
}

BENCHMARK(downscale)->DenseRange(0, kelvo::kResampleFilterCount - 1)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(upscale)->DenseRange(0, kelvo::kResampleFilterCount - 1)->Unit(benchmark::kMillisecond)->MinTime(0.3);

// Keeps the MP/s of every run for the summary.
class Collect : public benchmark::ConsoleReporter {
public:
  std::map<std::string, std::map<std::string, double>> figures; // filter -> kind -> MP/s
  void ReportRuns(const std::vector<Run> &runs) override {
    for (const Run &r : runs) {
      const auto it = r.counters.find("MP/s");
      if (it != r.counters.end())
        figures[r.report_label][r.run_name.function_name] = it->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

bool writePictures(const std::string &dir) {
  for (const auto &[name, b] : {std::pair<const char *, const Bitmap *>{"photo", &photo()}, {"logo", &logo()}}) {
    if (!kelvo::bench::writePpm(*b, dir + "/" + name + ".ppm"))
      return false;
    const auto bmp = kelvo::WriteBmp(*b);
    std::ofstream(dir + "/" + name + ".bmp", std::ios::binary)
        .write(reinterpret_cast<const char *>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
  }
  return true;
}

} // namespace

int main(int argc, char **argv) {
  if (argc == 3 && std::strcmp(argv[1], "--write-pictures") == 0)
    return writePictures(argv[2]) ? 0 : 1;
  benchmark::Initialize(&argc, argv);
  Collect reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nresample, one thread, megapixels per second\n%-10s %22s %20s\n", "filter",
              "4000x3000->1000x750", "400x100->1600x400");
  for (const auto &f : kelvo::ResampleFilters()) {
    auto &m = reporter.figures[f.name];
    std::printf("%-10s %22.1f %20.1f\n", f.name, m["downscale"], m["upscale"]);
  }
  benchmark::Shutdown();
  return 0;
}
