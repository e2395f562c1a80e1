// Insert Picture with the picture files people have today: the file dialog
// offers PNG, WebP and SVG, and a logo with see-through parts lands on the
// card as a transparent picture that shows the card through those parts.

#include "gfx/CardRenderer.h"
#include "ui/common/FileDialogs.h"
#include "ui/common/MessageBoxes.h"
#include "ui/common/PanelButton.h"
#include "ui/editor/graphics/TFrame3.h"
#include "ui/service/Pages.h"
#include "ui/shell/TForm1.h"
#include "ui/shell/TPage1.h"
#include "support/ui/MainWindowHarness.h"
#include "support/ui/Screenshots.h"

#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

using namespace kelvo;
using namespace kelvo::ui;

namespace {

constexpr QRgb kCardYellow = 0xFFFFFF00;
const QColor kLogoBlue(30, 90, 200);

// A 60 x 40 logo: a blue disc on see-through ground.
QImage discLogo() {
  // The disc's bounding square starts 10 pixels in, so its centre is (30, 20) and its radius 20;
  // the four corners stay outside it. For example, pixel (2, 2) lies about 33 pixels from the
  // centre and keeps the transparent fill.
  QImage image(60, 40, QImage::Format_ARGB32);
  // Filled with transparent before painting, so every pixel outside the disc has zero alpha.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setPen(Qt::NoPen);
  p.setBrush(kLogoBlue);
  p.drawEllipse(QRect(10, 0, 40, 40));
  return image;
}

// Describes the same 60 x 40 picture as discLogo. The circle at (30, 20) with radius 20 matches
// the disc, and the fill #1e5ac8 is kLogoBlue's (30, 90, 200), so the pixel checks hold for the
// SVG row as for the raster rows.
QByteArray svgLogo() {
  return R"(<svg xmlns="http://www.w3.org/2000/svg" width="60" height="40">)"
         R"(<circle cx="30" cy="20" r="20" fill="#1e5ac8"/></svg>)";
}

} // namespace

class PictureTypesTest : public QObject {
  Q_OBJECT
  std::optional<test::MainWindowHarness> ui_;
  // Every message box shown during a test function, recorded by the answerer that init installs.
  std::vector<MessageBoxes::Shown> boxes_;
  // Holds the logo files written by each row; QTemporaryDir removes the directory when the test
  // object is destroyed.
  QTemporaryDir temp_;

  TForm1 &form() { return ui_->form(); }
  TUserInfo &doc() { return form().doc(); }
  // Null when there is no design page or when its right frame is not a TFrame3; init checks this
  // before each test runs.
  TFrame3 *editor() {
    return form().designPage() ? qobject_cast<TFrame3 *>(form().designPage()->rightFrame()) : nullptr;
  }

private slots:
  void initTestCase() {
    RegisterPages();
    // Replaced by lambdas that do nothing, so any call the editor makes through these hooks has no
    // effect while the tests run.
    TFrame3::openItemPageHook() = [](TForm1 &, int, bool) {};
    TFrame3::showModeHook() = [](TForm1 &, int) {};
  }
  void init() {
    // A fresh harness for each test function and each data row; cleanup destroys it again.
    ui_.emplace(QMessageBox::Cancel);
    boxes_.clear();
    // Each box is recorded and answered with Cancel, so no box waits for a user.
    MessageBoxes::setAnswerer([this](const MessageBoxes::Shown &s) {
      boxes_.push_back(s);
      return QMessageBox::Cancel;
    });
    ui_->openMainWindow();
    form().resize(900, 600);
    QVERIFY(ui_->showMainWindow());
    QVERIFY(editor());
  }
  void cleanup() {
    FileDialogs::clearAnswerer();
    ui_.reset();
  }

  void seeThroughLogoShowsTheCard_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // Encodes discLogo in memory with the named Qt image format at quality 100. The file then
    // carries the same see-through disc in each format.
    const auto encoded = [](const char *format) {
      QByteArray data;
      QBuffer buffer(&data);
      buffer.open(QIODevice::WriteOnly);
      QImageWriter writer(&buffer, format);
      writer.setQuality(100);
      writer.write(discLogo());
      return data;
    };
    QTest::newRow("png") << "logo.png" << encoded("png");
    QTest::newRow("webp") << "logo.webp" << encoded("webp");
    QTest::newRow("svg") << "logo.svg" << svgLogo();
  }
  void seeThroughLogoShowsTheCard() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const QString path = temp_.filePath(name);
    QFile file(path);
    // The file must open and all of its bytes must be written, or the row fails before the dialog
    // is involved.
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();
    doc().SetBackgroundColor(0x00FFFF); // yellow, so that a white or magenta ground shows
    editor()->RepaintCard();
    QString filter;
    // Stands in for the open dialog: it keeps the filter string it was offered and returns the
    // row's file as the chosen path.
    FileDialogs::setAnswerer([&](const FileDialogs::Request &r) {
      filter = r.filter;
      return path;
    });
    // Taken before the click, so it is the number the inserted picture is expected to get.
    const int n = doc().NextPictureNumber();
    editor()->PictureButton->click();
    // No box appeared, so the file loaded without a warning.
    QVERIFY(boxes_.empty());
    // As the insert-picture page's "Insert" places it at its start.
    editor()->PlacePicture(false, false, 0, 100);
    // The filter is a chain of "description|patterns|" pairs. The "All" entry must come first and
    // list the three new extensions after the older ones.
    QVERIFY(filter.startsWith(QStringLiteral("All (*.bmp,*.gif,*.jpg,*.jpeg,*.ico,*.emf,*.wmf,*.png,*.webp,*.svg)|"
                                             "*.bmp;*.gif;*.jpg;*.jpeg;*.ico;*.emf;*.wmf;*.png;*.webp;*.svg|")));
    // Each entry is matched with its leading bar so that it starts at an entry boundary. The SVG
    // entry has no trailing bar, so it may also be the last one in the string.
    for (const char *line : {"|PNG Image Files (*.png)|*.png|", "|WebP Image Files (*.webp)|*.webp|", "|SVG Drawings (*.svg)|*.svg"})
      QVERIFY2(filter.contains(QLatin1String(line)), line);
    const TCardItem *item = doc().FindItem(n);
    QVERIFY(item && item->Picture);
    QVERIFY(item->Picture->transparent());
    QImage card;
    // Draws the document's card into the image without the editor window; the pixel checks read
    // this image.
    gfx::RenderCard(doc(), card);
    // The logo sits at (1, 1): its corner shows the card, its centre the disc.
    QCOMPARE(card.pixel(1 + 2, 1 + 2), kCardYellow);
    QCOMPARE(card.pixelColor(1 + 30, 1 + 20), kLogoBlue);
    // For "logo.webp", section('.', 1) gives "webp", so each row saves its own screenshot file.
    QVERIFY(test::saveScreenshot(form(), ("editor-see-through-" + name.section('.', 1) + ".png").toLatin1().constData()));
  }
};

QTEST_MAIN(PictureTypesTest)
#include "PictureTypesTest.moc"
