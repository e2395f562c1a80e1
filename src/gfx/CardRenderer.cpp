#include "gfx/CardRenderer.h"

#include "core/document/TUserInfo.h"
#include "gfx/BitmapImage.h"
#include "gfx/CardText.h"
#include "gfx/CardTextLine.h"

#include <QPainter>
#include <algorithm>

namespace kelvo::gfx {

namespace {

constexpr std::uint32_t kCardFrameColor = 0x000000;
constexpr std::uint32_t kTileFillColor = 0xFFFFFF;
// A card side beyond this is taken as this (a damaged geometry item must not
// ask for gigabytes of pixels).
constexpr int kMaxCardSide = 16384;

bool isBlank(const std::string &text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

// Draws a picture item straight into the target's pixels: an opaque
// picture stretched from its top-left (w - 1) x (h - 1) pixels over w x h
// (each target pixel takes the nearest source pixel of its centre), a
// transparent one pixel for pixel without its last column and row and
// without the pixels of its key colour. Clipped to the target. Writing the
// pixels directly keeps out a whole-picture copy, an alpha mask and the
// threads QPainter hands tall blends to.
void drawPicture(QImage &target, TCardItem &item) {
  const Bitmap &picture = *item.Picture;
  const int w = picture.width();
  const int h = picture.height();
  item.Width = w;
  item.Height = h;
  // A picture of one column or row has no pixels to copy from.
  if (w < 2 || h < 2)
    return;
  const bool keyed = picture.transparent();
  const QRect area = QRect(item.Left, item.Top, keyed ? w - 1 : w, keyed ? h - 1 : h) & target.rect();
  if (area.isEmpty())
    return;
  const RgbRows rows(picture);
  std::vector<QRgb> row(static_cast<std::size_t>(w));
  const auto at = [&](int x) { return static_cast<std::size_t>(x - item.Left); };
  if (keyed) {
    const QRgb key = ColorToRgb(static_cast<std::uint32_t>(item.KeyColor) & 0x00FFFFFFu) & 0x00FFFFFFu;
    for (int y = area.top(); y <= area.bottom(); ++y) {
      rows.read(y - item.Top, row.data());
      auto *d = reinterpret_cast<QRgb *>(target.scanLine(y));
      for (int x = area.left(); x <= area.right(); ++x) {
        const QRgb rgb = row[at(x)] & 0x00FFFFFFu;
        if (rgb != key)
          d[x] = rgb | 0xFF000000u;
      }
    }
    return;
  }
  std::vector<int> sx(static_cast<std::size_t>(w));
  for (int x = 0; x < w; ++x)
    sx[static_cast<std::size_t>(x)] = static_cast<int>((static_cast<long long>(2 * x + 1) * (w - 1)) / (2LL * w));
  int loaded = -1;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const int from = static_cast<int>((static_cast<long long>(2 * (y - item.Top) + 1) * (h - 1)) / (2LL * h));
    if (from != loaded)
      rows.read(from, row.data());
    loaded = from;
    auto *d = reinterpret_cast<QRgb *>(target.scanLine(y));
    for (int x = area.left(); x <= area.right(); ++x)
      d[x] = row[static_cast<std::size_t>(sx[at(x)])];
  }
}

void drawText(QPainter &p, TCardItem &item, std::uint32_t background) {
  if (isBlank(item.Text)) {
    item.Width = 0;
    item.Height = 0;
    return;
  }
  const CardFont &cardFont = ItemCardFont(item);
  const CardTextLine line(ItemQFont(item), TextToQString(item.Text));
  item.Width = line.width();
  item.Height = line.height();
  // Only the clear style leaves the box alone; every other style paints it
  // in the card's background colour, as an opaque text background does.
  const bool solid = !item.Brush || item.Brush->Style != BrushStyle::Clear;
  if (solid)
    p.fillRect(item.Left, item.Top, item.Width, item.Height, QColor::fromRgb(ColorToRgb(background)));
  p.setPen(QColor::fromRgb(ColorToRgb(cardFont.Color)));
  line.draw(p, QPoint(item.Left, item.Top));
}

// `p` paints on `target`, an image of 0xAARRGGBB pixels.
void drawItemWith(QPainter &p, QImage &target, TCardItem &item, bool editorMarks, const ItemColors &colors) {
  if (item.Hidden)
    return;
  if (item.Picture)
    drawPicture(target, item);
  else
    drawText(p, item, colors.background);
  if (editorMarks && item.Selected) {
    const QColor c = QColor::fromRgb(ColorToRgb(colors.selectionFrame));
    const int r = item.Left + item.Width;
    const int b = item.Top + item.Height;
    if (r > item.Left && b > item.Top) {
      p.fillRect(item.Left, item.Top, item.Width, 1, c);
      p.fillRect(item.Left, b - 1, item.Width, 1, c);
      p.fillRect(item.Left, item.Top, 1, item.Height, c);
      p.fillRect(r - 1, item.Top, 1, item.Height, c);
    }
  }
}

} // namespace

ItemColors DocumentColors(const TUserInfo &doc) { return {doc.BackgroundColor(), doc.selectionFrameColor}; }

void DrawItem(TCardItem &item, QImage &target, bool editorMarks, const ItemColors &colors) {
  if (item.Hidden || target.isNull())
    return;
  // Pictures are written as 0xAARRGGBB pixels; every caller's card is
  // already one of those formats.
  const QImage::Format f = target.format();
  if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied)
    target.convertTo(QImage::Format_RGB32);
  QPainter p(&target);
  drawItemWith(p, target, item, editorMarks, colors);
}

