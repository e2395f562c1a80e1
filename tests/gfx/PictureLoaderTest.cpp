// Picture loading for Insert Picture: the extension rule, each loader on a
// small real file, and damaged or unsupported files.

#include "core/document/BmpCodec.h"
#include "core/graphics/CardImage.h"
#include "gfx/BitmapImage.h"
#include "gfx/PictureLoader.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QImageWriter>
#include <QtTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

using namespace kelvo;
using namespace kelvo::gfx;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds a little-endian byte stream: u16 writes the low byte first, u32 its low half then its
// high half, and i32 reuses u32 on the two's-complement bits, so -1 becomes FF FF FF FF. patch32
// overwrites four bytes already written, so a size can be filled in once the whole file is known;
// its offset must leave four bytes inside b.
struct Writer {
  Bytes b;
  void u16(int v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
  }
  void u32(std::uint32_t v) {
    u16(static_cast<int>(v & 0xFFFF));
    u16(static_cast<int>(v >> 16));
  }
  void i32(int v) { u32(static_cast<std::uint32_t>(v)); }
  void patch32(std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
      b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
  }
};

// An enhanced metafile of 40 x 20 pixels with a red rectangle on
// (10, 5)-(30, 15).
Bytes smallEmf() {
  Writer w;
  w.u32(1);  // EMR_HEADER
  w.u32(88);
  for (int v : {0, 0, 39, 19})
    w.i32(v); // bounds, device pixels
  for (int v : {0, 0, 1058, 529})
    w.i32(v); // frame, 0.01 mm
  w.u32(0x464D4520);
  w.u32(0x10000);
  w.u32(0); // bytes, patched below
  w.u32(5); // records
  w.u16(2); // handles
  w.u16(0);
  w.u32(0);
  w.u32(0);
  w.u32(0);
  // The reference device's size, in pixels and then in millimetres, ends the 88-byte header: the
  // fields written so far take offsets 0 to 87.
  w.i32(1024);
  w.i32(768);
  w.i32(271);
  w.i32(203);
  w.u32(39); // EMR_CREATEBRUSHINDIRECT
  w.u32(24);
  w.u32(1);
  w.u32(0);          // solid
  w.u32(0x000000FF); // red
  w.u32(0);
  w.u32(37); // EMR_SELECTOBJECT
  w.u32(12);
  w.u32(1);
  w.u32(43); // EMR_RECTANGLE
  w.u32(24);
  for (int v : {10, 5, 30, 15})
    w.i32(v);
  w.u32(14); // EMR_EOF
  w.u32(20);
  w.u32(0);
  w.u32(16);
  w.u32(20);
  // The total size goes into the header's byte count at offset 48: 88 header bytes plus records of
  // 24, 12, 24 and 20 bytes make 168. The record count of 5 written above includes the header
  // itself.
  w.patch32(48, static_cast<std::uint32_t>(w.b.size()));
  return w.b;
}

// A placeable Windows metafile of 40 x 20 pixels (96 units per inch) with a
// blue rectangle on (10, 5)-(30, 15).
Bytes smallWmf() {
  Writer w;
  w.u32(0x9AC6CDD7);
  w.u16(0);
  for (int v : {0, 0, 40, 20})
    w.u16(v);
  w.u16(96);
  w.u32(0);
  // The placeable header's checksum is the XOR of its first ten 16-bit words, bytes 0 to 19, which
  // leaves out the checksum field.
  int sum = 0;
  for (std::size_t i = 0; i < 20; i += 2)
    sum ^= w.b[i] | (w.b[i + 1] << 8);
  w.u16(sum);
  // start marks the standard header, 22 bytes into the file; the size patched later is counted
  // from here, so the placeable header is not part of it.
  const std::size_t start = w.b.size();
  w.u16(1);
  w.u16(9);
  w.u16(0x0300);
  w.u32(0); // size in words, patched below
  w.u16(1);
  w.u32(7);
  w.u16(0);
  // Each record is its size in 16-bit words (3 for the u32 size and the u16 function, plus one per
  // parameter), then the function, then the parameters in the order given.
  auto record = [&](int function, std::initializer_list<int> params) {
    w.u32(static_cast<std::uint32_t>(3 + params.size()));
    w.u16(function);
    for (int p : params)
      w.u16(p);
  };
  record(0x020B, {0, 0});          // SETWINDOWORG y, x
  record(0x020C, {20, 40});        // SETWINDOWEXT y, x
  record(0x02FC, {0, 0, 0xFF, 0}); // CREATEBRUSHINDIRECT solid, colour 0x00FF0000 (blue), hatch
  record(0x012D, {0});             // SELECTOBJECT
  record(0x041B, {15, 30, 5, 10}); // RECTANGLE bottom, right, top, left
  record(0, {});                   // end
  // Size at offset 6 of the standard header, in words: 9 for the header plus records of 5, 5, 7,
  // 4, 7 and 3 make 40.
  w.patch32(start + 6, static_cast<std::uint32_t>((w.b.size() - start) / 2));
  return w.b;
}

