// The insert-picture page on the real windows: the page mode a picture
// opens, clipping and adjusting the card, the scale controls, pictures and
// backgrounds placed through "Insert", and Tools > Background > Resize and
// Clear. Saves screenshots of the page in its three modes and of a card
// with a tiled background.

#include "core/editor/PicturePlacement.h"
#include "gfx/BitmapImage.h"
#include "gfx/CardRenderer.h"
#include "ui/common/FileDialogs.h"
#include "ui/common/HelpPane.h"
#include "ui/common/MessageBoxes.h"
#include "ui/common/PanelButton.h"
#include "ui/editor/graphics/CardCanvas.h"
#include "ui/editor/graphics/TFrame3.h"
#include "ui/editor/graphics/ToolPictures.h"
#include "ui/editor/picture/PicturePreview.h"
#include "ui/editor/picture/ScaleControls.h"
#include "ui/editor/picture/TInspict1.h"
#include "ui/service/Pages.h"
#include "ui/service/TFormX.h"
#include "ui/shell/TForm1.h"
#include "ui/shell/TPage1.h"
#include "support/ui/MainWindowHarness.h"
#include "support/ui/Screenshots.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

using namespace kelvo;
using namespace kelvo::ui;

namespace {

// Every pixel tells its column: red = column & 0xFF, green = column >> 8,
// blue = row, so that a copied column can be named and none is white.
QImage columnLogo(int w, int h) {
  // RGB32 stores every pixel with alpha 0xFF, so pixel() returns values that compare equal to
  // qRgb(...) results in the checks below.
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.setPixel(x, y, qRgb(x & 0xFF, x >> 8, y & 0x7F));
  return image;
}

// The picture a panel button shows is the one drawn for `expected`.
bool shows(const PanelButton *button, ToolPicture expected) {
  const QPixmap shown = button->captionLabel()->pixmap();
  // QImage equality compares pixel data. A button with no picture has a null pixmap and counts as
  // not showing `expected`.
  return !shown.isNull() && shown.toImage() == MakeToolPicture(expected).toImage();
}

} // namespace

// Drives the real main and page windows through the harness. init() builds fresh windows for every
// test and cleanup() destroys them, so no document state carries over between tests.
class InsertPicturePageTest : public QObject {
  Q_OBJECT
  std::optional<test::MainWindowHarness> ui_;
  // Each message box shown while a test runs, in order, as recorded by the answerer installed in
  // init().
  std::vector<MessageBoxes::Shown> boxes_;
  // The reply the answerer gives. A test may change it between two triggers, and init() sets it
  // back to Ok.
  QMessageBox::StandardButton answer_ = QMessageBox::Ok;
  // Holds the BMP files a test writes. The directory goes away with the test object.
  QTemporaryDir temp_;

  TForm1 &form() { return ui_->form(); }
  TFormX &formX() { return ui_->formX(); }
  TUserInfo &doc() { return form().doc(); }
  // Null when the form has no design page, or when its right frame is not a TFrame3.
  TFrame3 *editor() {
    return form().designPage() ? qobject_cast<TFrame3 *>(form().designPage()->rightFrame()) : nullptr;
  }
  // Null unless the page that formX currently holds is a TInspict1.
  TInspict1 *page() { return qobject_cast<TInspict1 *>(formX().page()); }