void DrawItem(const TUserInfo &doc, TCardItem &item, QImage &target, bool editorMarks) {
  DrawItem(item, target, editorMarks, DocumentColors(doc));
}

QSize ItemExtent(const TCardItem &item) {
  if (item.Picture)
    return {item.Picture->width(), item.Picture->height()};
  if (isBlank(item.Text))
    return {0, 0};
  const CardTextLine line(ItemQFont(item), TextToQString(item.Text));
  return {line.width(), line.height()};
}

QImage ItemImage(const TCardItem &item, const ItemColors &colors) {
  const QSize size = ItemExtent(item);
  if (size.isEmpty())
    return {};
  QImage image(size, QImage::Format_RGB32);
  if (image.isNull())
    return image;
  image.fill(QColor::fromRgb(ColorToRgb(colors.background)));
  TCardItem copy = item;
  copy.Left = 0;
  copy.Top = 0;
  copy.Hidden = false;
  copy.Selected = false;
  DrawItem(copy, image, false, colors);
  return image;
}

void EraseRect(const TUserInfo &doc, QImage &target, const QImage *snapshot, const QRect &rect) {
  if (target.isNull() || rect.isEmpty())
    return;
  QPainter p(&target);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  const TCardItem *bg = doc.FindItem(kBackgroundPictureItem);
  if (snapshot && !snapshot->isNull() && bg && bg->Picture) {
    const QRect part = rect & snapshot->rect();
    if (!part.isEmpty())
      p.drawImage(part.topLeft(), *snapshot, part);
    return;
  }
  p.fillRect(rect, QColor::fromRgb(ColorToRgb(doc.BackgroundColor())));
}

int TileCount(int length, int step) {
  if (step <= 0 || length <= 0)
    return 0;
  return (length + step - 1) / step;
}

void TilePicture(const QImage &picture, QImage &target) {
  if (target.isNull())
    return;
  const int w = target.width();
  const int h = target.height();
  QPainter p(&target);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.fillRect(0, 0, w - 1, h - 1, QColor::fromRgb(ColorToRgb(kTileFillColor)));
  const int stepX = picture.width() - 1;
  const int stepY = picture.height() - 1;
  const int columns = TileCount(w, stepX);
  const int rows = TileCount(h, stepY);
  const QRect source(0, 0, stepX, stepY);
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < columns; ++i)
      p.drawImage(QPoint(stepX * i, stepY * j), picture, source);
}

void TileBackground(const TUserInfo &doc, QImage &target, QImage *snapshot) {
  const TCardItem *bg = doc.FindItem(kBackgroundPictureItem);
  if (!bg || !bg->Picture || bg->Picture->empty() || target.isNull())
    return;
  TilePicture(BitmapToQImage(*bg->Picture), target);
  if (snapshot)
    *snapshot = target.copy(0, 0, target.width() - 1, target.height() - 1);
}

void FrameRect(QImage &target, int left, int top, int right, int bottom, std::uint32_t color) {
  if (right <= left || bottom <= top || target.isNull())
    return;
  QPainter p(&target);
  const QColor c = QColor::fromRgb(ColorToRgb(color));
  p.fillRect(left, top, right - left, 1, c);
  p.fillRect(left, bottom - 1, right - left, 1, c);
  p.fillRect(left, top, 1, bottom - top, c);
  p.fillRect(right - 1, top, 1, bottom - top, c);
}

void RenderCard(TUserInfo &doc, QImage &target, bool editorMarks, QImage *snapshot) {
  const int w = std::clamp(doc.CardWidth(), 1, kMaxCardSide);
  const int h = std::clamp(doc.CardHeight(), 1, kMaxCardSide);
  if (target.width() != w || target.height() != h || target.format() != QImage::Format_RGB32)
    target = QImage(w, h, QImage::Format_RGB32);
  if (target.isNull())
    return;
  const ItemColors colors = DocumentColors(doc);
  target.fill(QColor::fromRgb(ColorToRgb(colors.background)));
  TileBackground(doc, target, snapshot);
  {
    QPainter p(&target);
    for (const auto &item : doc.Items()) {
      if (item->Hidden || IsSpecialItem(item->Number))
        continue;
      drawItemWith(p, target, *item, editorMarks, colors);
    }
  }
  FrameRect(target, 0, 0, w, h, kCardFrameColor);
}

} // namespace kelvo::gfx
