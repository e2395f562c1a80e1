#include "gfx/PrintSheet.h"

#include "core/document/TUserInfo.h"
#include "core/graphics/Resampler.h"
#include "gfx/BitmapImage.h"
#include "gfx/CardRenderer.h"
#include "gfx/CardText.h"
#include "gfx/CardTextLine.h"
#include "gfx/QtTextMetrics.h"

#include <QPainter>
#include <algorithm>

namespace kelvo::gfx {

namespace {

constexpr int kRows = 5;
constexpr int kCropRows = 6;
// A scaled picture beyond this many pixels a side is not drawn (a damaged
// scale must not ask for gigabytes).
constexpr int kMaxPrintedSide = 32768;

bool isBlank(const std::string &text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

// The picture as an image where every pixel of the key colour is fully
// transparent and every other one opaque, so that drawing it sets exactly
// the pixels a copy that skips the key colour would set.
QImage withKeyMask(const QImage &src, std::uint32_t keyColor) {
  QImage out = src.convertToFormat(QImage::Format_ARGB32);
  const QRgb key = ColorToRgb(keyColor & 0x00FFFFFFu) & 0x00FFFFFFu;
  for (int y = 0; y < out.height(); ++y) {
    auto *d = reinterpret_cast<QRgb *>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      const QRgb rgb = d[x] & 0x00FFFFFFu;
      d[x] = rgb == key ? 0u : (rgb | 0xFF000000u);
    }
  }
  return out;
}

// The picture scaled to w x h by taking, for device pixel (x, y), the source
// pixel (nearest(x / sx), nearest(y / sy)) clamped into the picture.
QImage scaledByNearest(const QImage &src, int w, int h, double sx, double sy) {
  if (w <= 0 || h <= 0 || w > kMaxPrintedSide || h > kMaxPrintedSide || src.isNull() || sx <= 0 || sy <= 0)
    return {};
  QImage out(w, h, QImage::Format_RGB32);
  if (out.isNull())
    return out;
  std::vector<int> col(static_cast<std::size_t>(w));
  for (int x = 0; x < w; ++x)
    col[static_cast<std::size_t>(x)] = std::clamp(NearestEven(x / sx), 0, src.width() - 1);
  for (int y = 0; y < h; ++y) {
    const auto *s =
        reinterpret_cast<const QRgb *>(src.constScanLine(std::clamp(NearestEven(y / sy), 0, src.height() - 1)));
    auto *d = reinterpret_cast<QRgb *>(out.scanLine(y));
    for (int x = 0; x < w; ++x)
      d[x] = s[col[static_cast<std::size_t>(x)]];
  }
  return out;
}

// An unscaled picture item's picture resampled to the device: cut to the
// item's stored size, then resampled with its resize method to
// nearest(sx * (width - 1) * scale / 100) x nearest(sy * (height - 1) * scale / 100).
QImage resampledOriginal(const TCardItem &unscaled, double sx, double sy) {
  const Bitmap &original = *unscaled.Picture;
  Bitmap cut;
  const Bitmap *source = &original;
  if (unscaled.Width > 0 && unscaled.Height > 0 &&
      (original.width() > unscaled.Width || original.height() > unscaled.Height)) {
    cut = QImageToBitmap(BitmapToQImage(original).copy(0, 0, std::min(original.width(), unscaled.Width),
                                                       std::min(original.height(), unscaled.Height)));
    source = &cut;
  }
  const double scale = unscaled.Left / 100.0;
  const int w = NearestEven(sx * (unscaled.Width - 1) * scale);
  const int h = NearestEven(sy * (unscaled.Height - 1) * scale);
  if (w <= 0 || h <= 0 || w > kMaxPrintedSide || h > kMaxPrintedSide)
    return {};
  return BitmapToQImage(Resample(*source, w, h, ResampleFilterAt(unscaled.Top)));
}

struct Sheet {
  const TUserInfo &doc;
  QPainter &p;
  const PrintLayout &l;
  const PrintOptions &o;
  double screenDpiX;
  double screenDpiY;
  const PrintProgress &progress;
  int cardsDone = 0;
  int cards = 0;

