// The printed sheet drawn onto an image of a Letter page at a device
// resolution: card placement, crop marks, outlines, a single card, the text
// and graphics switches, pictures from their unscaled originals with the key
// colour left out, and tags kept flush right.

#include "core/document/FixedTextMetrics.h"
#include "core/document/TUserInfo.h"
#include "core/graphics/PrintLayout.h"
#include "core/text/TLang.h"
#include "gfx/BitmapImage.h"
#include "gfx/CardRenderer.h"
#include "gfx/PrintSheet.h"

#include <QPainter>
#include <QtTest>
#include <cmath>
#include <memory>

using namespace kelvo;
using namespace kelvo::gfx;

namespace {

constexpr std::uint32_t kCardColor = 0xE0F0FF; // 0x00BBGGRR
constexpr std::uint32_t kLogoColor = 0x0000C0;
constexpr std::uint32_t kTileColor = 0xA0E0A0;
constexpr std::uint32_t kKey = 0x00FF00;

std::uint32_t at(const QImage &image, int x, int y) { return RgbToColor(image.pixel(x, y)); }

Bitmap solid(int w, int h, std::uint32_t color) {
  Bitmap b(w, h, 24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b.setPixel(x, y, color);
  return b;
}

struct Sheet {
  TLang lang;
  FixedTextMetrics metrics;
  std::unique_ptr<TUserInfo> doc;
  Sheet() {
    lang.LoadBuiltInTable();
    doc = std::make_unique<TUserInfo>(lang, metrics);
    doc->ClearItems();
    doc->SetGeometry({12, 10, 336, 192});
    doc->SetBackgroundColor(kCardColor);
  }
  void text(int number, const std::string &s, int left, int top, int ppi = 96) {
    doc->SetItemText(number, s);
    doc->SetItemPos(number, left, top);
    CardFont font = MakeCardFont("Arial", 10, kBlack);
    font.PixelsPerInch = ppi;
    doc->SetItemFont(number, font, true);
    doc->SetItemBrush(number, CardBrush{kWhite, BrushStyle::Clear}, true);
  }
  TCardItem *picture(int number, const Bitmap &b, int left, int top) {
    doc->SetItemText(number, "logo.bmp", &b);
    doc->SetItemPos(number, left, top);
    return doc->FindItem(number);
  }
  // Letter paper at dpi pixels per inch, white, with the sheet drawn.
  QImage print(int dpi, const PrintOptions &options, const PrintSizes &sizes = DefaultInchSizes()) {
    QImage page(NearestEven(8.5 * dpi), 11 * dpi, QImage::Format_RGB32);
    page.setDotsPerMeterX(NearestEven(dpi / 0.0254));
    page.setDotsPerMeterY(NearestEven(dpi / 0.0254));
    page.fill(Qt::white);
    PrintDevice device{page.logicalDpiX(), page.logicalDpiY(), 0, 0, page.width(), page.height()};
    QPainter p(&page);
    DrawPrintSheet(*doc, p, MakePrintLayout(sizes, device, doc->CardWidth(), doc->CardHeight()), options);
    return page;
  }
};

// The columns [first, last] where a row has pixels darker than mid grey,
// within [from, to); (-1, -1) when none.
struct Ink {
  int first = -1;
  int last = -1;
};
Ink inkColumns(const QImage &image, int y0, int y1, int from, int to) {
  Ink ink;
  for (int y = y0; y < y1; ++y)
    for (int x = from; x < to; ++x)
      if (qGray(image.pixel(x, y)) < 128) {
        if (ink.first < 0 || x < ink.first)
          ink.first = x;
        ink.last = std::max(ink.last, x);
      }
  return ink;
}

} // namespace

class PrintSheetTest : public QObject {
  Q_OBJECT

private slots:
  void defaultInchSheetAt600Dpi() {
    Sheet s;
    PrintOptions o;
    o.outlines = true;
    o.cropMarks = true;
    const QImage page = s.print(600, o);
    // Cards of 2100 x 1200 from (450, 300); the second column at 2550.
    QCOMPARE(at(page, 449, 301), kWhite);
    QCOMPARE(at(page, 450, 301), kBlack);
    QCOMPARE(at(page, 451, 301), kCardColor);
    QCOMPARE(at(page, 451, 299), kWhite);
    QCOMPARE(at(page, 451, 300), kBlack);
    QCOMPARE(at(page, 2549, 700), kBlack); // right edge of the first card
    QCOMPARE(at(page, 2550, 700), kBlack); // left edge of the second
    QCOMPARE(at(page, 2548, 700), kCardColor);
    QCOMPARE(at(page, 2551, 700), kCardColor);
    QCOMPARE(at(page, 4649, 700), kBlack);
    QCOMPARE(at(page, 4651, 700), kWhite);
    // Rows touch at 300 + r * 1200; the sheet ends at 6300.
    for (int r = 1; r < 5; ++r) {
      QCOMPARE(at(page, 1000, 300 + r * 1200 - 1), kBlack);
      QCOMPARE(at(page, 1000, 300 + r * 1200), kBlack);
      QCOMPARE(at(page, 1000, 300 + r * 1200 + 1), kCardColor);
    }
    QCOMPARE(at(page, 1000, 6299), kBlack);
    QCOMPARE(at(page, 1000, 6301), kWhite);
    // Crop marks: an eighth of an inch (75 pixels) from x = 1 on the left
    // and ending 1 pixel before the mirrored margin on the right.
    for (int i = 0; i <= 5; ++i) {
      const int y = 300 + i * 1200;
      QCOMPARE(at(page, 0, y), kWhite);
      QCOMPARE(at(page, 1, y), kBlack);
      QCOMPARE(at(page, 75, y), kBlack);
      QCOMPARE(at(page, 76, y), kWhite);
      QCOMPARE(at(page, 1, y + 1), kWhite);
      QCOMPARE(at(page, 5023, y), kWhite);
      QCOMPARE(at(page, 5024, y), kBlack);
      QCOMPARE(at(page, 5098, y), kBlack);
      QCOMPARE(at(page, 5099, y), kWhite);
    }
  }

