// Drawing and GIF-encoding the card: the default card with 20 filled text
// items, a transparent 200 x 100 logo and a tiled background (median of one
// render + encode), and the 19 renders + encodes of a deployment (the clean
// card and 18 highlight images). Ends with the two medians.

#include "GuiBenchMain.h"
#include "MedianTime.h"
#include "core/document/FixedTextMetrics.h"
#include "core/document/TUserInfo.h"
#include "core/graphics/CardImage.h"
#include "core/text/TLang.h"
#include "gfx/BitmapImage.h"
#include "gfx/CardRenderer.h"
#include "gfx/QtTextMetrics.h"

#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct Sample {
  kelvo::TLang lang;
  kelvo::gfx::QtTextMetrics metrics;
  std::unique_ptr<kelvo::TUserInfo> doc;
  std::vector<int> textItems;

  Sample() {
    lang.LoadBuiltInTable();
    doc = std::make_unique<kelvo::TUserInfo>(lang, metrics);
    const std::pair<int, const char *> values[] = {
        {7, "Northwind Traders"}, {1, "Jane Q. Smith"}, {173, "Regional Sales Manager"},
        {15, "1200 Harbour Road"}, {39, "555 1234"},    {16, "Suite 400"},
        {45, "555 9876"},         {18, "Seattle, WA 98101"}, {73, "jane@example.com"},
        {23, "United States"},    {76, "www.example.com"},
    };
    for (const auto &[n, t] : values) {
      doc->SetItemText(n, t);
      doc->FollowTag(n);
      textItems.push_back(n);
    }
    for (int tag : {36, 42, 72, 75})
      textItems.push_back(tag);
    for (int i = 0; i < 5; ++i) {
      const int n = kelvo::kFirstNoteItem + i;
      doc->SetItemText(n, "Quality goods since 1921, line " + std::to_string(i + 1));
      doc->SetItemPos(n, 10, 120 + 13 * i);
      textItems.push_back(n);
    }
    kelvo::Bitmap logo(200, 100, 24);
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 200; ++x) {
        const double dx = (x - 100) / 100.0, dy = (y - 50) / 50.0;
        const double r = std::sqrt(dx * dx + dy * dy);
        logo.setPixel(x, y, r > 0.98 ? 0xFF00FF : static_cast<std::uint32_t>(0x402000 + (x & 0x7F) + ((y & 0x3F) << 8)));
      }
    logo.setTransparent(true);
    logo.setTransparentColor(0xFF00FF);
    doc->SetItemText(10000, "logo.bmp", &logo);
    doc->SetItemPos(10000, 130, 85);
    kelvo::Bitmap tile(24, 24, 24);
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x)
        tile.setPixel(x, y, (x + y) % 12 < 3 ? 0xF0E6DC : 0xFAF6F2);
    doc->SetItemText(kelvo::kBackgroundPictureItem, "tile.bmp", &tile);
  }

  std::vector<std::uint8_t> renderAndEncode(QImage &image) {
    kelvo::gfx::RenderCard(*doc, image);
    return kelvo::CardImageBytes(kelvo::gfx::QImageToBitmap(image));
  }

  // The clean card, then 18 images each with one text line drawn again in
  // the highlight colour over a clear background.
  std::size_t deployment(QImage &image) {
    std::size_t bytes = renderAndEncode(image).size();
    const kelvo::gfx::ItemColors colors = kelvo::gfx::DocumentColors(*doc);
    for (int i = 0; i < 18; ++i) {
      kelvo::gfx::RenderCard(*doc, image);
      kelvo::TCardItem line = *doc->FindItem(textItems[static_cast<std::size_t>(i) % textItems.size()]);
      if (!line.Font)
        line.Font = kelvo::MakeCardFont("Arial", 8, 0);
      line.Font->Color = 0x0000FF;
      line.Brush = kelvo::CardBrush{0xFFFFFF, kelvo::BrushStyle::Clear};
      line.Hidden = false;
      kelvo::gfx::DrawItem(line, image, false, colors);
      bytes += kelvo::CardImageBytes(kelvo::gfx::QImageToBitmap(image)).size();
    }
    return bytes;
  }
};

Sample &sample() {
  static Sample s;
  return s;
}

void renderAndEncodeCard(benchmark::State &state) {
  QImage image;
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = sample().renderAndEncode(image).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["gif bytes"] = static_cast<double>(bytes);
}
BENCHMARK(renderAndEncodeCard)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The two halves of one image, to see where the time goes.
void renderOnly(benchmark::State &state) {
  QImage image;
  for (auto _ : state) {
    kelvo::gfx::RenderCard(*sample().doc, image);
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(renderOnly)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void encodeOnly(benchmark::State &state) {
  QImage image;
  kelvo::gfx::RenderCard(*sample().doc, image);
  const kelvo::Bitmap bitmap = kelvo::gfx::QImageToBitmap(image);
  for (auto _ : state)
    benchmark::DoNotOptimize(kelvo::CardImageBytes(bitmap).size());
}
BENCHMARK(encodeOnly)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void deployment19(benchmark::State &state) {
  QImage image;
  for (auto _ : state)
    benchmark::DoNotOptimize(sample().deployment(image));
}
BENCHMARK(deployment19)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv) {
  return kelvo::bench::runGuiBenchmarks(argc, argv, [] {
    QImage image;
    const double card = kelvo::bench::medianMs(201, [&] { benchmark::DoNotOptimize(sample().renderAndEncode(image)); });
    const double deploy = kelvo::bench::medianMs(21, [&] { benchmark::DoNotOptimize(sample().deployment(image)); });
    std::printf("render + GIF encode, default card with 20 texts, 200x100 transparent logo, tiles: median %.3f ms (aim < 2 ms)\n",
                card);
    std::printf("deployment, 19 renders + encodes: median %.2f ms (aim < 50 ms)\n", deploy);
  });
}