  bool keepGoing(int column = 0, int columns = 0) const {
    return !progress || progress(PrintStep{cardsDone, cards, column, columns});
  }

  // The printable area, in device pixels.
  QRect printable() const { return {0, 0, l.device.width, l.device.height}; }

  void cropMarks() {
    const int m = NearestEven(l.device.dpiX * 0.125);
    const int ox = l.device.offsetX;
    const int xr = 2 * l.W + 2 * l.x0 - m - ox - 1;
    for (int i = 0; i < kCropRows; ++i) {
      const int y = l.y0 + i * l.H;
      p.fillRect(ox + 1, y, m, 1, Qt::black);
      p.fillRect(xr, y, m, 1, Qt::black);
    }
  }

  // False when the progress callback asked to stop.
  bool background(const QRect &card) {
    const TCardItem *bg = doc.FindItem(kBackgroundPictureItem);
    if (!bg || !bg->Picture || bg->Picture->empty())
      return true;
    p.save();
    bool going = true;
    p.setClipRect(card & printable());
    const TCardItem *unscaled = doc.FindItem(kUnscaledBackgroundItem);
    if (unscaled && unscaled->Picture && !unscaled->Picture->empty()) {
      const QImage tile = resampledOriginal(*unscaled, l.sx, l.sy);
      const int tw = tile.width() - 1;
      const int th = tile.height() - 1;
      if (!tile.isNull() && tw > 0 && th > 0) {
        const int columns = NearestEven(l.sx * l.sizes.cardWidth * screenDpiX) / tw;
        const int rows = NearestEven(l.sizes.cardHeight * screenDpiY * l.sy) / th;
        for (int i = 0; i <= columns && going; ++i) {
          for (int j = 0; j <= rows; ++j)
            p.drawImage(card.left() + tw * i, card.top() + th * j, tile);
          going = keepGoing(i + 1, columns + 1);
        }
      }
    } else {
      const QImage src = BitmapToQImage(*bg->Picture);
      const int bw = src.width();
      const int bh = src.height();
      const QImage tile = scaledByNearest(src, NearestEven(l.sx * bw), NearestEven(l.sy * bh), l.sx, l.sy);
      if (!tile.isNull()) {
        // As many tiles as the screen's tiling of the card uses: counting
        // by the picture's width instead of its step of width - 1 would
        // leave a strip of the card bare at its right and bottom edges.
        const int columns = TileCount(NearestEven(l.sizes.cardWidth * screenDpiX), bw - 1);
        const int rows = TileCount(NearestEven(l.sizes.cardHeight * screenDpiY), bh - 1);
        for (int i = 0; i < columns && going; ++i) {
          for (int j = 0; j < rows; ++j)
            p.drawImage(NearestEven(l.sx * (bw - 1) * i) + card.left(), NearestEven(l.sy * (bh - 1) * j) + card.top(),
                        tile);
          going = keepGoing(i + 1, columns);
        }
      }
    }
    p.restore();
    return going;
  }

  void picture(const TCardItem &item, const QRect &card) {
    const Bitmap &pic = *item.Picture;
    if (pic.empty())
      return;
    const bool transparent = pic.transparent();
    const std::uint32_t key = static_cast<std::uint32_t>(item.KeyColor) & 0x00FFFFFFu;
    const TCardItem *unscaled = doc.FindItem(item.Number + kUnscaledPictureOffset);
    if (unscaled && unscaled->Picture && !unscaled->Picture->empty()) {
      const int left = NearestEven(l.sx * item.Left) + card.left();
      const int top = NearestEven(l.sy * item.Top) + card.top();
      const int cardRight = card.left() + card.width();
      const int cardBottom = card.top() + card.height();
      if (left > cardRight || top > cardBottom)
        return;
      const int right = std::min({NearestEven(l.sx * item.Width) + left, cardRight, l.device.width - 1});
      const int bottom = std::min({NearestEven(l.sy * item.Height) + top, cardBottom, l.device.height - 1});
      QImage image = resampledOriginal(*unscaled, l.sx, l.sy);
      if (image.isNull() || right <= left || bottom <= top)
        return;
      image = image.copy(0, 0, std::min(image.width(), right - left), std::min(image.height(), bottom - top));
      p.drawImage(left, top, transparent ? withKeyMask(image, key) : image);
      return;
    }
    const QImage src = BitmapToQImage(pic);
    const QImage scaled =
        scaledByNearest(src, NearestEven(src.width() * l.sx), NearestEven(src.height() * l.sy), l.sx, l.sy);
    if (scaled.isNull())
      return;
    p.drawImage(NearestEven(item.Left * l.sx) + card.left(), NearestEven(item.Top * l.sy) + card.top(),
                transparent ? withKeyMask(scaled, key) : scaled);
  }

