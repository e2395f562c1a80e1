/*
 * Turns a picture file into a Bitmap for insertion. LoadPicture checks the extension and the file
 * size, reads the bytes and hands them to LoadPictureBytes. LoadPictureBytes dispatches on the
 * PictureType from PictureTypeOfPath: BMP and GIF go to their own codecs, ICO, JPEG, PNG and WebP
 * go through Qt's image reader locked to that one format, and SVG and metafiles are rendered to an
 * image that is then converted. Every path meets the same file-size, side and pixel-count limits,
 * and a failure leaves a short reason in the optional error string.
 */
#include "gfx/PictureLoader.h"

#include "core/document/BmpCodec.h"
#include "core/graphics/GifCodec.h"
#include "gfx/AlphaPicture.h"
#include "gfx/BitmapImage.h"
#include "gfx/MetafileImage.h"
#include "gfx/SvgImage.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <algorithm>
#include <cctype>
#include <fstream>
#include <vector>

namespace kelvo::gfx {

// Pairs of label and pattern separated by '|'; the first pair covers all ten extensions that
// PictureTypeOfPath recognises.
const char *const kPictureFileFilter =
    "All (*.bmp,*.gif,*.jpg,*.jpeg,*.ico,*.emf,*.wmf,*.png,*.webp,*.svg)|"
    "*.bmp;*.gif;*.jpg;*.jpeg;*.ico;*.emf;*.wmf;*.png;*.webp;*.svg|"
    "Bitmaps (*.bmp)|*.bmp|GIF Image Files (*.gif)|*.gif|JPEG Image Files (*.jpg,*.jpeg)|*.jpg;*.jpeg|"
    "Icons (*.ico)|*.ico|Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf|"
    "PNG Image Files (*.png)|*.png|WebP Image Files (*.webp)|*.webp|SVG Drawings (*.svg)|*.svg";

namespace {

// Writes the reason only when the caller asked for one; always returns false so callers can write
// return fail(...), value.
bool fail(std::string *error, const std::string &why) {
  if (error)
    *error = why;
  return false;
}

std::string upperTrimmedExtension(const std::string &path) {
  // Only the last path segment is searched, so a dot in a directory name such as dir.v2/file is
  // never taken for an extension.
  const std::size_t slash = path.find_last_of("/\\");
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos)
    return {};
  std::string ext;
  // Dots are dropped and letters upper-cased: for "pic.Png " the suffix ".Png " becomes "PNG "
  // before trimming.
  for (char c : name.substr(dot))
    if (c != '.')
      ext += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Trims spaces and control characters from both ends; an all-blank suffix such as "file. "
  // leaves first == last, giving an empty string and so Unknown.
  const auto notBlank = [](char c) { return static_cast<unsigned char>(c) > ' '; };
  const auto first = std::find_if(ext.begin(), ext.end(), notBlank);
  const auto last = std::find_if(ext.rbegin(), ext.rend(), notBlank).base();
  return first < last ? std::string(first, last) : std::string();
}

bool pictureSizeOk(int w, int h) {
  // The area is computed in 64 bits: 16384 x 8192 passes both side checks, but its 128M pixels
  // exceed kPictureMaxPixels and are refused.
  return w > 0 && h > 0 && w <= kPictureMaxSide && h <= kPictureMaxSide &&
         static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) <= kPictureMaxPixels;
}

// A file through Qt's image plugins, only as the named format. Formats
// that carry alpha keep their see-through parts (AlphaImageToBitmap); the
// others are drawn on white.
std::optional<Bitmap> readWithQt(std::span<const std::uint8_t> bytes, const char *format, bool alpha,
                                 std::string *error) {
  // QImageReader needs a device, so the bytes are copied into a QByteArray read through a
  // read-only QBuffer.
  QByteArray data(reinterpret_cast<const char *>(bytes.data()), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  // Both kinds of detection are off, so the data is decoded only as `format` even when its content
  // looks like another format.
  reader.setAutoDetectImageFormat(false);
  reader.setDecideFormatFromContent(false);
  if (!reader.canRead())
    return fail(error, std::string("not a readable ") + format + " file"), std::nullopt;
  // The header's size is checked before decoding, so an oversized picture is refused without being
  // allocated; an unknown size skips to the check after decoding.
  const QSize size = reader.size();
  if (size.isValid() && !pictureSizeOk(size.width(), size.height()))
    return fail(error, "picture size out of range"), std::nullopt;
  const QImage image = reader.read();
  if (image.isNull())
    return fail(error, std::string("damaged ") + format + " file: " + reader.errorString().toStdString()),
           std::nullopt;
  if (!pictureSizeOk(image.width(), image.height()))
    return fail(error, "picture size out of range"), std::nullopt;
  // Only the PNG and WebP cases below pass alpha as true.
  Bitmap bitmap = alpha ? AlphaImageToBitmap(image) : QImageToBitmap24(image);
  if (bitmap.empty())
    return fail(error, "out of memory"), std::nullopt;
  return bitmap;
}

// A null rendering or an empty conversion becomes nullopt, which leaves in place the reason the
// renderer already wrote.
std::optional<Bitmap> fromImage(const QImage &image) {
  if (image.isNull())
    return std::nullopt;
  Bitmap bitmap = QImageToBitmap24(image);
  if (bitmap.empty())
    return std::nullopt;
  return bitmap;
}

} // namespace

