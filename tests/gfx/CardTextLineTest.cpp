// Card text lines in scripts the item's font lacks (fallback fonts, no empty
// boxes, a box that holds the glyphs) and right-to-left lines.

#include "core/document/CardFont.h"
#include "gfx/CardTextLine.h"
#include "gfx/QtTextMetrics.h"

#include <QFontInfo>
#include <QPainter>
#include <QtTest>

using namespace kelvo;
using namespace kelvo::gfx;

namespace {

QFont arial(int points) { return QtTextMetrics::MeasuringFont(MakeCardFont("Arial", points, 0)); }

// The line drawn black on white, its box at (pad, pad) of an image with
// `pad` pixels around it.
QImage drawn(const CardTextLine &line, int pad) {
  QImage image(line.width() + 2 * pad, line.height() + 2 * pad, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setPen(Qt::black);
  line.draw(p, QPoint(pad, pad));
  return image;
}

// Bounds of the pixels that are not white.
QRect inkBounds(const QImage &image) {
  QRect bounds;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu)
        bounds |= QRect(x, y, 1, 1);
  return bounds;
}

} // namespace

class CardTextLineTest : public QObject {
  Q_OBJECT

private slots:
  void scriptsShowRealGlyphs_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("needsFallback");
    QTest::newRow("Polish") << QStringLiteral("Łukasz Żółć") << false;
    QTest::newRow("Greek") << QStringLiteral("Ἀλέξανδρος Παπαδόπουλος") << false;
    QTest::newRow("Cyrillic") << QStringLiteral("Иван Петров") << false;
    QTest::newRow("Chinese") << QStringLiteral("王小明") << true;
    QTest::newRow("Japanese") << QStringLiteral("山田 はなこ") << true;
    QTest::newRow("Korean") << QStringLiteral("김민준") << true;
    QTest::newRow("Arabic") << QStringLiteral("محمد العلي") << true;
    QTest::newRow("Hebrew") << QStringLiteral("דוד כהן") << false;
    QTest::newRow("Hindi") << QStringLiteral("अमित शर्मा") << true;
    // Marks above and below the letters reach past the fonts' own measures.
    QTest::newRow("Hindi with marks") << QStringLiteral("हिंदी में कि ट्रे") << true;
    QTest::newRow("Arabic with vowel marks") << QStringLiteral("مُحَمَّد إِبْرَاهِيم") << true;
    QTest::newRow("mixed") << QStringLiteral("Anna 王 Ἀ Иван محمد") << true;
  }
  void scriptsShowRealGlyphs() {
    QFETCH(QString, text);
    QFETCH(bool, needsFallback);
    const QFont font = arial(14);
    const CardTextLine line(font, text);
    QVERIFY2(line.allGlyphsFound(), qPrintable(line.usedFamilies().join(", ")));
    const QString own = QFontInfo(font).family();
    QCOMPARE(line.usedFamilies().size() > 1 || !line.usedFamilies().contains(own), needsFallback);
    // Every glyph lies inside the line's box, give or take the one pixel a
    // glyph's edge may stand out of its advance or its font's descent.
    const int pad = 20;
    const QRect ink = inkBounds(drawn(line, pad));
    QVERIFY(!ink.isEmpty());
    QVERIFY2(QRect(pad, pad, line.width(), line.height()).adjusted(-1, -1, 1, 1).contains(ink),
             qPrintable(QStringLiteral("ink %1,%2 %3x%4, box %5x%6")
                            .arg(ink.x() - pad).arg(ink.y() - pad).arg(ink.width()).arg(ink.height())
                            .arg(line.width()).arg(line.height())));
  }

  // Shared lines are told apart by everything of their font: the same text
  // asked for in fonts that differ in one property, in turns, measures as a
  // line laid out afresh in each.
  void sharedLinesKeepEachFontsMeasures() {
    QFont bold = arial(12);
    bold.setBold(true);
    QFont italic = arial(12);
    italic.setItalic(true);
    QFont pixels = arial(12);
    pixels.setPixelSize(17);
    QFont underline = arial(12);
    underline.setUnderline(true);
    const QFont fonts[] = {arial(12), arial(13), bold, italic, pixels, underline};
    const QString text = QStringLiteral("Wide Margins 王");
    for (int round = 0; round < 2; ++round)
      for (const QFont &font : fonts) {
        const CardTextLine fresh(font, text);
        const auto shared = CardTextLineOf(font, text);
        QCOMPARE(shared->width(), fresh.width());
        QCOMPARE(shared->height(), fresh.height());
        QCOMPARE(drawn(*shared, 4), drawn(fresh, 4));
      }
  }

  void latinLineKeepsTheFontsOwnMeasures() {
    const QFont font = arial(12);
    const QFontMetrics fm(font);
    const CardTextLine line(font, QStringLiteral("Müller & Søn  "));
    QCOMPARE(line.width(), fm.horizontalAdvance(QStringLiteral("Müller & Søn  ")));
    QCOMPARE(line.height(), fm.height());
    QCOMPARE(line.ascent(), fm.ascent());
    QCOMPARE(line.mainFamily(), QFontInfo(font).family());
    // Drawn exactly as a plain text at its baseline.
    QImage plain(line.width() + 10, line.height() + 10, QImage::Format_RGB32);
    plain.fill(Qt::white);
    {
      QPainter p(&plain);
      p.setFont(font);
      p.setPen(Qt::black);
      p.drawText(QPoint(5, 5 + fm.ascent()), QStringLiteral("Müller & Søn  "));
    }
    QCOMPARE(drawn(line, 5), plain);
  }

  void mainFamilyIsTheFallbackOfAWholeLine() {
    const QFont font = arial(12);
    const CardTextLine chinese(font, QStringLiteral("王小明"));
    QVERIFY(!chinese.mainFamily().isEmpty());
    QVERIFY(chinese.mainFamily() != QFontInfo(font).family());
    const CardTextLine mostlyLatin(font, QStringLiteral("Wang Xiaoming 王"));
    QCOMPARE(mostlyLatin.mainFamily(), QFontInfo(font).family());
  }

  // "אב 12": in a right-to-left line the number stands left of the letters,
  // so the line's left part is the number alone drawn at the same place.
  void rightToLeftLineRunsRightToLeft_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("leftPart");
    QTest::addColumn<bool>("rightToLeft");
    QTest::newRow("Hebrew") << QStringLiteral("אב 12") << QStringLiteral("12") << true;
    QTest::newRow("Arabic") << QStringLiteral("محمد 12") << QStringLiteral("12") << true;
    QTest::newRow("Latin") << QStringLiteral("ab 12") << QStringLiteral("ab") << false;
    QTest::newRow("Latin first") << QStringLiteral("12 ab אב") << QStringLiteral("12 ab") << false;
  }
  void rightToLeftLineRunsRightToLeft() {
    QFETCH(QString, text);
    QFETCH(QString, leftPart);
    QFETCH(bool, rightToLeft);
    const QFont font = arial(30);
    const CardTextLine line(font, text);
    const CardTextLine left(font, leftPart);
    QCOMPARE(line.rightToLeft(), rightToLeft);
    QVERIFY(line.width() > left.width());
    const QImage whole = drawn(line, 0);
    const QImage part = drawn(left, 0);
    const int columns = left.width() - 1;
    QVERIFY(!inkBounds(part.copy(0, 0, columns, part.height())).isEmpty());
    // Compared baseline to baseline: a fallback font may make the line taller.
    const int top = line.ascent() - left.ascent();
    QCOMPARE(whole.copy(0, top, columns, part.height()), part.copy(0, 0, columns, part.height()));
  }
};

QTEST_MAIN(CardTextLineTest)
#include "CardTextLineTest.moc"