  QString pictureFile(const QImage &image, const QString &name) {
    const QString path = temp_.filePath(name);
    // BMP is lossless, so the pixels read back from the placed item can be compared exactly with
    // the source image.
    image.save(path, "BMP");
    return path;
  }
  // Chooses the file with Insert Picture; the page opens.
  TInspict1 *choose(const QString &path) {
    // The answerer must be in place before the click, because the click runs the file dialog
    // request. It returns `path` for any request and is removed right afterwards.
    FileDialogs::setAnswerer([path](const FileDialogs::Request &) { return path; });
    editor()->PictureButton->click();
    FileDialogs::clearAnswerer();
    // Null when the click did not open the insert-picture page.
    return page();
  }
  void typeScale(TInspict1 *p, const char *text) {
    // Selecting everything first makes the typed keys replace the old scale text instead of adding
    // to it.
    p->Edit1->selectAll();
    QTest::keyClicks(p->Edit1, QString::fromLatin1(text));
  }
  void pressKey(QWidget *w, Qt::Key key) { QTest::keyClick(w, key); }

private slots:
  void initTestCase() {
    RegisterPages();
    // Help and tutorial pages stay closed; the insert-picture page opens.
    TFrame3::showModeHook() = [](TForm1 &main, int mode) {
      if (mode == editor::kInsertModeFits || mode == editor::kInsertModeLarger ||
          mode == editor::kInsertModeResizeBackground)
        main.formX()->ShowMode(mode);
    };
  }
  void init() {
    ui_.emplace(QMessageBox::Cancel);
    boxes_.clear();
    answer_ = QMessageBox::Ok;
    // The lambda captures this, and it reads answer_ each time a box is shown, not when the lambda
    // is installed.
    MessageBoxes::setAnswerer([this](const MessageBoxes::Shown &s) {
      boxes_.push_back(s);
      return answer_;
    });
    ui_->openWindows();
    form().resize(900, 600);
    QVERIFY(ui_->showMainWindow());
    QVERIFY(editor());
    // The worked widths in the clip and adjust test come from this default 336 x 192 card.
    QCOMPARE(doc().CardWidth(), 336);
    QCOMPARE(doc().CardHeight(), 192);
  }
  void cleanup() {
    ui_.reset();
    MessageBoxes::clearAnswerer();
    FileDialogs::clearAnswerer();
  }

  void aLargeLogoIsClippedOrGrowsTheCard() {
    const QImage logo = columnLogo(400, 100);
    const QString path = pictureFile(logo, QStringLiteral("wide.bmp"));
    struct Row {
      bool adjust;
      int cardWidth;
      int itemWidth;
      int shownColumns; // columns of the logo the item shows
    } rows[] = {{false, 336, 335, 334}, {true, 402, 401, 400}};
    // Both rows run against the same document, so the item placed in the first pass remains while
    // the second pass inserts again.
    for (const Row &row : rows) {
      TInspict1 *p = choose(path);
      QVERIFY(p);
      QCOMPARE(formX().mode(), editor::kInsertModeLarger);
      QVERIFY(p->CheckBox1->isChecked());
      QVERIFY(p->CheckBox3->isChecked());
      QVERIFY(p->CheckBox3->isVisible());
      QVERIFY(p->CheckBox4->isVisible());
      // The screenshot is taken only on the first pass, before either option has been changed.
      if (!row.adjust)
        QVERIFY(test::saveScreenshot(formX(), "insert-picture-larger.png"));
      if (row.adjust)
        p->CheckBox4->click();
      QVERIFY(p->CheckBox4->isChecked() == row.adjust);
      QVERIFY(p->CheckBox3->isChecked() != row.adjust);
      // The number is read before Insert so that the newly placed item can be looked up
      // afterwards.
      const int n = doc().NextPictureNumber();
      p->Panel4->click();
      QVERIFY(!formX().isVisible());
      const TCardItem *item = doc().FindItem(n);
      QVERIFY(item && item->Picture);
      QCOMPARE(doc().CardWidth(), row.cardWidth);
      QCOMPARE(doc().CardHeight(), 192);
      QCOMPARE(item->Width, row.itemWidth);
      QCOMPARE(item->Height, 101);
      const QImage shown = gfx::BitmapToQImage(*item->Picture);
      // Columns 255 and 256 sit on both sides of the red/green rollover in columnLogo, and the
      // last sample is the final logo column the item keeps.
      for (int x : {0, 255, 256, row.shownColumns - 1})
        QCOMPARE(shown.pixel(x, 40), logo.pixel(x, 40));
      // Column itemWidth-1 is 334 in the clip case and 400 in the adjust case. Row 100 lies below
      // the logo's rows 0 to 99. Both read white.
      QCOMPARE(shown.pixel(row.itemWidth - 1, 40), qRgb(255, 255, 255));
      QCOMPARE(shown.pixel(10, 100), qRgb(255, 255, 255));
      QVERIFY(editor()->pictureState());
      QVERIFY(form().modified());
      // The canvas widget follows the new card width.
      QCOMPARE(editor()->Image1->width(), row.cardWidth);
    }
  }

