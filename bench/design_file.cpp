// Building and parsing a design file of 200 text items and two 1000 x 1000
// 24-bit pictures with their unscaled copies, against a plain copy of the
// same bytes.
#include "core/document/DesignFile.h"
#include "core/document/FixedTextMetrics.h"
#include "core/document/TUserInfo.h"
#include "core/text/TLang.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace {

// lang and metrics are declared before doc, so they are built before it and destroyed after it.
struct Fixture {
  kelvo::TLang lang;
  kelvo::FixedTextMetrics metrics;
  std::unique_ptr<kelvo::TUserInfo> doc;
  std::vector<std::uint8_t> bytes;

  Fixture() {
    lang.LoadBuiltInTable();
    doc = std::make_unique<kelvo::TUserInfo>(lang, metrics);
    for (int i = 0; i < 200; ++i) {
      // Half the items are notes counted from kFirstNoteItem; the other half are numbered 400 to
      // 499.
      const int n = i < 100 ? kelvo::kFirstNoteItem + i : 300 + i;
      doc->SetEntry(n, "Line " + std::to_string(i) + " of the card with some text");
      doc->SetItemText(n, doc->GetEntry(n));
      doc->SetItemPos(n, i, 2 * i);
    }
    for (int p = 0; p < 2; ++p) {
      kelvo::Bitmap pic(1000, 1000, 24);
      for (int y = 0; y < 1000; ++y)
        for (int x = 0; x < 1000; ++x)
          pic.row(y)[3 * x] = static_cast<std::uint8_t>(x ^ y ^ p);
      doc->SetItemText(kelvo::kFirstPictureItem + p, "picture.bmp", &pic);
      // Each picture is stored a second time at its unscaled item number, with no file name.
      doc->SetItemText(kelvo::kFirstPictureItem + p + kelvo::kUnscaledPictureOffset, "", &pic);
    }
    // These bytes give the size used for throughput in all three benchmarks.
    bytes = kelvo::BuildDesignBytes(*doc, false);
  }
};

Fixture &fixture() {
  // Built on the first call, before any timing loop starts, and shared by every benchmark.
  static Fixture f;
  return f;
}

void BM_BuildDesignBytes(benchmark::State &state) {
  Fixture &f = fixture();
  for (auto _ : state) {
    auto b = kelvo::BuildDesignBytes(*f.doc, false);
    benchmark::DoNotOptimize(b.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(f.bytes.size()));
}

void BM_ParseDesignBytes(benchmark::State &state) {
  Fixture &f = fixture();
  // One target is parsed into on every pass, each pass overwriting the last.
  kelvo::TUserInfo target(f.lang, f.metrics);
  for (auto _ : state) {
    const bool ok = kelvo::ParseDesignBytes(target, f.bytes, false);
    benchmark::DoNotOptimize(ok);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(f.bytes.size()));
}

void BM_MemcpySameBytes(benchmark::State &state) {
  Fixture &f = fixture();
  std::vector<std::uint8_t> copy(f.bytes.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), f.bytes.data(), f.bytes.size());
    benchmark::DoNotOptimize(copy.data());
    // Makes the copied bytes count as written, so the copy cannot be dropped.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(f.bytes.size()));
}

} // namespace

BENCHMARK(BM_BuildDesignBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseDesignBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpySameBytes)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
