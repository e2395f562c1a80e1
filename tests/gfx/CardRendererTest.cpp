// Golden-pixel tests of card drawing: pictures (opaque and transparent),
// text boxes, hidden and blank items, the tiled background, the snapshot,
// selection frames and the card frame.

#include "core/document/FixedTextMetrics.h"
#include "core/document/TUserInfo.h"
#include "core/text/TLang.h"
#include "gfx/BitmapImage.h"
#include "gfx/CardRenderer.h"

#include <QtTest>
#include <memory>

using namespace kelvo;
using namespace kelvo::gfx;

namespace {

// kBlue sets the blue byte and kRedC the red byte; kKey, pure green, serves as the transparent
// colour.
constexpr std::uint32_t kBlue = 0xFF0000;   // 0x00BBGGRR
constexpr std::uint32_t kRedC = 0x0000FF;
constexpr std::uint32_t kMagenta = 0xFF00FF;
constexpr std::uint32_t kKey = 0x00FF00;

// Reads a rendered pixel back in the same 0x00BBGGRR form as the constants and the Bitmap pixels.
std::uint32_t at(const QImage &image, int x, int y) { return RgbToColor(image.pixel(x, y)); }

// A 24-bit picture whose pixel (x, y) has a colour made from x and y; its
// last column and row are magenta, so they show if they were drawn.
Bitmap gradientPicture(int w, int h) {
  Bitmap b(w, h, 24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b.setPixel(x, y, (x == w - 1 || y == h - 1) ? kMagenta : static_cast<std::uint32_t>(x + 1) | (static_cast<std::uint32_t>(y + 1) << 8) | 0x400000u);
  return b;
}

// A document with an empty card item list of the given size.
struct Card {
  TLang lang;
  FixedTextMetrics metrics;
  std::unique_ptr<TUserInfo> doc;
  // The last two geometry values are the card's width and height, which the rendered image takes.
  Card(int w, int h) {
    lang.LoadBuiltInTable();
    doc = std::make_unique<TUserInfo>(lang, metrics);
    doc->ClearItems();
    doc->SetGeometry({12, 10, w, h});
  }
  TCardItem *picture(int number, const Bitmap &b, int left, int top) {
    TCardItem *item = doc->SetItemText(number, "logo.bmp", &b);
    doc->SetItemPos(number, left, top);
    // Returns the document's stored item when one exists under this number, and otherwise what
    // SetItemText returned.
    return doc->FindItem(number) ? doc->FindItem(number) : item;
  }
  TCardItem *text(int number, const std::string &s, int left, int top, int points, std::uint32_t color,
                  std::optional<BrushStyle> brush) {
    doc->SetItemText(number, s);
    doc->SetItemPos(number, left, top);
    doc->SetItemFont(number, MakeCardFont("Arial", points, color), true);
    if (brush)
      doc->SetItemBrush(number, CardBrush{0xFFFFFF, *brush}, true);
    return doc->FindItem(number);
  }
  QImage render(bool marks = false, QImage *snapshot = nullptr) {
    QImage target;
    // RenderCard sizes the target itself. marks turns on editor marks such as selection frames,
    // and a non-null snapshot receives the background alone.
    RenderCard(*doc, target, marks, snapshot);
    return target;
  }
};

// The rectangle [l, r] x [t, b] (inclusive) of pixels that differ from `bg`.
QRect changedBounds(const QImage &image, std::uint32_t bg, const QRect &area) {
  QRect bounds;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (at(image, x, y) != bg)
        bounds |= QRect(x, y, 1, 1);
  return bounds;
}

} // namespace

// Each private slot is one test. A slot ending in _data feeds rows to the slot of the same name
// without that suffix.
class CardRendererTest : public QObject {
  Q_OBJECT

private slots:
  void opaquePictureStretchesByOnePixel() {
    Card card(200, 100);
    const Bitmap logo = gradientPicture(100, 50);
    TCardItem *item = card.picture(10000, logo, 10, 10);
    // A zeroed size lets rendering fill in the picture's own size, as the next two checks show.
    item->Width = item->Height = 0;
    const QImage img = card.render();
    QCOMPARE(item->Width, 100);
    QCOMPARE(item->Height, 50);
    // Exactly (10, 10)-(109, 59) is covered, inside the white card.
    QCOMPARE(changedBounds(img, 0xFFFFFF, QRect(1, 1, 198, 98)), QRect(QPoint(10, 10), QPoint(109, 59)));
    // Corners come from the source's first and last shown pixels; the last
    // column and row of the source never show.
    QCOMPARE(at(img, 10, 10), logo.pixel(0, 0));
    // The source's last column 99 and row 49 never show, yet 100 x 50 pixels are filled, so the 99
    // x 49 shown pixels are stretched by one each way and pixel 98 lands on column 109.
    QCOMPARE(at(img, 109, 59), logo.pixel(98, 48));
    QCOMPARE(at(img, 109, 10), logo.pixel(98, 0));
    for (int y = 10; y <= 59; ++y)
      for (int x = 10; x <= 109; ++x)
        QVERIFY(at(img, x, y) != kMagenta);
    // Every shown source column appears, one of them twice.
    QSet<std::uint32_t> row;
    for (int x = 10; x <= 109; ++x)
      row.insert(at(img, x, 20) & 0xFF);
    // The red byte names the source column, and 99 distinct values over 100 pixels mean one column
    // is doubled and none dropped.
    QCOMPARE(row.size(), 99);
  }