// Encodes the image in memory with Qt's writer for the named format; a failed write only warns and
// returns whatever bytes were produced, so the failure surfaces later as a load error.
Bytes qtImageBytes(const QImage &image, const char *format) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  if (!writer.write(image))
    qWarning() << "cannot write" << format << writer.errorString();
  return Bytes(data.begin(), data.end());
}

// The left half (x < w / 2) is opaque qRgb(200, 30, 40), which reads 0x281EC8 as a 0x00BBGGRR
// colour; the right half keeps the Qt::transparent fill. For w = 24 the coloured columns are 0 to
// 11.
QImage sampleImage(int w, int h, QImage::Format format) {
  QImage image(w, h, format);
  image.fill(Qt::transparent);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (x < w / 2)
        image.setPixel(x, y, qRgb(200, 30, 40));
  return image;
}

Bytes losslessWebp(const QImage &image) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "webp");
  writer.setQuality(100); // lossless, so that colours and alpha stay exact
  if (!writer.write(image))
    qWarning() << "cannot write webp" << writer.errorString();
  return Bytes(data.begin(), data.end());
}

// An SVG drawing with the given root attributes: a red left half over
// nothing, in user units of a 24 x 16 viewBox unless the attributes give
// another.
Bytes svgBytes(const std::string &rootAttributes) {
  // The attributes go straight into the root tag after the namespace, so an empty string leaves
  // the drawing with no size at all. The rectangle covers x 0 to 12, the left half of a 24-wide
  // viewBox.
  const std::string text = R"(<?xml version="1.0"?><svg xmlns="http://www.w3.org/2000/svg" )" + rootAttributes +
                           R"(><rect x="0" y="0" width="12" height="16" fill="#c81e28"/></svg>)";
  return Bytes(text.begin(), text.end());
}

QByteArray qbytes(const Bytes &b) {
  return QByteArray(reinterpret_cast<const char *>(b.data()), static_cast<qsizetype>(b.size()));
}

// A 6 x 4 checkerboard: index (x + y) & 1 picks palette entry 0 (0x00FFFFFF) or 1 (0x000000FF), so
// pixel (0, 0) is white and pixel (1, 0) is 0x000000FF.
Bitmap indexedBitmap(int bpp) {
  Bitmap b(6, 4, bpp);
  b.palette()[0] = 0x00FFFFFF;
  b.palette()[1] = 0x000000FF;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x)
      b.setPixel(x, y, (x + y) & 1);
  return b;
}

// The sample files of every loader, keyed by file name.
std::map<std::string, Bytes> samples() {
  // Every call encodes all samples anew. BMP keeps the 4-bit and GIF the 8-bit palette of
  // indexedBitmap, while the JPEG, icon, PNG and WebP images come from sampleImage.
  std::map<std::string, Bytes> s;
  s["logo.bmp"] = WriteBmp(indexedBitmap(4));
  s["logo.gif"] = CardImageBytes(indexedBitmap(8));
  s["logo.jpg"] = qtImageBytes(sampleImage(24, 16, QImage::Format_RGB32), "jpeg");
  s["logo.ico"] = qtImageBytes(sampleImage(16, 16, QImage::Format_ARGB32), "ico");
  s["logo.emf"] = smallEmf();
  s["logo.wmf"] = smallWmf();
  s["logo.png"] = qtImageBytes(sampleImage(24, 16, QImage::Format_ARGB32), "png");
  s["logo.webp"] = losslessWebp(sampleImage(24, 16, QImage::Format_ARGB32));
  s["logo.svg"] = svgBytes(R"(width="24" height="16")");
  return s;
}

