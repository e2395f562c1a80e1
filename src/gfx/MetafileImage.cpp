#include "gfx/MetafileImage.h"

#include <QByteArray>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <emf2svg.h>
#include <uemf_safe.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>

namespace kelvo::gfx {

namespace {

constexpr double kScreenPixelsPerInch = 96.0;
// The smallest EMF: its header record alone.
constexpr std::size_t kEmfMinBytes = 88;
// Enhanced metafile records: the header opens the file, the end record
// closes it.
constexpr std::uint32_t kEmrHeader = 1;
constexpr std::uint32_t kEmrEof = 14;
constexpr std::uint32_t kEmfSignature = 0x464D4520; // " EMF"
constexpr std::size_t kEmfSignatureOffset = 40;
constexpr std::size_t kEmfRecordMinBytes = 8;
// The smallest WMF: its 18-byte header and the end record.
constexpr std::size_t kWmfMinBytes = 24;

bool fail(std::string *error, const char *why) {
  if (error)
    *error = why;
  return false;
}

// The metafile library sizes its buffers from the header's counts without
// checking them against the file, so a tiny damaged file could make it ask
// for gigabytes. The header and every record are checked first: the
// largest record and each record must lie inside the file, object counts
// stay small, and the records end with the end record.
constexpr std::uint32_t kWmfPlaceableKey = 0x9AC6CDD7;
constexpr std::size_t kWmfPlaceableBytes = 22;
constexpr std::size_t kWmfHeaderBytes = 18;
constexpr std::uint16_t kWmfHeaderWords = 9;
constexpr std::uint16_t kWmfMaxObjects = 4096;
constexpr std::uint32_t kWmfRecordMinWords = 3;

std::uint32_t le32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
         (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::uint16_t le16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

bool wmfRecordsOk(std::span<const std::uint8_t> b) {
  std::size_t at = 0;
  if (b.size() >= 4 && le32(b, 0) == kWmfPlaceableKey)
    at = kWmfPlaceableBytes;
  if (b.size() < at + kWmfHeaderBytes || le16(b, at + 2) != kWmfHeaderWords)
    return false;
  const std::size_t body = b.size() - at;
  const std::uint16_t objects = le16(b, at + 10);
  const std::uint64_t maxRecordBytes = std::uint64_t{le32(b, at + 12)} * 2;
  if (objects > kWmfMaxObjects || maxRecordBytes > body)
    return false;
  at += kWmfHeaderBytes;
  while (at + 6 <= b.size()) {
    const std::uint64_t recordBytes = std::uint64_t{le32(b, at)} * 2;
    if (recordBytes < kWmfRecordMinWords * 2 || recordBytes > maxRecordBytes || recordBytes > b.size() - at)
      return false;
    if (le16(b, at + 4) == 0) // the end record
      return true;
    at += static_cast<std::size_t>(recordBytes);
  }
  return false;
}

bool sizeOk(double w, double h) {
  return std::isfinite(w) && std::isfinite(h) && w >= 1 && h >= 1 && w <= kMetafileMaxSide &&
         h <= kMetafileMaxSide;
}

QImage whiteImage(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  if (!image.isNull())
    image.fill(Qt::white);
  return image;
}

// Draws an SVG document on white at `size`, or at the document's own size
// when `size` is empty.
QImage svgToImage(const QByteArray &svg, QSize size, std::string *error) {
  QSvgRenderer renderer(svg);
  if (svg.isEmpty() || !renderer.isValid())
    return fail(error, "the metafile gave no drawing"), QImage();
  if (size.isEmpty())
    size = renderer.defaultSize();
  if (!sizeOk(size.width(), size.height()))
    return fail(error, "metafile size out of range"), QImage();
  QImage image = whiteImage(size.width(), size.height());
  if (image.isNull())
    return fail(error, "out of memory"), QImage();
  QPainter p(&image);
  renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
  return image;
}

// The converter trusts the sizes and offsets inside the records. Before it
// sees a file, every record must lie inside the file, start with the header
// and end with the end record, and pass the record library's own checks of
// its inner counts and offsets. Returns the length up to the end record.
std::size_t checkedEmfLength(std::span<const std::uint8_t> bytes, std::string *error) {
  if (le32(bytes, 0) != kEmrHeader || le32(bytes, 4) < kEmfMinBytes || le32(bytes, kEmfSignatureOffset) != kEmfSignature)
    return fail(error, "not an enhanced metafile"), 0;
  std::size_t pos = 0;
  while (bytes.size() - pos >= kEmfRecordMinBytes) {
    const std::uint32_t type = le32(bytes, pos);
    const std::uint32_t size = le32(bytes, pos + 4);
    if (size < kEmfRecordMinBytes || size % 4 != 0 || size > bytes.size() - pos)
      return fail(error, "damaged enhanced metafile record"), 0;
    if (pos > 0 && type == kEmrHeader)
      return fail(error, "damaged enhanced metafile record"), 0;
    if (!U_emf_record_safe(reinterpret_cast<const char *>(bytes.data() + pos)))
      return fail(error, "damaged enhanced metafile record"), 0;
    pos += size;
    if (type == kEmrEof)
      return pos;
  }
  return fail(error, "enhanced metafile without its end record"), 0;
}

} // namespace

QImage EmfToImage(std::span<const std::uint8_t> bytes, std::string *error) {
  if (bytes.size() < kEmfMinBytes)
    return fail(error, "file too short for an enhanced metafile"), QImage();
  if (bytes.size() > kMetafileMaxBytes)
    return fail(error, "metafile too large"), QImage();
  const std::size_t length = checkedEmfLength(bytes, error);
  if (length == 0)
    return QImage();
  // The converter takes a writable buffer.
  std::vector<char> contents(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
  char nameSpace[] = "";
  generatorOptions options{};
  options.nameSpace = nameSpace;
  options.verbose = false;
  options.emfplus = true;
  options.svgDelimiter = true;
  options.imgWidth = 0;
  options.imgHeight = 0;
  char *out = nullptr;
  size_t outLength = 0;
  const int ok = emf2svg(contents.data(), contents.size(), &out, &outLength, &options);
  const QByteArray svg = out ? QByteArray(out, static_cast<qsizetype>(outLength)) : QByteArray();
  std::free(out);
  if (!ok || svg.isEmpty())
    return fail(error, "not a readable enhanced metafile"), QImage();
  return svgToImage(svg, QSize(), error);
}

namespace {

// libwmf measures text with real font files: its standard PostScript faces
// are served by the metric-compatible Liberation fonts.
char kLiberationDir[] = "/usr/share/fonts/truetype/liberation2";
char *kFontDirs[] = {kLiberationDir, nullptr};
#define KELVO_FONT(ps, file) {const_cast<char *>(ps), const_cast<char *>(file), FT_ENCODING_NONE}
wmfMapping kPostScriptFonts[] = {
    KELVO_FONT("Times-Roman", "LiberationSerif-Regular.ttf"),
    KELVO_FONT("Times-Italic", "LiberationSerif-Italic.ttf"),
    KELVO_FONT("Times-Bold", "LiberationSerif-Bold.ttf"),
    KELVO_FONT("Times-BoldItalic", "LiberationSerif-BoldItalic.ttf"),
    KELVO_FONT("Helvetica", "LiberationSans-Regular.ttf"),
    KELVO_FONT("Helvetica-Oblique", "LiberationSans-Italic.ttf"),
    KELVO_FONT("Helvetica-Bold", "LiberationSans-Bold.ttf"),
    KELVO_FONT("Helvetica-BoldOblique", "LiberationSans-BoldItalic.ttf"),
    KELVO_FONT("Courier", "LiberationMono-Regular.ttf"),
    KELVO_FONT("Courier-Oblique", "LiberationMono-Italic.ttf"),
    KELVO_FONT("Courier-Bold", "LiberationMono-Bold.ttf"),
    KELVO_FONT("Courier-BoldOblique", "LiberationMono-BoldItalic.ttf"),
    {nullptr, nullptr, FT_ENCODING_NONE},
};
#undef KELVO_FONT

// libwmf's own drawing units: points.
constexpr double kWmfUnitsPerInch = 72.0;

// Owns the libwmf API handle (SVG device) for one conversion.
class WmfApi {
public:
  WmfApi() {
    wmfAPI_Options options{};
    options.function = wmf_svg_function;
    options.fontdirs = kFontDirs;
    options.font.ps = kPostScriptFonts;
    const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG |
                                WMF_OPT_FONTDIRS | WMF_OPT_FONTMAP;
    if (wmf_api_create(&api_, flags, &options) != wmf_E_None)
      api_ = nullptr;
  }
  ~WmfApi() {
    if (!api_)
      return;
    if (stream_)
      wmf_stream_destroy(api_, stream_, nullptr, nullptr);
    if (open_)
      wmf_mem_close(api_);
    wmf_api_destroy(api_);
  }
  WmfApi(const WmfApi &) = delete;
  WmfApi &operator=(const WmfApi &) = delete;
  wmfAPI *get() const { return api_; }
  void setOpen() { open_ = true; }
  // A memory stream the SVG device writes to.
  wmfStream *stream() {
    if (!stream_)
      stream_ = wmf_stream_create(api_, nullptr);
    return stream_;
  }
  // The text written so far; the stream is closed.
  QByteArray takeText() {
    char *buffer = nullptr;
    unsigned long length = 0;
    if (stream_)
      wmf_stream_destroy(api_, stream_, &buffer, &length);
    stream_ = nullptr;
    QByteArray text = buffer ? QByteArray(buffer, static_cast<qsizetype>(length)) : QByteArray();
    if (buffer)
      wmf_free(api_, buffer);
    return text;
  }

private:
  wmfAPI *api_ = nullptr;
  wmfStream *stream_ = nullptr;
  bool open_ = false;
};

} // namespace

QImage WmfToImage(std::span<const std::uint8_t> bytes, std::string *error) {
  if (bytes.size() < kWmfMinBytes)
    return fail(error, "file too short for a metafile"), QImage();
  if (bytes.size() > kMetafileMaxBytes)
    return fail(error, "metafile too large"), QImage();
  if (!wmfRecordsOk(bytes))
    return fail(error, "not a readable metafile"), QImage();
  WmfApi api;
  if (!api.get())
    return fail(error, "the metafile library could not start"), QImage();
  std::vector<unsigned char> contents(bytes.begin(), bytes.end());
  if (wmf_mem_open(api.get(), contents.data(), static_cast<long>(contents.size())) != wmf_E_None)
    return fail(error, "not a readable metafile"), QImage();
  api.setOpen();
  wmfD_Rect bbox{};
  if (wmf_scan(api.get(), 0, &bbox) != wmf_E_None)
    return fail(error, "not a readable metafile"), QImage();
  unsigned int width = 0;
  unsigned int height = 0;
  if (wmf_display_size(api.get(), &width, &height, kScreenPixelsPerInch, kScreenPixelsPerInch) != wmf_E_None ||
      !sizeOk(width, height))
    return fail(error, "metafile size out of range"), QImage();
  // A placeable file's frame is the picture, not just what is drawn in it.
  const wmfFile file = api.get()->File;
  if (file && file->placeable && file->pmh && file->pmh->Inch > 0) {
    const double k = kWmfUnitsPerInch / file->pmh->Inch;
    bbox.TL.x = static_cast<float>(file->pmh->Left * k);
    bbox.TL.y = static_cast<float>(file->pmh->Top * k);
    bbox.BR.x = static_cast<float>(file->pmh->Right * k);
    bbox.BR.y = static_cast<float>(file->pmh->Bottom * k);
  }
  wmf_svg_t *device = WMF_SVG_GetData(api.get());
  device->out = api.stream();
  if (!device->out)
    return fail(error, "out of memory"), QImage();
  device->bbox = bbox;
  device->width = width;
  device->height = height;
  device->flags |= WMF_SVG_INLINE_IMAGES;
  if (wmf_play(api.get(), 0, &bbox) != wmf_E_None)
    return fail(error, "the metafile could not be drawn"), QImage();
  device->out = nullptr;
  return svgToImage(api.takeText(), QSize(static_cast<int>(width), static_cast<int>(height)), error);
}

} // namespace kelvo::gfx
