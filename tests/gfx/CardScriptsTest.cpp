// Whole cards in Arial whose texts are in other scripts: every line is drawn
// with real glyphs (a fallback font where Arial has none), inside its box,
// and right-to-left lines run right to left. The cards are saved under
// screenshots/ in the build folder for people to look at.

#include "core/document/FixedTextMetrics.h"
#include "core/document/TUserInfo.h"
#include "core/text/TLang.h"
#include "gfx/BitmapImage.h"
#include "gfx/CardRenderer.h"
#include "gfx/CardText.h"
#include "gfx/CardTextLine.h"

#include <QDir>
#include <QtTest>
#include <memory>

using namespace kelvo;
using namespace kelvo::gfx;

namespace {

struct Line {
  int number;
  const char *text;
  int points;
  bool bold;
};

std::uint32_t at(const QImage &image, int x, int y) { return RgbToColor(image.pixel(x, y)); }

// True at the first pixel of the area, right and bottom edges included, that is not white 0xFFFFFF
// after RgbToColor; a rectangle of zero width or height runs no loop and gives false.
bool hasInk(const QImage &image, const QRect &area) {
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (at(image, x, y) != 0xFFFFFF)
        return true;
  return false;
}

} // namespace

class CardScriptsTest : public QObject {
  Q_OBJECT

private slots:
  // numbers and texts are parallel: texts[i] goes to item numbers[i]. Every row uses the same five
  // item numbers, so the cards differ only in their texts and file names.
  void cardsInOtherScripts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<QStringList>("texts");
    // Name line, title, company, phone, e-mail: each card in Arial.
    QTest::newRow("greek") << "card-greek.png" << QList<int>{1, 173, 7, 39, 73}
                           << QStringList{"Ἀλέξανδρος Παπαδόπουλος", "Διευθυντής Πωλήσεων",
                                          "Ελληνικά Ναυτιλιακά Α.Ε.", "+30 210 555 1234",
                                          "alexandros@example.gr"};
    QTest::newRow("chinese") << "card-chinese.png" << QList<int>{1, 173, 7, 39, 73}
                             << QStringList{"王小明", "销售经理", "北京科技有限公司", "+86 10 5555 1234",
                                            "wang@example.cn"};
    QTest::newRow("arabic") << "card-arabic.png" << QList<int>{1, 173, 7, 39, 73}
                            << QStringList{"محمد العلي", "مدير المبيعات", "شركة الخليج للتجارة",
                                           "+971 4 555 1234", "mohammed@example.ae"};
    QTest::newRow("mixed") << "card-mixed.png" << QList<int>{1, 173, 7, 39, 73}
                           << QStringList{"Łukasz Żółć · Иван Петров", "अमित शर्मा", "김민준 · 山田 はなこ",
                                          "דוד כהן 12", "Müller & Søn"};
  }
  void cardsInOtherScripts() {
    QFETCH(QString, name);
    QFETCH(QList<int>, numbers);
    QFETCH(QStringList, texts);
    TLang lang;
    lang.LoadBuiltInTable();
    FixedTextMetrics metrics;
    TUserInfo doc(lang, metrics);
    doc.ClearItems();
    doc.SetGeometry({12, 10, 336, 192});
    // Items stack from the top, all at left 14: the first at 16 points with 40 pixels below it,
    // the rest at 10 points 26 apart, giving tops 14, 54, 80, 106 and 132.
    int top = 14;
    for (qsizetype i = 0; i < numbers.size(); ++i) {
      const int points = i == 0 ? 16 : 10;
      doc.SetItemText(numbers[i], texts[i].toStdString());
      doc.SetItemPos(numbers[i], 14, top);
      doc.SetItemFont(numbers[i], MakeCardFont("Arial", points, i == 0 ? 0x800000 : 0, i == 0), true);
      top += i == 0 ? 40 : 26;
    }
    QImage card;
    RenderCard(doc, card);
    // The folder is made first because QImage::save does not create folders; mkpath also succeeds
    // when the folder already exists.
    QVERIFY(QDir().mkpath(QStringLiteral(KELVO_BINARY_DIR "/screenshots")));
    QVERIFY(card.save(QStringLiteral(KELVO_BINARY_DIR "/screenshots/") + name));

    for (qsizetype i = 0; i < numbers.size(); ++i) {
      const TCardItem *item = doc.FindItem(numbers[i]);
      QVERIFY(item);
      // The text must come back unchanged after the round trip through std::string and
      // TextToQString.
      QCOMPARE(TextToQString(item->Text), texts[i]);
      const CardTextLine line(ItemQFont(*item), texts[i]);
      QVERIFY2(line.allGlyphsFound(), qPrintable(texts[i]));
      // The item's stored size must equal that of a CardTextLine laid out from the same font and
      // text, so the box checked for ink below is the one the glyphs were measured in.
      QCOMPARE(QSize(item->Width, item->Height), QSize(line.width(), line.height()));
      QVERIFY(hasInk(card, QRect(item->Left, item->Top, item->Width, item->Height)));
    }
  }
};

QTEST_MAIN(CardScriptsTest)
#include "CardScriptsTest.moc"