PictureType PictureTypeOfPath(const std::string &path) {
  const std::string ext = upperTrimmedExtension(path);
  if (ext == "BMP")
    return PictureType::Bmp;
  if (ext == "GIF")
    return PictureType::Gif;
  if (ext == "ICO")
    return PictureType::Ico;
  if (ext == "JPG" || ext == "JPEG")
    return PictureType::Jpeg;
  if (ext == "EMF")
    return PictureType::Emf;
  if (ext == "WMF")
    return PictureType::Wmf;
  if (ext == "PNG")
    return PictureType::Png;
  if (ext == "WEBP")
    return PictureType::Webp;
  if (ext == "SVG")
    return PictureType::Svg;
  return PictureType::Unknown;
}

std::optional<Bitmap> LoadPictureBytes(std::span<const std::uint8_t> bytes, PictureType type, std::string *error) {
  // Checked first, so that bytes passed here directly meet the same limit LoadPicture applies.
  if (bytes.size() > kPictureMaxFileBytes)
    return fail(error, "file too large"), std::nullopt;
  // Codecs and renderers write their reason here; the Qt cases return at once and write to error
  // themselves.
  std::string why;
  std::optional<Bitmap> picture;
  switch (type) {
  case PictureType::Unknown:
    return fail(error, "not a picture type that can be inserted"), std::nullopt;
  case PictureType::Bmp:
    picture = ReadBmp(bytes, &why);
    break;
  case PictureType::Gif:
    picture = ReadGif(bytes, &why);
    break;
  case PictureType::Ico:
    return readWithQt(bytes, "ico", false, error);
  case PictureType::Jpeg:
    return readWithQt(bytes, "jpeg", false, error);
  case PictureType::Png:
    return readWithQt(bytes, "png", true, error);
  case PictureType::Webp:
    return readWithQt(bytes, "webp", true, error);
  case PictureType::Svg: {
    const QImage image = SvgToImage(bytes, &why);
    if (!image.isNull())
      picture = AlphaImageToBitmap(image);
    break;
  }
  case PictureType::Emf:
    picture = fromImage(EmfToImage(bytes, &why));
    break;
  case PictureType::Wmf:
    picture = fromImage(WmfToImage(bytes, &why));
    break;
  }
  if (!picture || picture->empty())
    return fail(error, why.empty() ? std::string("damaged file") : why), std::nullopt;
  // BMP, GIF, SVG and metafile results have not yet been checked against these limits, so the
  // limits are applied to them here.
  if (!pictureSizeOk(picture->width(), picture->height()))
    return fail(error, "picture size out of range"), std::nullopt;
  return picture;
}

std::optional<Bitmap> LoadPicture(const std::string &path, std::string *error) {
  const PictureType type = PictureTypeOfPath(path);
  // An unknown extension is refused before the file is opened.
  if (type == PictureType::Unknown)
    return fail(error, "not a picture type that can be inserted"), std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return fail(error, "cannot open the file"), std::nullopt;
  // The size is found by seeking to the end; tellg gives a negative value on failure.
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0)
    return fail(error, "cannot read the file"), std::nullopt;
  // Refused before the buffer is allocated, so an oversized file costs no memory.
  if (static_cast<std::uint64_t>(size) > kPictureMaxFileBytes)
    return fail(error, "file too large"), std::nullopt;
  in.seekg(0, std::ios::beg);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  // An empty file skips the read and reaches its type's loader with zero bytes.
  if (size > 0 && !in.read(reinterpret_cast<char *>(bytes.data()), size))
    return fail(error, "cannot read the file"), std::nullopt;
  return LoadPictureBytes(bytes, type, error);
}

} // namespace kelvo::gfx