  void millimetreCards() {
    Sheet s;
    PrintOptions o;
    o.outlines = true;
    const QImage page = s.print(300, o, DefaultMillimetreSizes());
    // 85 x 55 mm at 300 dpi: 1004 x 650 from (236, 130).
    QCOMPARE(at(page, 235, 400), kWhite);
    QCOMPARE(at(page, 236, 400), kBlack);
    QCOMPARE(at(page, 236 + 1004, 400), kBlack);
    QCOMPARE(at(page, 236 + 2 * 1004 - 1, 400), kBlack);
    QCOMPARE(at(page, 500, 130 + 4 * 650 - 1), kBlack);
    QCOMPARE(at(page, 500, 130 + 4 * 650), kBlack);
  }

  void singleCardKeepsEveryCropMark() {
    Sheet s;
    PrintOptions o;
    o.singleCard = true;
    o.cropMarks = true;
    const QImage page = s.print(100, o);
    // The card is 350 x 200 at (75, 50).
    QCOMPARE(at(page, 200, 100), kCardColor);
    QCOMPARE(at(page, 200 + 350 + 1, 100), kWhite); // no second column
    QCOMPARE(at(page, 200, 100 + 200 + 1), kWhite); // no second row
    const int m = 12; // nearest(12.5)
    for (int i = 0; i <= 5; ++i) {
      QCOMPARE(at(page, 1, 50 + i * 200), kBlack);
      QCOMPARE(at(page, 2 * 350 + 2 * 75 - m - 1, 50 + i * 200), kBlack);
    }
  }

  void textAndGraphicsSwitches() {
    const struct {
      const char *what;
      bool text, graphics;
    } rows[] = {{"both", true, true}, {"graphics only", false, true}, {"text only", true, false}};
    for (const auto &r : rows) {
      Sheet s;
      s.text(1, "Jane Smith", 20, 120);
      s.picture(10000, solid(40, 40, kLogoColor), 200, 20);
      const Bitmap tile = solid(17, 17, kTileColor);
      s.doc->SetItemText(kBackgroundPictureItem, "tile.bmp", &tile);
      PrintOptions o;
      o.printText = r.text;
      o.printGraphics = r.graphics;
      const QImage page = s.print(150, o);
      // At 150 dpi the card is 525 x 300 from (112, 75) (112.5 rounds to
      // even); sx = 525 / 336.
      const int x0 = 112, y0 = 75;
      const double sx = 525 / 336.0, sy = 300 / 192.0;
      QCOMPARE(at(page, x0 + NearestEven(220 * sx), y0 + NearestEven(40 * sy)),
               r.graphics ? kLogoColor : kCardColor);
      QCOMPARE(at(page, x0 + 5, y0 + 5), r.graphics ? kTileColor : kCardColor);
      // The tiles reach the card's far edges, as on the screen.
      QCOMPARE(at(page, x0 + 524, y0 + 5), r.graphics ? kTileColor : kCardColor);
      QCOMPARE(at(page, x0 + 524, y0 + 299), r.graphics ? kTileColor : kCardColor);
      const auto ink = inkColumns(page, y0 + NearestEven(120 * sy), y0 + NearestEven(140 * sy), x0, x0 + 300);
      QVERIFY2((ink.first >= 0) == r.text, r.what);
      if (r.text)
        QVERIFY2(std::abs(ink.first - (x0 + NearestEven(20 * sx))) <= 3,
                 qPrintable(QString::number(ink.first)));
    }
  }

