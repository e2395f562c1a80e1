// Drawing and GIF-encoding the card: the default card with 20 filled text
// items, a transparent 200 x 100 logo and a tiled background (median of one
// render + encode, and its PSNR against the drawn card), and the 19 images
// of a deployment made as the program makes them (the clean card drawn and
// encoded once, then 18 highlight images, each a copy of it with one line
// drawn again in the highlight colour, encoded). Beside them, in the same
// run, the yardsticks: the same card through a plain octree quantizer (and
// our GIF writer), and through Pillow when python3 has it. Ends with the
// medians. Text lines are laid out once and shared, as in the program,
// where the editor has drawn the card before it is deployed; the first
// drawing, with every line laid out anew, is printed beside it.

#include "GuiBenchMain.h"
#include "MedianTime.h"
#include "OctreeQuantizer.h"
#include "PhotoLike.h"
#include "core/document/FixedTextMetrics.h"
#include "core/document/TUserInfo.h"
#include "core/document/BmpCodec.h"
#include "core/graphics/CardImage.h"
#include "core/graphics/GifCodec.h"
#include "core/graphics/IndexedImage.h"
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
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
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
    return kelvo::gfx::CardImageOf(image);
  }

  // The yardstick: the same drawing through the plain octree quantizer and
  // our GIF writer.
  std::vector<std::uint8_t> renderAndEncodeOctree(QImage &image) {
    kelvo::gfx::RenderCard(*doc, image);
    return kelvo::EncodeGif(octree.quantize(kelvo::gfx::QImageToBitmap32(image)));
  }

  // As the program deploys: the clean card drawn and encoded once, then 18
  // images each starting from a copy of it with one text line drawn again
  // in the highlight colour over a clear background.
  std::size_t deployment(QImage &image) {
    kelvo::gfx::RenderCard(*doc, image);
    const QImage clean = image;
    std::size_t bytes = kelvo::gfx::CardImageOf(clean).size();
    const kelvo::gfx::ItemColors colors = kelvo::gfx::DocumentColors(*doc);
    for (int i = 0; i < 18; ++i) {
      image = clean;
      kelvo::TCardItem line = *doc->FindItem(textItems[static_cast<std::size_t>(i) % textItems.size()]);
      if (!line.Font)
        line.Font = kelvo::MakeCardFont("Arial", 8, 0);
      line.Font->Color = 0x0000FF;
      line.Brush = kelvo::CardBrush{0xFFFFFF, kelvo::BrushStyle::Clear};
      line.Hidden = false;
      kelvo::gfx::DrawItem(line, image, false, colors);
      bytes += kelvo::gfx::CardImageOf(image).size();
    }
    image = clean;
    return bytes;
  }

  kelvo::bench::OctreeQuantizer octree;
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
  const kelvo::Bitmap bitmap = kelvo::gfx::QImageToBitmap32(image);
  for (auto _ : state)
    benchmark::DoNotOptimize(kelvo::CardImageBytes(bitmap).size());
}
BENCHMARK(encodeOnly)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The two halves of encoding: the palette and its indices, then LZW.
void encodeColours(benchmark::State &state) {
  QImage image;
  kelvo::gfx::RenderCard(*sample().doc, image);
  const kelvo::Bitmap bitmap = kelvo::gfx::QImageToBitmap32(image);
  for (auto _ : state)
    benchmark::DoNotOptimize(kelvo::ToIndexedImage(bitmap).indices.data());
}
BENCHMARK(encodeColours)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void encodeLzw(benchmark::State &state) {
  QImage image;
  kelvo::gfx::RenderCard(*sample().doc, image);
  const kelvo::IndexedImage indexed = kelvo::ToIndexedImage(kelvo::gfx::QImageToBitmap32(image));
  for (auto _ : state)
    benchmark::DoNotOptimize(kelvo::EncodeGif(indexed).size());
}
BENCHMARK(encodeLzw)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void renderAndEncodeCardOctree(benchmark::State &state) {
  QImage image;
  for (auto _ : state)
    benchmark::DoNotOptimize(sample().renderAndEncodeOctree(image).size());
}
BENCHMARK(renderAndEncodeCardOctree)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void encodeOnlyOctree(benchmark::State &state) {
  QImage image;
  kelvo::gfx::RenderCard(*sample().doc, image);
  const kelvo::Bitmap bitmap = kelvo::gfx::QImageToBitmap32(image);
  for (auto _ : state)
    benchmark::DoNotOptimize(kelvo::EncodeGif(sample().octree.quantize(bitmap)).size());
}
BENCHMARK(encodeOnlyOctree)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void deployment19(benchmark::State &state) {
  QImage image;
  for (auto _ : state)
    benchmark::DoNotOptimize(sample().deployment(image));
}
BENCHMARK(deployment19)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// PSNR of GIF bytes against the picture they were made from.
double psnrOf(const kelvo::Bitmap &source, const std::vector<std::uint8_t> &gif) {
  const auto back = kelvo::ReadGif(gif);
  return back ? kelvo::bench::psnr(source, *back) : 0.0;
}