  void aSmallLogoFitsWithoutTheClipChoice() {
    TInspict1 *p = choose(pictureFile(columnLogo(100, 50), QStringLiteral("small.bmp")));
    QVERIFY(p);
    QCOMPARE(formX().mode(), editor::kInsertModeFits);
    QCOMPARE(formX().windowTitle(), QStringLiteral("Preview"));
    QVERIFY(!p->CheckBox3->isVisible());
    QVERIFY(!p->CheckBox4->isVisible());
    // A 100 x 50 logo fits inside 336 x 192, so the page opens in the fits mode and hides the clip
    // and adjust options.
    QCOMPARE(p->Edit1->text(), QStringLiteral("100%"));
    QCOMPARE(p->ComboBox5->currentText(), QStringLiteral("Box"));
    QCOMPARE(p->Panel4->caption(), QStringLiteral("Insert"));
    QCOMPARE(p->Panel5->caption(), QStringLiteral("Cancel"));
    QCOMPARE(p->Memo1->toPlainText(), QStringLiteral("Click on the Insert button to insert the image into your card."));
    // The preview: the logo at the top-left on white, no card outline.
    const QImage preview = p->Image1->image();
    QCOMPARE(preview.size(), p->Image1->size());
    // The pixel at (99, 49) is the logo's last pixel. This shows the logo is drawn unscaled from
    // the top-left corner.
    QCOMPARE(preview.pixel(99, 49), columnLogo(100, 50).pixel(99, 49));
    QCOMPARE(preview.pixel(150, 100), qRgb(255, 255, 255));
    QVERIFY(test::saveScreenshot(formX(), "insert-picture-fits.png"));
    // Cancel places nothing.
    const std::size_t before = doc().Items().size();
    p->Panel5->click();
    QVERIFY(!formX().isVisible());
    QCOMPARE(doc().Items().size(), before);
    // Cancelling also leaves the document unmodified.
    QVERIFY(!form().modified());
  }

  void optionsExcludeEachOtherAndTheBackgroundPreviewTiles() {
    const QImage logo = columnLogo(40, 30);
    TInspict1 *p = choose(pictureFile(logo, QStringLiteral("tile.bmp")));
    QVERIFY(p);
    // The wider window lets the preview grow past the 336-pixel card. QTRY waits until the preview
    // image has been redrawn at the new size.
    formX().resize(1000, 420);
    QTRY_COMPARE(p->Image1->image().size(), p->Image1->size());
    QVERIFY(p->Image1->width() > 400);
    // The two placement options act like radio buttons: checking one unchecks the other.
    p->CheckBox2->click();
    QVERIFY(p->CheckBox2->isChecked());
    QVERIFY(!p->CheckBox1->isChecked());
    p->CheckBox2->click(); // a set option stays set
    QVERIFY(p->CheckBox2->isChecked());
    // Tiles step by the picture's size less one, as on the card; beyond
    // the card's outline they show unmarked.
    const QImage preview = p->Image1->image();
    // With a 40 x 30 logo the step is 39 across. Example: 350 - 8*39 = 38, and 380 - 9*39 = 29.
    for (int x : {339 * 1, 350, 380})
      QCOMPARE(preview.pixel(x, 5), logo.pixel(x % 39, 5));
    // 400 % 39 = 10 and 200 % 29 = 26, so this pixel lies in a later row of tiles, which steps
    // down by 29.
    QCOMPARE(preview.pixel(400, 200), logo.pixel(400 % 39, 200 % 29));
    p->CheckBox1->click();
    // Back in picture mode there is a single logo at the top-left, so x = 380 is blank.
    QCOMPARE(p->Image1->image().pixel(380, 5), qRgb(255, 255, 255));
  }

