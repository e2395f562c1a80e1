// Printing a full sheet of ten cards at 600 dpi into a PDF: texts with tags,
// a transparent 200 x 100 logo and a tiled background, both resampled from
// their unscaled originals. Ends with the median time of one sheet.

#include "GuiBenchMain.h"
#include "MedianTime.h"
#include "core/document/TUserInfo.h"
#include "core/graphics/PrintLayout.h"
#include "core/text/TLang.h"
#include "gfx/PrintSheet.h"
#include "gfx/QtTextMetrics.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

// Built on the first call to sample() and reused for every sheet after it.
struct Sample {
  kelvo::TLang lang;
  kelvo::gfx::QtTextMetrics metrics;
  std::unique_ptr<kelvo::TUserInfo> doc;

  Sample() {
    lang.LoadBuiltInTable();
    doc = std::make_unique<kelvo::TUserInfo>(lang, metrics);
    const std::pair<int, const char *> values[] = {
        {7, "Northwind Traders"}, {1, "Jane Q. Smith"}, {173, "Regional Sales Manager"},
        {15, "1200 Harbour Road"}, {39, "555 1234"},    {45, "555 9876"},
        {73, "jane@example.com"}, {76, "www.example.com"},
    };
    for (const auto &[n, t] : values) {
      doc->SetItemText(n, t);
      doc->FollowTag(n);
    }
    kelvo::Bitmap logo(200, 100, 24);
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 200; ++x) {
        const double dx = (x - 100) / 100.0, dy = (y - 50) / 50.0;
        // Pixels outside the ellipse of radius 0.98 take 0xFF00FF, the colour marked transparent
        // below; inside, the low byte repeats 0 to 127 along x.
        logo.setPixel(x, y, std::sqrt(dx * dx + dy * dy) > 0.98 ? 0xFF00FF
                                                                 : static_cast<std::uint32_t>(0x402000 + (x & 0x7F)));
      }
    logo.setTransparent(true);
    logo.setTransparentColor(0xFF00FF);
    doc->SetItemText(10000, "logo.bmp", &logo);
    doc->SetItemPos(10000, 130, 85);
    original(10000 + kelvo::kUnscaledPictureOffset, logo);
    kelvo::Bitmap tile(24, 24, 24);
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x)
        tile.setPixel(x, y, (x + y) % 12 < 3 ? 0xF0E6DC : 0xFAF6F2);
    doc->SetItemText(kelvo::kBackgroundPictureItem, "tile.bmp", &tile);
    original(kelvo::kUnscaledBackgroundItem, tile);
  }

  // An unscaled original at 100 % with the Box method.
  void original(int number, const kelvo::Bitmap &picture) {
    // SetItemText returns the stored item, whose place is then set and whose size is set to the
    // picture's own.
    kelvo::TCardItem *u = doc->SetItemText(number, "original.bmp", &picture);
    u->Left = 100;
    u->Top = 0;
    u->Width = picture.width();
    u->Height = picture.height();
  }

  std::size_t printSheet() {
    // The PDF goes to memory, so no disk time is measured.
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QPdfWriter writer(&out);
    writer.setResolution(600);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter p(&writer);
    // The device reads its dpi and page size in pixels from the writer, so resolution and layout
    // must be set first.
    const kelvo::PrintDevice device{writer.logicalDpiX(), writer.logicalDpiY(), 0, 0, writer.width(), writer.height()};
    kelvo::gfx::PrintOptions options;
    options.cropMarks = true;
    kelvo::gfx::DrawPrintSheet(*doc, p,
                               kelvo::MakePrintLayout(kelvo::DefaultInchSizes(), device, doc->CardWidth(),
                                                      doc->CardHeight()),
                               options);
    // end() finishes the PDF; only then does the buffer hold the whole file whose size is
    // returned.
    p.end();
    return static_cast<std::size_t>(out.data().size());
  }
};

Sample &sample() {
  static Sample s;
  return s;
}

void printSheet600(benchmark::State &state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = sample().printSheet();
    benchmark::DoNotOptimize(bytes);
  }
  // Reports the size of the last sheet printed.
  state.counters["pdf bytes"] = static_cast<double>(bytes);
}
// Three repetitions, with only the aggregates across them shown.
BENCHMARK(printSheet600)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv) {
  // runGuiBenchmarks makes the QGuiApplication that painting on the PDF writer needs, on the
  // offscreen platform when none is set, and prints this after Google Benchmark's table.
  return kelvo::bench::runGuiBenchmarks(argc, argv, [] {
    // Eleven sheets, so the median is the sixth fastest.
    const double sheet = kelvo::bench::medianMs(11, [] { benchmark::DoNotOptimize(sample().printSheet()); });
    std::printf("sheet of ten cards at 600 dpi into a PDF, tiled background and transparent logo: median %.1f ms "
                "(aim < 1000 ms)\n",
                sheet);
  });
}