  void text(const TCardItem &item, const QRect &card) {
    if (isBlank(item.Text))
      return;
    // The item's font at the device's pixels per inch: the same points
    // give the same physical size as on the screen. The line is laid out
    // as the screen lays it out: characters the font lacks come from a
    // font that has them, and a right-to-left text runs right to left.
    CardFont font = ItemCardFont(item);
    font.PixelsPerInch = l.device.dpiY;
    const auto line = CardTextLineOf(QtTextMetrics::MeasuringFont(font), TextToQString(item.Text));
    const int width = line->width();
    const int left = NearestEven(item.Left * l.sx) + card.left();
    const int top = NearestEven(item.Top * l.sy) + card.top();
    // A tag keeps its right edge where the scaled screen layout puts it,
    // whatever the width of the device font.
    const int x = IsPrintedTagItem(item.Number)
                      ? left + NearestEven(l.sx * ItemExtent(item).width()) - width
                      : left;
    const bool solid = !item.Brush || item.Brush->Style != BrushStyle::Clear;
    if (solid)
      p.fillRect(x, top, width, line->height(), QColor::fromRgb(ColorToRgb(doc.BackgroundColor())));
    p.setPen(QColor::fromRgb(ColorToRgb(font.Color)));
    line->draw(p, QPoint(x, top));
  }

  void outline(const QRect &card) {
    const int w = card.width();
    const int h = card.height();
    p.fillRect(card.left(), card.top(), w, 1, Qt::black);
    p.fillRect(card.left(), card.bottom(), w, 1, Qt::black);
    p.fillRect(card.left(), card.top(), 1, h, Qt::black);
    p.fillRect(card.right(), card.top(), 1, h, Qt::black);
  }

  bool card(int column, int row) {
    // R = (x0 + c W, y0 + r H, x0 + (c + 1) W, y0 + (r + 1) H), right and
    // bottom excluded.
    const QRect r(l.x0 + column * l.W, l.y0 + row * l.H, l.W, l.H);
    // The colour covers one more column and row, as a fill of the
    // rectangle with its right and bottom included does.
    p.fillRect(r.left(), r.top(), l.W + 1, l.H + 1, QColor::fromRgb(ColorToRgb(doc.BackgroundColor())));
    if (o.printGraphics && !background(r))
      return false;
    for (const auto &item : doc.Items()) {
      if (item->Hidden || IsSpecialItem(item->Number))
        continue;
      if (item->Picture) {
        if (!o.printGraphics)
          continue;
        picture(*item, r);
        if (!keepGoing(1, 1))
          return false;
      } else if (o.printText) {
        text(*item, r);
      }
    }
    if (o.outlines)
      outline(r);
    ++cardsDone;
    return keepGoing();
  }
};

} // namespace

bool DrawPrintSheet(const TUserInfo &doc, QPainter &painter, const PrintLayout &layout, const PrintOptions &options,
                    double screenDpiX, double screenDpiY, const PrintProgress &progress) {
  if (layout.W <= 0 || layout.H <= 0)
    return true;
  Sheet sheet{doc, painter, layout, options, screenDpiX, screenDpiY, progress, 0, options.singleCard ? 1 : 2 * kRows};
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  if (options.cropMarks)
    sheet.cropMarks();
  bool done = true;
  for (int column = 0; column < 2 && done; ++column)
    for (int row = 0; row < kRows && done; ++row) {
      if (options.singleCard && (column > 0 || row > 0))
        break;
      done = sheet.card(column, row);
    }
  painter.restore();
  return done;
}

} // namespace kelvo::gfx