  void scaleStepsAndTypedScales() {
    TInspict1 *p = choose(pictureFile(columnLogo(100, 50), QStringLiteral("scale.bmp")));
    QVERIFY(p);
    // A reference into the form's work picture, so each later read sees the latest resample.
    const Bitmap &scaled = form().workPicture.scaled;
    struct Row {
      const char *from; // typed first
      PanelButton *TInspict1::*arrow;
      const char *shown;
      int width;
    } rows[] = {
        {"60", &TInspict1::UpArrow, "100%", 100},   {"100", &TInspict1::UpArrow, "200%", 200},
        {"150", &TInspict1::DownArrow, "100%", 100}, {"100", &TInspict1::DownArrow, "50%", 50},
        {"1", &TInspict1::DownArrow, "1%", 1},
    };
    // Each row first commits a typed scale with Return, then clicks one arrow. Up steps 60 to 100
    // and 100 to 200. Down steps 150 to 100 and 100 to 50, and it stays at 1 when already at 1.
    // The width is 100 logo columns times the scale.
    for (const Row &row : rows) {
      typeScale(p, row.from);
      pressKey(p->Edit1, Qt::Key_Return);
      // Committing adds the percent sign to the typed number.
      QCOMPARE(p->Edit1->text(), QString::fromLatin1(row.from) + QLatin1Char('%'));
      (p->*row.arrow)->click();
      QCOMPARE(p->Edit1->text(), QString::fromLatin1(row.shown));
      QCOMPARE(scaled.width(), row.width);
    }

    // While a scale is typed but not yet committed, the method list hides and the arrows turn into
    // accept and cancel.
    typeScale(p, "250%");
    QVERIFY(!p->ComboBox5->isVisible());
    QVERIFY(shows(p->UpArrow, ToolPicture::Accept));
    QVERIFY(shows(p->DownArrow, ToolPicture::Cancel));
    pressKey(p->Edit1, Qt::Key_Return);
    QCOMPARE(p->Edit1->text(), QStringLiteral("250%"));
    QCOMPARE(scaled.width(), 250);
    // 250% of the 100 x 50 logo gives 250 x 125.
    QCOMPARE(scaled.height(), 125);
    QVERIFY(p->ComboBox5->isVisible());
    QVERIFY(shows(p->UpArrow, ToolPicture::ArrowUp));

    // A zero scale marks the up arrow invalid. Return then shows the last valid 250% again, and
    // the picture is not resampled.
    typeScale(p, "0");
    QVERIFY(shows(p->UpArrow, ToolPicture::Invalid));
    QVERIFY(test::saveScreenshot(formX(), "insert-picture-invalid-scale.png"));
    pressKey(p->Edit1, Qt::Key_Return);
    QCOMPARE(p->Edit1->text(), QStringLiteral("250%"));
    QCOMPARE(scaled.width(), 250);
    // Escape and the cancel button show the current scale again.
    typeScale(p, "300");
    pressKey(p->Edit1, Qt::Key_Escape);
    QCOMPARE(p->Edit1->text(), QStringLiteral("250%"));
    typeScale(p, "300");
    p->DownArrow->click();
    QCOMPARE(p->Edit1->text(), QStringLiteral("250%"));
    QCOMPARE(scaled.width(), 250);
    // The method list resamples at once.
    p->ComboBox5->setCurrentIndex(5);
    // setCurrentIndex does not emit activated, so the test emits it by hand, the way a user's pick
    // would.
    emit p->ComboBox5->activated(5);
    QCOMPARE(scaled.width(), 250);
    // Once the resample finishes, both controls are enabled again.
    QVERIFY(p->Edit1->isEnabled());
    QVERIFY(p->ComboBox5->isEnabled());
  }

  void resamplingShowsTheBusyLook() {
    TInspict1 *p = choose(pictureFile(columnLogo(100, 50), QStringLiteral("busy.bmp")));
    QVERIFY(p);
    std::vector<bool> seen;
    // The hook runs with true while resampling. The state is recorded at that moment, because it
    // is restored once resampling ends.
    p->scaleControls().onBusy = [&](bool busy) {
      if (busy) {
        seen.push_back(!p->Edit1->isEnabled() && !p->ComboBox5->isEnabled() &&
                       p->Edit1->palette().color(QPalette::Base) == form().SchemeColor(4) &&
                       !shows(p->UpArrow, ToolPicture::ArrowUp));
      }
    };
    p->UpArrow->click();
    QCOMPARE(seen, std::vector<bool>{true});
    // After resampling, the edit field's base colour is white again.
    QCOMPARE(p->Edit1->palette().color(QPalette::Base), QColor(Qt::white));
  }