  void transparentPictureCopiesPixelExactSkippingKey() {
    Card card(200, 100);
    Bitmap logo = gradientPicture(100, 50);
    for (int x = 20; x < 30; ++x)
      logo.setPixel(x, 5, kKey);
    logo.setTransparent(true);
    logo.setTransparentColor(kKey);
    TCardItem *item = card.picture(10000, logo, 10, 10);
    // The bitmap's transparent colour carries over to the item as its key colour.
    QCOMPARE(static_cast<std::uint32_t>(item->KeyColor), kKey);
    const QImage img = card.render();
    // Transparent pictures are copied one to one without stretching, so only 99 x 49 pixels show,
    // ending at (108, 58). Key pixels leave the white card visible.
    QCOMPARE(changedBounds(img, 0xFFFFFF, QRect(1, 1, 198, 98)), QRect(QPoint(10, 10), QPoint(108, 58)));
    QCOMPARE(item->Width, 100);
    QCOMPARE(item->Height, 50);
    for (int y = 0; y < 49; ++y)
      for (int x = 0; x < 99; ++x) {
        const std::uint32_t want = logo.pixel(x, y) == kKey ? 0xFFFFFFu : logo.pixel(x, y);
        QCOMPARE(at(img, 10 + x, 10 + y), want);
      }
  }

  // A picture reaching past the card's edges shows exactly the part a
  // larger card would show at the same place, and nothing is written
  // outside the card.
  void picturePastTheEdgesIsClipped_data() {
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<QPoint>("place");
    for (const bool t : {false, true}) {
      const char *kind = t ? "transparent" : "opaque";
      QTest::newRow(qPrintable(QString("%1 top-left").arg(kind))) << t << QPoint(-30, -20);
      QTest::newRow(qPrintable(QString("%1 bottom-right").arg(kind))) << t << QPoint(150, 70);
      QTest::newRow(qPrintable(QString("%1 wider than the card").arg(kind))) << t << QPoint(-60, 30);
      QTest::newRow(qPrintable(QString("%1 off the card").arg(kind))) << t << QPoint(-500, 300);
    }
  }
  void picturePastTheEdgesIsClipped() {
    QFETCH(bool, transparent);
    QFETCH(QPoint, place);
    // Both widths exceed the 200-pixel card. Every small-card pixel must equal the same spot on a
    // large card where the picture sits 600 pixels further in, so clipping changes nothing that is
    // shown.
    Bitmap logo = gradientPicture(transparent ? 320 : 321, 51);
    if (transparent) {
      for (int x = 0; x < 300; x += 3)
        logo.setPixel(x, 7, kKey);
      logo.setTransparent(true);
      logo.setTransparentColor(kKey);
    }
    Card small(200, 100);
    small.picture(10000, logo, place.x(), place.y());
    Card large(1400, 1000);
    large.picture(10000, logo, place.x() + 600, place.y() + 600);
    const QImage a = small.render();
    const QImage b = large.render();
    QCOMPARE(a.size(), QSize(200, 100));
    // The one-pixel border is skipped because the card frame is drawn there.
    for (int y = 1; y < 99; ++y)
      for (int x = 1; x < 199; ++x)
        QCOMPARE(at(a, x, y), at(b, x + 600, y + 600));
  }