// Pillow's quantize (fast octree, 256 colours) and GIF save of the same
// card, timed inside python3 (median of 101 runs) with its PSNR; nullopt
// when python3 lacks Pillow. The card goes over as a BMP file.
std::optional<std::string> pillowFigures(const kelvo::Bitmap &card) {
  if (std::system("python3 -c 'import PIL' >/dev/null 2>&1") != 0)
    return std::nullopt;
  char path[] = "/tmp/kelvo-card-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0)
    return std::nullopt;
  close(fd);
  const std::vector<std::uint8_t> bmp = kelvo::WriteBmp(card);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
  const std::string script = R"PY(
import io, math, sys, time
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
def run():
    q = im.quantize(256, method=Image.Quantize.FASTOCTREE)
    q.save(io.BytesIO(), "GIF")
    return q
ts = []
for _ in range(101):
    t = time.perf_counter(); q = run(); ts.append(time.perf_counter() - t)
ts.sort()
a, b = im.tobytes(), q.convert("RGB").tobytes()
mse = sum((x - y) ** 2 for x, y in zip(a, b)) / len(a)
print("median %.3f ms, PSNR %.2f dB" % (ts[len(ts) // 2] * 1000, 99.0 if mse == 0 else 10 * math.log10(65025 / mse)))
)PY";
  const std::string command = "python3 -c '" + script + "' " + path;
  std::string text;
  if (FILE *f = popen(command.c_str(), "r")) {
    char buf[256];
    while (std::fgets(buf, sizeof buf, f))
      text += buf;
    pclose(f);
  }
  std::remove(path);
  while (!text.empty() && text.back() == '\n')
    text.pop_back();
  return text.empty() ? std::nullopt : std::optional<std::string>(text);
}

} // namespace

int main(int argc, char **argv) {
  return kelvo::bench::runGuiBenchmarks(argc, argv, [] {
    QImage image;
    kelvo::gfx::RenderCard(*sample().doc, image);
    const kelvo::Bitmap drawn = kelvo::gfx::QImageToBitmap32(image);
    const double ours = psnrOf(drawn, kelvo::CardImageBytes(drawn));
    const double octree = psnrOf(drawn, kelvo::EncodeGif(sample().octree.quantize(drawn)));
    using kelvo::bench::medianTimes;
    const auto card = medianTimes(201, [&] { benchmark::DoNotOptimize(sample().renderAndEncode(image)); });
    // As the first drawing after the card is opened: every text line laid
    // out anew (the shared lines are dropped as when fonts change).
    const auto cardCold = medianTimes(201, [&] {
      emit qGuiApp->fontDatabaseChanged();
      benchmark::DoNotOptimize(sample().renderAndEncode(image));
    });
    const auto cardOctree = medianTimes(201, [&] { benchmark::DoNotOptimize(sample().renderAndEncodeOctree(image)); });
    const auto encode = medianTimes(201, [&] { benchmark::DoNotOptimize(kelvo::CardImageBytes(drawn)); });
    const auto encodeOctree =
        medianTimes(201, [&] { benchmark::DoNotOptimize(kelvo::EncodeGif(sample().octree.quantize(drawn))); });
    const auto deploy = medianTimes(21, [&] { benchmark::DoNotOptimize(sample().deployment(image)); });
    std::printf("default card (20 texts, 200x100 transparent logo, tiles), medians of wall and CPU time:\n");
    std::printf("  render + GIF encode, ours:         %.3f ms, cpu %.3f ms, PSNR %.2f dB (aim <= 1.0 ms, >= 48 dB)\n",
                card.wallMs, card.cpuMs, ours);
    std::printf("  the same, lines laid out anew:     %.3f ms, cpu %.3f ms (the first drawing)\n", cardCold.wallMs,
                cardCold.cpuMs);
    std::printf("  render + GIF encode, plain octree: %.3f ms, cpu %.3f ms, PSNR %.2f dB (yardstick)\n",
                cardOctree.wallMs, cardOctree.cpuMs, octree);
    std::printf("  GIF encode only, ours:             %.3f ms, cpu %.3f ms\n", encode.wallMs, encode.cpuMs);
    std::printf("  GIF encode only, plain octree:     %.3f ms, cpu %.3f ms\n", encodeOctree.wallMs, encodeOctree.cpuMs);
    if (const auto pillow = pillowFigures(drawn))
      std::printf("  GIF encode only, Pillow:           %s\n", pillow->c_str());
    else
      std::printf("  Pillow: python3 has no PIL module, skipped (apt-get install python3-pil)\n");
    std::printf("deployment, 19 images as the program makes them: median %.2f ms, cpu %.2f ms (aim <= 25 ms)\n",
                deploy.wallMs, deploy.cpuMs);
  });
}