std::string writeSample(const test::TempDir &dir, const std::string &name, const Bytes &bytes) {
  test::writeFile(dir.file(name), std::string(bytes.begin(), bytes.end()));
  return dir.file(name);
}

// Counts pixels whose bytes at shifts 0, 8 and 16 each lie within tolerance of color's; the top
// byte is ignored. With tolerance 24 and 0x281EC8, 0x2A20B5 counts, as its bytes differ by 2, 2
// and 19.
int countColor(const Bitmap &b, std::uint32_t color, int tolerance) {
  int n = 0;
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x) {
      const std::uint32_t c = b.pixel(x, y);
      bool near = true;
      for (int shift : {0, 8, 16})
        near = near && std::abs(static_cast<int>((c >> shift) & 0xFF) - static_cast<int>((color >> shift) & 0xFF)) <= tolerance;
      n += near;
    }
  return n;
}

} // namespace

class PictureLoaderTest : public QObject {
  Q_OBJECT
  test::TempDir dir_; // files that test data refers to

private slots:
  void initTestCase() {
    // The fuzz target's seed corpus is made from these files: first byte the
    // loader, then the file.
    // The types with see-through parts have their own target (first byte 0
    // PNG, 1 WebP, 2 SVG).
    const auto writeSeeds = [](const char *dir, PictureType first, PictureType last) {
      for (const auto &[name, bytes] : samples()) {
        const PictureType t = PictureTypeOfPath(name);
        if (t < first || t > last)
          continue;
        // The leading byte is the type's distance from first, so the enumerators from first to
        // last must stay contiguous; samples of types outside the range are skipped.
        const int type = static_cast<int>(t) - static_cast<int>(first);
        std::ofstream out(std::filesystem::path(dir) / ("seed-" + name), std::ios::binary);
        out.put(static_cast<char>(type));
        out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      }
    };
    // Seeds are written only when the matching environment variable names a folder; otherwise the
    // test case setup does nothing.
    if (const char *dir = std::getenv("KELVO_PICTURE_CORPUS_DIR"))
      writeSeeds(dir, PictureType::Bmp, PictureType::Wmf);
    if (const char *dir = std::getenv("KELVO_ALPHA_PICTURE_CORPUS_DIR"))
      writeSeeds(dir, PictureType::Png, PictureType::Svg);
  }