  void indexedPictureDrawsThroughItsPalette() {
    Card card(60, 40);
    Bitmap logo(8, 6, 4);
    logo.palette()[1] = kBlue;
    logo.palette()[2] = kRedC;
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x)
        logo.setPixel(x, y, (x + y) % 2 ? 1 : 2);
    card.picture(10000, logo, 5, 5);
    const QImage img = card.render();
    QCOMPARE(at(img, 5, 5), kRedC);
    QCOMPARE(at(img, 6, 5), kBlue);
  }

  void solidAndClearTextBoxesOverTiles_data() {
    QTest::addColumn<bool>("solid");
    QTest::newRow("solid brush") << true;
    QTest::newRow("clear brush") << false;
  }
  void solidAndClearTextBoxesOverTiles() {
    QFETCH(bool, solid);
    Card card(200, 80);
    card.doc->SetBackgroundColor(kBlue);
    Bitmap tile(5, 5, 24);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 5; ++x)
        tile.setPixel(x, y, kRedC);
    // The background picture tiles over the background colour, so outside the box only red shows.
    card.doc->SetItemText(kBackgroundPictureItem, "tile.bmp", &tile);
    TCardItem *item = card.text(7, "Hello", 20, 20, 14, 0x000000, solid ? BrushStyle::Solid : BrushStyle::Clear);
    const QImage img = card.render();
    QVERIFY(item->Width > 20);
    QVERIFY(item->Height >= 14);
    int blue = 0, red = 0, dark = 0;
    for (int y = item->Top; y < item->Top + item->Height; ++y)
      for (int x = item->Left; x < item->Left + item->Width; ++x) {
        const std::uint32_t c = at(img, x, y);
        blue += c == kBlue;
        red += c == kRedC;
        dark += c == 0x000000;
      }
    // A solid brush fills the box with the document's blue background colour even though the brush
    // itself holds white. A clear brush lets the red tiles through.
    QVERIFY(dark > 10);
    if (solid) {
      QVERIFY(blue > 0);
      QCOMPARE(red, 0);
    } else {
      QVERIFY(red > 0);
      QCOMPARE(blue, 0);
    }
    // Outside the box the tiles show in both cases.
    QCOMPARE(at(img, item->Left - 1, item->Top), kRedC);
    // Left - 1 and Left + Width lie just outside the box, so the box covers exactly Width x
    // Height.
    QCOMPARE(at(img, item->Left + item->Width, item->Top + item->Height), kRedC);
  }

  void blankAndHiddenItems() {
    Card card(120, 60);
    TCardItem *blank = card.text(1, "   ", 10, 10, 10, 0x000000, std::nullopt);
    // Preset sizes show that a blank text is measured to zero, while a hidden item keeps its size
    // and text untouched.
    blank->Width = blank->Height = 7;
    TCardItem *hidden = card.text(7, "Acme", 10, 30, 10, 0x000000, std::nullopt);
    hidden->Width = 33;
    hidden->Height = 12;
    card.doc->SetItemHidden(7, true);
    const QImage img = card.render();
    QCOMPARE(blank->Width, 0);
    QCOMPARE(blank->Height, 0);
    QCOMPARE(hidden->Width, 33);
    QCOMPARE(hidden->Height, 12);
    QCOMPARE(hidden->Text, std::string("Acme"));
    QVERIFY(changedBounds(img, 0xFFFFFF, QRect(1, 1, 118, 58)).isNull());
    // DrawItem on its own leaves a hidden item alone too.
    QImage target(120, 60, QImage::Format_RGB32);
    target.fill(Qt::white);
    DrawItem(*card.doc, *hidden, target, true);
    QVERIFY(changedBounds(target, 0xFFFFFF, target.rect()).isNull());
  }

  void emptyCardIsWhiteWithBlackFrame() {
    Card card(50, 30);
    // With no background-colour item, the inside is white and the outermost pixels form a black
    // frame.
    QVERIFY(card.doc->FindItem(kBackgroundColorItem) == nullptr);
    const QImage img = card.render();
    QCOMPARE(img.size(), QSize(50, 30));
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 50; ++x) {
        const bool edge = x == 0 || y == 0 || x == 49 || y == 29;
        QCOMPARE(at(img, x, y), edge ? 0x000000u : 0xFFFFFFu);
      }
  }

  void tilesStepByOneLessAndCoverTheCard() {
    Card card(40, 25);
    // 4 x 3 picture: its last column and row are magenta and never shown.
    Bitmap tile(4, 3, 24);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x)
        tile.setPixel(x, y, (x == 3 || y == 2) ? kMagenta : static_cast<std::uint32_t>(0x10 * (x + 1) + 0x1000 * (y + 1)));
    card.doc->SetBackgroundColor(kBlue);
    card.doc->SetItemText(kBackgroundPictureItem, "tile.bmp", &tile);
    QImage snapshot;
    const QImage img = card.render(false, &snapshot);
    for (int y = 1; y < 24; ++y)
      for (int x = 1; x < 39; ++x)
        QCOMPARE(at(img, x, y), tile.pixel(x % 3, y % 2));
    // The snapshot is the background alone, one pixel smaller each way.
    QCOMPARE(snapshot.size(), QSize(39, 24));
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 39; ++x)
        QCOMPARE(at(snapshot, x, y), tile.pixel(x % 3, y % 2));
  }

  void tileCountRule_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("count");
    QTest::newRow("10-pixel picture on 336") << 336 << 9 << 38;
    QTest::newRow("exact fit") << 27 << 9 << 3;
    QTest::newRow("larger than card") << 100 << 400 << 1;
    QTest::newRow("one-pixel picture has no tile") << 336 << 0 << 0;
  }
  void tileCountRule() {
    QFETCH(int, length);
    QFETCH(int, step);
    QFETCH(int, count);
    // TileCount is the fewest steps that reach the length: 336 / 9 = 37.3 needs 38 and 27 / 9
    // needs exactly 3. A step of 0, from a one-pixel picture, gives 0 tiles.
    QCOMPARE(TileCount(length, step), count);
    if (count > 0)
      QVERIFY(count * step >= length && (count - 1) * step < length);
  }

  void onePixelBackgroundPictureLeavesWhite() {
    Card card(30, 20);
    Bitmap tile(1, 1, 24);
    tile.setPixel(0, 0, kRedC);
    card.doc->SetItemText(kBackgroundPictureItem, "dot.bmp", &tile);
    const QImage img = card.render();
    // A one-pixel picture has a zero step and so no tiles, and the card keeps its default white.
    QCOMPARE(at(img, 5, 5), 0xFFFFFFu);
  }

  void selectionFrameOnlyWithEditorMarks() {
    Card card(200, 100);
    card.picture(10000, gradientPicture(30, 20), 40, 30);
    card.doc->SetItemSelected(10000, true);
    const QImage plain = card.render(false);
    const QImage marked = card.render(true);
    QCOMPARE(at(plain, 40, 30), gradientPicture(30, 20).pixel(0, 0));
    for (int x = 40; x < 70; ++x) {
      // With marks, a grey 0x808080 frame covers the outermost pixels of the picture's own
      // rectangle, 40 to 69 by 30 to 49. Pixels inside the frame and just past it are unchanged.
      QCOMPARE(at(marked, x, 30), 0x808080u);
      QCOMPARE(at(marked, x, 49), 0x808080u);
    }
    for (int y = 30; y < 50; ++y) {
      QCOMPARE(at(marked, 40, y), 0x808080u);
      QCOMPARE(at(marked, 69, y), 0x808080u);
    }
    QCOMPARE(at(marked, 70, 30), 0xFFFFFFu);
    QCOMPARE(at(marked, 41, 31), at(plain, 41, 31));
  }

  void specialItemsAreNotDrawn() {
    Card card(100, 60);
    Bitmap unscaled = gradientPicture(30, 20);
    card.doc->SetItemText(20000, "logo.bmp", &unscaled);
    card.doc->SetItemPos(20000, 10, 10);
    const QImage img = card.render();
    // An item numbered 20000 that has a picture and a place still leaves the card blank.
    QVERIFY(changedBounds(img, 0xFFFFFF, QRect(1, 1, 98, 58)).isNull());
  }

  void editorHelpersMatchTheCard_data() {
    QTest::addColumn<bool>("withTiles");
    QTest::newRow("plain background colour") << false;
    QTest::newRow("tiled background") << true;
  }
  void editorHelpersMatchTheCard() {
    QFETCH(bool, withTiles);
    Card card(200, 100);
    card.doc->SetBackgroundColor(0xE0F0FF);
    if (withTiles) {
      Bitmap tile(6, 5, 24);
      for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
          tile.setPixel(x, y, (x + y) % 2 ? 0x10C010 : 0xC0C0C0);
      card.doc->SetItemText(kBackgroundPictureItem, "tile.bmp", &tile);
    }
    TCardItem *text = card.text(7, "Acme Ltd", 30, 20, 12, 0x800000, BrushStyle::Solid);
    TCardItem *logo = card.picture(10000, gradientPicture(20, 12), 120, 50);
    QImage snapshot;
    QImage img = card.render(false, &snapshot);
    // The extent known without drawing is what drawing gave.
    QCOMPARE(ItemExtent(*text), QSize(text->Width, text->Height));
    QCOMPARE(ItemExtent(*logo), QSize(20, 12));
    // The drag image of a solid text is the card's pixels of the item.
    const QImage drag = ItemImage(*text, DocumentColors(*card.doc));
    // The drag image is the item drawn on the document's colours. For a solid text it must equal
    // the card's pixels under the item, with or without tiles.
    QCOMPARE(drag, img.copy(text->Left, text->Top, text->Width, text->Height));
    // Erasing both items gives the card without them.
    EraseRect(*card.doc, img, withTiles ? &snapshot : nullptr, QRect(text->Left, text->Top, text->Width, text->Height));
    EraseRect(*card.doc, img, withTiles ? &snapshot : nullptr, QRect(logo->Left, logo->Top, logo->Width, logo->Height));
    card.doc->RemoveItem(7);
    card.doc->RemoveItem(10000);
    QCOMPARE(img, card.render());
  }

  void textUsesItsStoredPixelHeight() {
    Card card(300, 120);
    TCardItem *small = card.text(1, "Name", 10, 10, 10, kRedC, std::nullopt);
    TCardItem *large = card.text(7, "Name", 10, 50, 10, kRedC, std::nullopt);
    large->Font->PixelsPerInch = 192;
    // Pixels per inch is set before SetSize, so the 10 points are converted at 192. Rendering must
    // follow the stored pixel height, giving a text well over one and a half times as large.
    large->Font->SetSize(10); // the same points made at twice the pixels per inch
    card.render();
    QVERIFY(large->Height > small->Height * 3 / 2);
    QVERIFY(large->Width > small->Width * 3 / 2);
  }
};

// QTEST_MAIN supplies main() for these slots; the moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_MAIN(CardRendererTest)
#include "CardRendererTest.moc"