  void transparentPictureFromItsOriginal() {
    Sheet s;
    // The card's picture is a 40 x 40 scaled copy; the original is 80 x 80
    // with a key-coloured left half, printed at 50 %.
    Bitmap scaled = solid(40, 40, kLogoColor);
    scaled.setTransparent(true);
    scaled.setTransparentColor(kKey);
    TCardItem *item = s.picture(10000, scaled, 100, 50);
    item->KeyColor = static_cast<std::int32_t>(kKey);
    item->Width = 40;
    item->Height = 40;
    Bitmap original = solid(80, 80, kLogoColor);
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 40; ++x)
        original.setPixel(x, y, kKey);
    TCardItem *unscaled = s.picture(10000 + kUnscaledPictureOffset, original, 0, 0);
    unscaled->Left = 50; // scale percent
    unscaled->Top = 0;   // Box
    unscaled->Width = 80;
    unscaled->Height = 80;
    const QImage page = s.print(192, PrintOptions{});
    // At 192 dpi the card is 672 x 384 at (144, 96), sx = sy = 2: the
    // resampled original is 79 x 79 at (344, 196).
    const int L = 144 + 200, T = 96 + 100;
    QCOMPARE(at(page, L + 10, T + 10), kCardColor); // key colour left out
    QCOMPARE(at(page, L + 60, T + 10), kLogoColor);
    QCOMPARE(at(page, L + 78, T + 78), kLogoColor);
    QCOMPARE(at(page, L + 80, T + 40), kCardColor); // cut to the item's scaled size
  }

  // At the screen's resolution a printed text is the screen's text pixel
  // for pixel: the same fallback fonts for the characters Arial lacks, and
  // a right-to-left line ordered right to left (the "!" ends up leftmost).
  void textIsLaidOutAsOnTheScreen() {
    const struct {
      const char *what;
      QString text;
    } rows[] = {
        {"Greek", QStringLiteral("Γιάννης Παπαδόπουλος")},
        {"Chinese", QStringLiteral("王小明 经理")},
        {"Arabic with digits", QStringLiteral("محمد العلي 12!")},
    };
    for (const auto &r : rows) {
      Sheet s;
      s.text(1, r.text.toStdString(), 20, 60);
      PrintOptions o;
      o.singleCard = true;
      const QImage page = s.print(96, o);
      // 3.5 x 2 inches at 96 dpi: 336 x 192 from (72, 48).
      const QImage printed = page.copy(72, 48, 336, 192).convertToFormat(QImage::Format_RGB32);
      QImage screen(336, 192, QImage::Format_RGB32);
      screen.fill(QColor::fromRgb(ColorToRgb(kCardColor)));
      TCardItem item = *s.doc->FindItem(1);
      DrawItem(item, screen, false, ItemColors{kCardColor, 0});
      QVERIFY2(inkColumns(screen, 60, 100, 0, 336).first >= 0, r.what);
      QVERIFY2(printed == screen, r.what);
    }
  }

  void tagStaysFlushRight() {
    // Fonts measured on a 120 ppi screen are wider than the same points
    // printed: the tag still ends where the scaled screen layout ends it.
    Sheet s;
    s.text(6, "Phone:", 10, 60, 120);
    s.text(7, "Phone:", 10, 100, 120);
    const QImage page = s.print(300, PrintOptions{});
    const int x0 = 225, y0 = 150;
    const double sx = 1050 / 336.0, sy = 600 / 192.0;
    TCardItem *tag = s.doc->FindItem(6);
    const int right = x0 + NearestEven(10 * sx) + NearestEven(sx * ItemExtent(*tag).width());
    const auto tagInk = inkColumns(page, y0 + NearestEven(60 * sy), y0 + NearestEven(80 * sy), x0, x0 + 1000);
    QVERIFY(tagInk.last >= 0);
    QVERIFY2(tagInk.last < right && tagInk.last >= right - 12, qPrintable(QString::number(tagInk.last) + " vs " + QString::number(right)));
    // The same text as a plain item starts at its scaled left edge.
    const auto plainInk = inkColumns(page, y0 + NearestEven(100 * sy), y0 + NearestEven(120 * sy), x0, x0 + 1000);
    QVERIFY(plainInk.first >= x0 + NearestEven(10 * sx) && plainInk.first < x0 + NearestEven(10 * sx) + 12);
    QVERIFY(plainInk.last < tagInk.last - 20);
  }
};

QTEST_MAIN(PrintSheetTest)
#include "PrintSheetTest.moc"
