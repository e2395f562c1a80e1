#include "gfx/SvgImage.h"

#include <QByteArray>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <optional>

namespace kelvo::gfx {

namespace {

bool fail(std::string *error, const std::string &why) {
  if (error)
    *error = why;
  return false;
}

// A length in pixels at 96 per inch; nullopt for a relative or unreadable
// length, or one that is not positive.
std::optional<double> absoluteLength(QStringView text) {
  static const QRegularExpression pattern(QStringLiteral(R"(^\s*([0-9]*\.?[0-9]+(?:[eE][-+]?[0-9]+)?)\s*([a-z]*)\s*$)"));
  const QRegularExpressionMatch m = pattern.match(text.toString());
  if (!m.hasMatch())
    return std::nullopt;
  bool ok = false;
  const double value = m.captured(1).toDouble(&ok);
  if (!ok || !std::isfinite(value) || value <= 0)
    return std::nullopt;
  const QString unit = m.captured(2);
  struct Unit {
    const char *name;
    double pixels;
  };
  static const Unit units[] = {{"", 1.0},         {"px", 1.0},          {"in", 96.0}, {"cm", 96.0 / 2.54},
                               {"mm", 96.0 / 25.4}, {"pt", 96.0 / 72.0}, {"pc", 16.0}};
  for (const Unit &u : units)
    if (unit == QLatin1String(u.name))
      return value * u.pixels;
  return std::nullopt;
}

// Width and height of a viewBox ("min-x min-y width height").
std::optional<QSizeF> viewBoxSize(QStringView text) {
  const QStringList parts = text.toString().split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
  if (parts.size() != 4)
    return std::nullopt;
  bool okW = false;
  bool okH = false;
  const double w = parts[2].toDouble(&okW);
  const double h = parts[3].toDouble(&okH);
  if (!okW || !okH || !std::isfinite(w) || !std::isfinite(h) || w <= 0 || h <= 0)
    return std::nullopt;
  return QSizeF(w, h);
}

// A positive side in whole pixels: at least 1, and 0 when it is too large
// for any picture (the caller's range check then refuses it).
int wholePixels(double v) {
  if (v > 1e9)
    return 0;
  return std::max(1, static_cast<int>(std::lround(v)));
}

// QtSvg reads the file an <image> names when it is not inline data: a
// drawing must not pull the user's other pictures onto the card (and from
// there onto the web). True when some <image> names anything but data.
bool namesOutsideFiles(const QByteArray &svg) {
  QXmlStreamReader xml(svg);
  while (!xml.atEnd() && !xml.hasError()) {
    if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("image"))
      continue;
    for (const QXmlStreamAttribute &a : xml.attributes())
      if (a.name() == QLatin1String("href") && !a.value().trimmed().startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
        return true;
  }
  return false;
}

bool looksCompressed(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B;
}

} // namespace

namespace {

struct RootSize {
  QSize pixels;        // invalid when the root gives no size
  bool viewBox = false; // the root has a readable viewBox
};

RootSize rootSize(std::span<const std::uint8_t> bytes) {
  if (looksCompressed(bytes))
    return {};
  QXmlStreamReader xml(QByteArray::fromRawData(reinterpret_cast<const char *>(bytes.data()),
                                               static_cast<qsizetype>(bytes.size())));
  while (!xml.atEnd() && !xml.hasError()) {
    if (xml.readNext() != QXmlStreamReader::StartElement)
      continue;
    if (xml.name() != QLatin1String("svg"))
      return {};
    const QXmlStreamAttributes attributes = xml.attributes();
    std::optional<double> w = absoluteLength(attributes.value(QLatin1String("width")));
    std::optional<double> h = absoluteLength(attributes.value(QLatin1String("height")));
    const std::optional<QSizeF> box = viewBoxSize(attributes.value(QLatin1String("viewBox")));
    if (box) {
      if (w && !h)
        h = *w * box->height() / box->width();
      else if (h && !w)
        w = *h * box->width() / box->height();
      else if (!w && !h) {
        w = box->width();
        h = box->height();
      }
    }
    if (!w || !h)
      return {};
    return {QSize(wholePixels(*w), wholePixels(*h)), box.has_value()};
  }
  return {};
}

} // namespace

QSize SvgDocumentSize(std::span<const std::uint8_t> bytes) { return rootSize(bytes).pixels; }

QImage SvgToImage(std::span<const std::uint8_t> bytes, std::string *error) {
  if (looksCompressed(bytes))
    return fail(error, "compressed SVG drawings are not read"), QImage();
  const RootSize root = rootSize(bytes);
  const QSize size = root.pixels;
  if (!size.isValid() || size.isEmpty())
    return fail(error, "not an SVG drawing with a size"), QImage();
  if (size.width() > kSvgMaxSide || size.height() > kSvgMaxSide)
    return fail(error, "SVG drawing size out of range"), QImage();
  const QByteArray svg(reinterpret_cast<const char *>(bytes.data()), static_cast<qsizetype>(bytes.size()));
  if (namesOutsideFiles(svg))
    return fail(error, "the SVG drawing shows outside files"), QImage();
  QSvgRenderer renderer(svg);
  if (!renderer.isValid())
    return fail(error, "damaged SVG drawing"), QImage();
  // Without a viewBox a user unit is a pixel at 96 per inch (QtSvg would
  // take its own conversion of the width and height).
  if (!root.viewBox)
    renderer.setViewBox(QRectF(QPointF(0, 0), QSizeF(size)));
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull())
    return fail(error, "out of memory"), QImage();
  image.fill(Qt::transparent);
  QPainter p(&image);
  renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
  p.end();
  return image;
}

} // namespace kelvo::gfx