  // Beyond plain names: case is ignored, only the last dot counts (a.b.jpg), a trailing space
  // still matches, a dot in a folder name is no extension, and a name ending in a dot has none.
  void extensionChoosesTheLoader_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("type");
    const auto row = [](const char *p, PictureType t) { QTest::newRow(p) << QString(p) << static_cast<int>(t); };
    row("logo.bmp", PictureType::Bmp);
    row("C:\\Pics\\LOGO.GIF", PictureType::Gif);
    row("/home/a/photo.Jpeg", PictureType::Jpeg);
    row("a.b.jpg", PictureType::Jpeg);
    row("icon.ico ", PictureType::Ico);
    row("drawing.emf", PictureType::Emf);
    row("drawing.wmf", PictureType::Wmf);
    row("logo.png", PictureType::Png);
    row("LOGO.WEBP", PictureType::Webp);
    row("drawing.svg", PictureType::Svg);
    row("photo.tif", PictureType::Unknown);
    row("noextension", PictureType::Unknown);
    row("folder.gif/file", PictureType::Unknown);
    row("logo.", PictureType::Unknown);
  }
  void extensionChoosesTheLoader() {
    QFETCH(QString, path);
    QFETCH(int, type);
    QCOMPARE(static_cast<int>(PictureTypeOfPath(path.toStdString())), type);
  }

  // Palette pictures keep their depth: pixel(1, 0) is palette entry 1 and pixel(0, 0) entry 0 of
  // indexedBitmap's checkerboard.
  void bmpAndGifKeepTheirPixelFormat() {
    test::TempDir dir;
    const auto s = samples();
    std::string error;
    const auto bmp = LoadPicture(writeSample(dir, "logo.bmp", s.at("logo.bmp")), &error);
    QVERIFY2(bmp, error.c_str());
    QCOMPARE(bmp->bitsPerPixel(), 4);
    QCOMPARE(bmp->pixel(1, 0), 0x000000FFu);
    const auto gif = LoadPicture(writeSample(dir, "logo.gif", s.at("logo.gif")), &error);
    QVERIFY2(gif, error.c_str());
    QCOMPARE(gif->bitsPerPixel(), 8);
    QCOMPARE(gif->width(), 6);
    QCOMPARE(gif->pixel(1, 0), 0x000000FFu);
    QCOMPARE(gif->pixel(0, 0), 0x00FFFFFFu);
  }

  // Expected colours in 0x00BBGGRR: sampleImage's red is 0x281EC8, the EMF brush 0x000000FF reads
  // 0x0000FF, and the WMF colour 0x00FF0000 reads 0xFF0000.
  void otherTypesAreDrawnOnA24BitBitmap_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<uint>("color");    // what the drawing's coloured part holds
    QTest::addColumn<int>("tolerance"); // JPEG is lossy
    QTest::newRow("jpeg") << "logo.jpg" << QSize(24, 16) << 0x281EC8u << 24;
    QTest::newRow("icon") << "logo.ico" << QSize(16, 16) << 0x281EC8u << 0;
    QTest::newRow("emf") << "logo.emf" << QSize(40, 20) << 0x0000FFu << 0;
    QTest::newRow("wmf") << "logo.wmf" << QSize(40, 20) << 0xFF0000u << 0;
  }
  void otherTypesAreDrawnOnA24BitBitmap() {
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(uint, color);
    QFETCH(int, tolerance);
    test::TempDir dir;
    std::string error;
    const auto picture = LoadPicture(writeSample(dir, name.toStdString(), samples().at(name.toStdString())), &error);
    QVERIFY2(picture, error.c_str());
    QCOMPARE(picture->bitsPerPixel(), 24);
    QVERIFY(!picture->transparent());
    // Width and height may each be off by one pixel, e.g. 39 to 41 by 19 to 21 for the metafiles.
    QVERIFY2(std::abs(picture->width() - size.width()) <= 1 && std::abs(picture->height() - size.height()) <= 1,
             qPrintable(QString("%1 x %2").arg(picture->width()).arg(picture->height())));
    // More than an eighth of the pixels must hold the colour: over 100 of 800 for the metafiles,
    // whose 20 x 10 rectangle gives about 200, and over 48 of 384 for the JPEG.
    QVERIFY(countColor(*picture, color, tolerance) > picture->width() * picture->height() / 8);
    // What is not drawn stays white (the icon's transparent half, the
    // metafiles' margins).
    if (name != "logo.jpg")
      QCOMPARE(picture->pixel(picture->width() - 1, picture->height() - 1), 0x00FFFFFFu);
  }

  void damagedOrWrongFilesAreRefused_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    const auto s = samples();
    for (const auto &[name, bytes] : s) {
      const QByteArray all(reinterpret_cast<const char *>(bytes.data()), static_cast<qsizetype>(bytes.size()));
      // Each sample is cut to its first third and also emptied; the row names carry the file name,
      // so they stay unique.
      QTest::newRow(("truncated " + name).c_str()) << QString::fromStdString(name) << all.left(all.size() / 3);
      QTest::newRow(("empty " + name).c_str()) << QString::fromStdString(name) << QByteArray();
    }
    const Bytes gif = s.at("logo.gif");
    QTest::newRow("gif named .png") << "logo.png"
                                    << QByteArray(reinterpret_cast<const char *>(gif.data()), static_cast<qsizetype>(gif.size()));
    const Bytes bmp = s.at("logo.bmp");
    QTest::newRow("bmp named .jpg") << "logo.jpg"
                                    << QByteArray(reinterpret_cast<const char *>(bmp.data()), static_cast<qsizetype>(bmp.size()));
    // A header whose description lies beyond the header record (and the file).
    Bytes emf = s.at("logo.emf");
    // 0x40 UTF-16 characters are 128 bytes; starting at offset 0x50 = 80 they would end at 208,
    // beyond both the 88-byte header and the 168-byte file.
    emf[60] = 0x40; // description length in characters
    emf[64] = 0x50; // description offset
    QTest::newRow("emf description outside its record")
        << "logo.emf" << QByteArray(reinterpret_cast<const char *>(emf.data()), static_cast<qsizetype>(emf.size()));
    Bytes noEnd = s.at("logo.emf");
    // Dropping the last 20 bytes removes exactly the end record, while the header still states 168
    // bytes and 5 records.
    noEnd.resize(noEnd.size() - 20);
    QTest::newRow("emf without end record")
        << "logo.emf" << QByteArray(reinterpret_cast<const char *>(noEnd.data()), static_cast<qsizetype>(noEnd.size()));
    QTest::newRow("text named .wmf") << "logo.wmf" << QByteArray(200, 'x');
    QTest::newRow("text named .emf") << "logo.emf" << QByteArray(200, 'x');
    QTest::newRow("svg without a size") << "logo.svg" << qbytes(svgBytes(""));
    QTest::newRow("svg of relative size only") << "logo.svg" << qbytes(svgBytes(R"(width="50%" height="2em")"));
    QTest::newRow("svg wider than the limit") << "logo.svg" << qbytes(svgBytes(R"(width="5000" height="10")"));
    QTest::newRow("svg of a huge viewBox") << "logo.svg" << qbytes(svgBytes(R"(viewBox="0 0 1e300 1e300")"));
    // The referenced PNG is written into dir_, the object's member rather than a local folder, so
    // that it lives as long as the test object while the test function runs after this data
    // function.
    QTest::newRow("svg showing another file")
        << "logo.svg"
        << QByteArray(R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="24" )"
                      R"(height="16"><image width="24" height="16" xlink:href=")" +
                      QByteArray::fromStdString(writeSample(dir_, "private.png", samples().at("logo.png"))) +
                      R"("/></svg>)");
    QTest::newRow("html named .svg") << "logo.svg" << QByteArray("<html><body>logo</body></html>");
    // The explicit length keeps the NUL bytes, at which the one-argument constructor would stop;
    // these eight bytes begin a gzip stream.
    QTest::newRow("compressed svg") << "logo.svg" << QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00", 8);
  }
  // Each row's bytes are written under its name, so the extension picks the loader; both a null
  // result and a non-empty message are required.
  void damagedOrWrongFilesAreRefused() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    test::TempDir dir;
    const std::string path = dir.file(name.toStdString());
    test::writeFile(path, bytes.toStdString());
    std::string error;
    QVERIFY(!LoadPicture(path, &error));
    QVERIFY(!error.empty());
  }

  // Pictures that may have see-through parts: flattened on white when they
  // have none, otherwise transparent with a key colour that no visible
  // pixel has.
  void alphaPicturesKeepTheirSeeThroughParts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<uint>("leftColour");
    QImage opaque(10, 6, QImage::Format_ARGB32);
    // Flattened on white, half-covered (200, 30, 40) gives 200 * 128 / 255 + 127 = 227, 30 gives
    // 142 and 40 gives 147, i.e. 0x938EE3 as 0x00BBGGRR.
    opaque.fill(qRgba(200, 30, 40, 128)); // half-covered everywhere: flattened
    // Visible magenta must not disappear with the see-through half.
    QImage magenta = sampleImage(10, 6, QImage::Format_ARGB32);
    // Column 0 becomes opaque magenta, so the key colour chosen must differ from 0xFF00FF.
    for (int y = 0; y < 6; ++y)
      magenta.setPixel(0, y, qRgb(255, 0, 255));
    const auto s = samples();
    QTest::newRow("png with see-through half") << "logo.png" << qbytes(s.at("logo.png")) << QSize(24, 16) << true << 0x281EC8u;
    QTest::newRow("webp with see-through half") << "logo.webp" << qbytes(s.at("logo.webp")) << QSize(24, 16) << true << 0x281EC8u;
    QTest::newRow("svg with see-through half") << "logo.svg" << qbytes(s.at("logo.svg")) << QSize(24, 16) << true << 0x281EC8u;
    QTest::newRow("png half-covered") << "logo.png" << qbytes(qtImageBytes(opaque, "png")) << QSize(10, 6) << false << 0x938EE3u;
    QTest::newRow("png using magenta") << "logo.png" << qbytes(qtImageBytes(magenta, "png")) << QSize(10, 6) << true << 0xFF00FFu;
    // 0.5 in at 96 pixels per inch is 48, and 24 pt at 72 per inch is 32.
    QTest::newRow("svg sized in inches") << "logo.svg" << qbytes(svgBytes(R"(width="0.5in" height="24pt" viewBox="0 0 24 16")"))
                                         << QSize(48, 32) << true << 0x281EC8u;
    // 25.4 mm is one inch, 96 pixels; 16.93 mm is 16.93 / 25.4 * 96, about 63.99, rounded to 64.
    QTest::newRow("svg sized in millimetres") << "logo.svg" << qbytes(svgBytes(R"(width="25.4mm" height="16.93mm" viewBox="0 0 24 16")"))
                                              << QSize(96, 64) << true << 0x281EC8u;
    QTest::newRow("svg of its viewBox") << "logo.svg" << qbytes(svgBytes(R"(viewBox="0 0 24 16")")) << QSize(24, 16) << true << 0x281EC8u;
    // The missing height follows the viewBox's 24:16 ratio: 72 * 16 / 24 = 48.
    QTest::newRow("svg of one side and its viewBox") << "logo.svg" << qbytes(svgBytes(R"(width="72" viewBox="0 0 24 16")"))
                                                     << QSize(72, 48) << true << 0x281EC8u;
    QTest::newRow("svg of relative sides and its viewBox")
        << "logo.svg" << qbytes(svgBytes(R"(width="100%" height="100%" viewBox="0 0 24 16")")) << QSize(24, 16) << true << 0x281EC8u;
  }
  void alphaPicturesKeepTheirSeeThroughParts() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    QFETCH(bool, transparent);
    QFETCH(uint, leftColour);
    test::TempDir dir;
    std::string error;
    const auto picture = LoadPicture(writeSample(dir, name.toStdString(), Bytes(bytes.begin(), bytes.end())), &error);
    QVERIFY2(picture, error.c_str());
    QCOMPARE(picture->bitsPerPixel(), 24);
    QCOMPARE(QSize(picture->width(), picture->height()), size);
    QCOMPARE(picture->pixel(0, 0), static_cast<std::uint32_t>(leftColour));
    QCOMPARE(picture->transparent(), transparent);
    const int w = picture->width();
    const int h = picture->height();
    // A flattened picture has no see-through part, so every pixel must equal the flattened colour.
    if (!transparent) {
      QCOMPARE(countColor(*picture, leftColour, 0), w * h);
      return;
    }
    QVERIFY(picture->transparentColorFixed());
    const std::uint32_t key = picture->transparentColor();
    // Right half see-through, left half visible and never of the key colour.
    QCOMPARE(countColor(*picture, key, 0), w * h / 2);
    for (int y = 0; y < h; ++y) {
      QCOMPARE(picture->pixel(w - 1, y), key);
      QVERIFY(picture->pixel(w / 2 - 1, y) != key);
    }
  }

  // Without a viewBox the drawing's units are pixels at 96 per inch, also
  // when its size is given in inches: the square's left edge stays at 24.
  void svgWithoutViewBoxDrawsInPixels() {
    const std::string text = R"(<svg xmlns="http://www.w3.org/2000/svg" width="0.5in" height="0.25in">)"
                             R"(<rect x="24" y="0" width="24" height="24" fill="#c81e28"/></svg>)";
    std::string error;
    // LoadPictureBytes takes the type directly, so no file or extension is involved.
    const auto picture = LoadPictureBytes(Bytes(text.begin(), text.end()), PictureType::Svg, &error);
    QVERIFY2(picture, error.c_str());
    QCOMPARE(QSize(picture->width(), picture->height()), QSize(48, 24));
    QCOMPARE(picture->pixel(23, 12), picture->transparentColor());
    QCOMPARE(picture->pixel(24, 12), 0x281EC8u);
    QCOMPARE(picture->pixel(47, 23), 0x281EC8u);
  }

  void missingFileIsRefused() {
    std::string error;
    QVERIFY(!LoadPicture("/nonexistent/folder/logo.bmp", &error));
    QVERIFY(!error.empty());
  }
};

QTEST_MAIN(PictureLoaderTest)
#include "PictureLoaderTest.moc"
