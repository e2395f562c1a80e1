// GIF encoding of a 336 x 192 card (few colours: exact palette) and a
// 1000 x 600 photo-like picture (quantized): time, bytes and PSNR against
// the source, ending with a summary.

#include "PhotoLike.h"
#include "core/graphics/CardImage.h"
#include "core/graphics/GifCodec.h"

#include <benchmark/benchmark.h>

#include <map>

namespace {

using kelvo::Bitmap;

const Bitmap &card() {
  // Each picture is made once, on first use; encode's arguments call these before its timing loop.
  static const Bitmap b = kelvo::bench::flatCard();
  return b;
}
const Bitmap &photo() {
  static const Bitmap b = kelvo::bench::photoLike(1000, 600);
  return b;
}

struct Figure {
  double ms = 0;
  double cpuMs = 0;
  std::size_t bytes = 0;
  double psnr = 0;
};
// Filled from two sides: encode sets bytes and PSNR, Collect sets the times; the map keeps rows in
// name order.
std::map<std::string, Figure> figures;

void encode(benchmark::State &state, const Bitmap &source, const std::string &name) {
  std::vector<std::uint8_t> gif;
  for (auto _ : state) {
    gif = kelvo::CardImageBytes(source);
    benchmark::DoNotOptimize(gif.data());
  }
  // Only the last encoding is decoded and compared; a GIF that ReadGif cannot read scores 0 dB.
  const auto back = kelvo::ReadGif(gif);
  Figure &f = figures[name];
  f.bytes = gif.size();
  f.psnr = back ? kelvo::bench::psnr(source, *back) : 0;
  state.counters["bytes"] = static_cast<double>(gif.size());
  state.counters["PSNR"] = f.psnr;
}

void card336x192(benchmark::State &state) { encode(state, card(), "card 336x192"); }
void photo1000x600(benchmark::State &state) { encode(state, photo(), "photo 1000x600"); }
// MinTime sets the least number of seconds each benchmark runs.
BENCHMARK(card336x192)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(photo1000x600)->Unit(benchmark::kMillisecond)->MinTime(1.0);

class Collect : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run> &runs) override {
    for (const Run &r : runs) {
      // Any run not named card336x192 is filed as the photo.
      const std::string n = r.run_name.function_name == "card336x192" ? "card 336x192" : "photo 1000x600";
      figures[n].ms = r.GetAdjustedRealTime(); // in the run's unit: ms
      figures[n].cpuMs = r.GetAdjustedCPUTime();
    }
    // Passing the runs on keeps Google Benchmark's own table.
    ConsoleReporter::ReportRuns(runs);
  }
};

} // namespace

int main(int argc, char **argv) {
  // No Qt application is made here; the library starts directly with the collecting reporter.
  benchmark::Initialize(&argc, argv);
  Collect reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nGIF encoding\n%-16s %10s %10s %10s %10s\n", "picture", "ms", "cpu ms", "bytes", "PSNR dB");
  for (const auto &[name, f] : figures)
    std::printf("%-16s %10.3f %10.3f %10zu %10.2f\n", name.c_str(), f.ms, f.cpuMs, f.bytes, f.psnr);
  benchmark::Shutdown();
  return 0;
}