  void twoPicturesSitBehindEveryTextTheNewestAtTheBottom() {
    // The text item is moved to (120, 20), away from where the pictures are placed at (1, 1).
    doc().SetItemText(1, "John Smith");
    doc().SetItemPos(1, 120, 20);
    for (const char *name : {"one.bmp", "two.bmp"}) {
      TInspict1 *p = choose(pictureFile(columnLogo(60, 40), QString::fromLatin1(name)));
      QVERIFY(p);
      p->Panel4->click();
    }
    for (int n : {10000, 10001, 20000, 20001})
      QVERIFY(doc().FindItem(n));
    // In Items() the second picture comes before the first.
    QCOMPARE(doc().Items()[0]->Number, 10001);
    QCOMPARE(doc().Items()[1]->Number, 10000);
    for (int n : {10000, 10001}) {
      QCOMPARE(doc().FindItem(n)->Left, 1);
      QCOMPARE(doc().FindItem(n)->Top, 1);
    }
    // The item stores the chosen file's path as its text.
    QCOMPARE(doc().FindItem(20001)->Text, temp_.filePath(QStringLiteral("two.bmp")).toStdString());
    QCOMPARE(doc().FindItem(20001)->Width, 60);
    // The newest picture is left selected.
    QVERIFY(doc().FindItem(10001)->Selected);
  }

  void backgroundTwiceReplacesTheTilesAndResizeShowsItsScale() {
    const QImage first = columnLogo(30, 20);
    // Red with a yellow corner, so that the tiles show on the card.
    QImage second(50, 40, QImage::Format_RGB32);
    // Solid red with an 8 x 8 yellow corner in each tile.
    second.fill(QColor(200, 30, 30));
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        second.setPixel(x, y, qRgb(250, 220, 0));
    TInspict1 *p = choose(pictureFile(first, QStringLiteral("first.bmp")));
    QVERIFY(p);
    p->CheckBox2->click();
    p->Panel4->click();
    QVERIFY(doc().FindItem(899));
    // Once a background exists, Resize and Clear are enabled.
    QVERIFY(form().findChild<QAction *>("rszb1")->isEnabled());
    QVERIFY(form().findChild<QAction *>("clrb1")->isEnabled());

    p = choose(pictureFile(second, QStringLiteral("second.bmp")));
    QVERIFY(p);
    p->CheckBox2->click();
    // 50% of the 50 x 40 picture gives the 25 x 20 tiles checked below.
    typeScale(p, "50");
    pressKey(p->Edit1, Qt::Key_Return);
    p->ComboBox5->setCurrentIndex(5);
    emit p->ComboBox5->activated(5);
    QVERIFY(test::saveScreenshot(formX(), "insert-picture-background-preview.png"));
    p->Panel4->click();
    int backgrounds = 0;
    for (const auto &item : doc().Items())
      backgrounds += item->Number == 899 || item->Number == 906;
    // The second background replaces the first instead of adding to it: exactly one item with each
    // of the two numbers remains.
    QCOMPARE(backgrounds, 2);
    QCOMPARE(doc().FindItem(899)->Picture->width(), 25);
    QCOMPARE(doc().FindItem(906)->Picture->width(), 50);
    // Item 906's Left follows the scale. It is 50 here at 50%, and 100 after the up arrow raises
    // the scale to 100% at the end of this test.
    QCOMPARE(doc().FindItem(906)->Left, 50);
    QCOMPARE(doc().FindItem(906)->Top, 5);
    QImage card;
    gfx::RenderCard(doc(), card);
    // Tiles of 25 x 20 step by 24 x 19: (110, 107) lies in the red of a
    // tile, (97, 96) in the yellow corner of the next one (Lanczos blurs it
    // a little).
    QCOMPARE(card.pixel(110, 107), qRgb(200, 30, 30));
    // The editor canvas shows the same pixel as the rendered card.
    QCOMPARE(editor()->canvasImage().pixel(110, 107), qRgb(200, 30, 30));
    QVERIFY(qRed(card.pixel(97, 96)) > 230 && qGreen(card.pixel(97, 96)) > 200 && qBlue(card.pixel(97, 96)) < 30);
    QVERIFY(test::saveScreenshot(form(), "card-tiled-background.png"));

    // Resize opens the page in its own mode, with the stored scale and method already set.
    form().findChild<QAction *>("rszb1")->trigger();
    p = page();
    QVERIFY(p);
    QCOMPARE(formX().mode(), editor::kInsertModeResizeBackground);
    QVERIFY(p->CheckBox2->isChecked());
    QCOMPARE(p->Edit1->text(), QStringLiteral("50%"));
    QCOMPARE(p->ComboBox5->currentText(), QStringLiteral("Lanczos"));
    QCOMPARE(form().workPicture.scaled.width(), 25);
    QVERIFY(test::saveScreenshot(formX(), "insert-picture-resize-background.png"));
    // Up steps 50% to 100%, so the background becomes the full 50 pixels wide.
    p->UpArrow->click();
    p->Panel4->click();
    QCOMPARE(doc().FindItem(899)->Picture->width(), 50);
    QCOMPARE(doc().FindItem(906)->Left, 100);
  }

  void clearBackgroundAsksAndMarksTheDesignModified() {
    TInspict1 *p = choose(pictureFile(columnLogo(30, 20), QStringLiteral("bg.bmp")));
    QVERIFY(p);
    p->CheckBox2->click();
    p->Panel4->click();
    form().SetDocumentState(false, true); // as just saved
    answer_ = QMessageBox::Cancel;
    // The first request is answered Cancel, so the background stays and the document remains
    // unmodified.
    form().findChild<QAction *>("clrb1")->trigger();
    QCOMPARE(boxes_.size(), std::size_t(1));
    QCOMPARE(boxes_[0].text, QStringLiteral("Clear the background?"));
    QVERIFY(doc().FindItem(899));
    QVERIFY(!form().modified());
    answer_ = QMessageBox::Ok;
    // Answered Ok, the clear removes both background items.
    form().findChild<QAction *>("clrb1")->trigger();
    QVERIFY(!doc().FindItem(899));
    QVERIFY(!doc().FindItem(906));
    QVERIFY(form().modified());
    QVERIFY(form().findChild<QAction *>("Save1")->isEnabled());
    QVERIFY(!form().findChild<QAction *>("rszb1")->isEnabled());
    QVERIFY(!form().findChild<QAction *>("clrb1")->isEnabled());
    // The pixel that showed red tile content before now shows white.
    QCOMPARE(editor()->canvasImage().pixel(110, 107), qRgb(255, 255, 255));
  }

  void helpFollowsThePointer() {
    TInspict1 *p = choose(pictureFile(columnLogo(400, 100), QStringLiteral("help.bmp")));
    QVERIFY(p);
    struct Row {
      QWidget *over;
      const char *starts;
    } rows[] = {
        {p->CheckBox1, "When you insert an image \"as picture\", you can move the image around the card. For instance"},
        {p->CheckBox2, "When you insert an image \"as background\", the software fills"},
        {p->CheckBox3, "The image you are trying to insert is larger than the size of the card. When you select to clip"},
        {p->CheckBox4, "The image you are trying to insert is larger than the size of the card. When you select to adjust"},
        {p->Edit1, "You can enter a number representing the percentage"},
        {p->UpArrow, "Click on the up-arrow button"},
        {p->DownArrow, "Click on the down-arrow button"},
        {p->Panel7, "There are several methods"},
        {p->Image1, "Click on the Insert button"},
    };
    for (const Row &row : rows) {
      // The explicit MouseMove is sent as well, so the help text updates whether or not the
      // simulated pointer move reaches the widget.
      QTest::mouseMove(row.over, QPoint(3, 3));
      QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), row.over->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                       Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(row.over, &move);
      // Only the start of each help text is matched. On failure, the whole text is printed.
      QVERIFY2(p->Memo1->toPlainText().startsWith(QString::fromUtf8(row.starts)),
               qPrintable(p->Memo1->toPlainText()));
    }
    QVERIFY(p->Memo1->isVisible());
    // While typing, the arrows are accept and cancel: no talk of twice or half.
    typeScale(p, "120");
    // The pointer goes onto the preview first, so the help shows its text. Hovering the accept and
    // cancel arrows then keeps that text.
    QTest::mouseMove(p->Image1, QPoint(3, 3));
    for (PanelButton *arrow : {p->UpArrow, p->DownArrow}) {
      QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), arrow->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                       Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(arrow, &move);
      QVERIFY(p->Memo1->toPlainText().startsWith(QStringLiteral("Click on the Insert button")));
    }
    // A narrow page hides the help pane.
    formX().resize(300, formX().height());
    // At 300 pixels wide, the help panel shrinks below 32. QTRY waits for the layout to settle,
    // and widening the window brings the help back.
    QTRY_VERIFY2(p->Panel3->width() < 32, qPrintable(QString::number(p->Panel3->width()) + " of " + QString::number(formX().width())));
    QVERIFY(!p->Memo1->isVisible());
    formX().resize(900, formX().height());
    QTRY_VERIFY(p->Memo1->isVisible());
  }
};

// QTEST_MAIN supplies main() and the application object. The .moc include is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(InsertPicturePageTest)
#include "InsertPicturePageTest.moc"
