// The print page: what it shows from the print settings, typing into the
// size boxes, the unit pair, and "Print" sending the sheet to a PDF printer
// chosen in the (answered) print dialog.

#include "ui/common/HelpPane.h"
#include "ui/common/PanelButton.h"
#include "ui/common/PrintDialogs.h"
#include "core/document/TUserInfo.h"
#include "ui/print/PrintRun.h"
#include "ui/print/TPrint1.h"
#include "ui/progress/TProgress1.h"
#include "ui/service/TFormX.h"
#include "ui/shell/TForm1.h"
#include "support/ui/MainWindowHarness.h"
#include "support/ui/Screenshots.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QSet>
#include <QTimer>
#include <QRadioButton>
#include <QtTest>

#include <optional>

using namespace kelvo;
using namespace kelvo::ui;

class PrintPageTest : public QObject {
  Q_OBJECT

  std::optional<test::MainWindowHarness> ui_;

  TPrint1 *show() {
    ui_->formX().hide();
    ui_->formX().ShowMode(64);
    return qobject_cast<TPrint1 *>(ui_->formX().page());
  }

  // The whole text replaced at once, as a paste over a selection does.
  static void type(QLineEdit *edit, const QString &text) {
    edit->selectAll();
    edit->insert(text);
  }

private slots:
  void initTestCase() {
    RegisterPrintPage();
    RegisterProgressPage();
  }

  void init() {
    ui_.emplace(QMessageBox::Ok);
    ui_->openWindows();
  }

  void cleanup() {
    PrintDialogs::clearAnswerer();
    ui_.reset();
  }

  void showsTheSettings() {
    TPrint1 *page = show();
    QVERIFY(page);
    QVERIFY(ui_->formX().isVisible());
    QCOMPARE(ui_->formX().windowTitle(), QStringLiteral("Print"));
    QVERIFY(!page->CheckBox1->isChecked());
    QVERIFY(!page->CheckBox2->isChecked());
    QVERIFY(!page->CheckBox3->isChecked());
    QVERIFY(page->CheckBox4->isChecked());
    QVERIFY(page->CheckBox5->isChecked());
    QCOMPARE(page->CheckBox3->text(), QStringLiteral("Print only a single card"));
    QVERIFY(page->RadioButton1->isChecked());
    const char *inches[] = {"8.5", "11", "3.5", "2", "0.75", "0.5"};
    for (int i = 0; i < kPrintBoxCount; ++i)
      QCOMPARE(page->Edits[static_cast<std::size_t>(i)]->text(), QString::fromLatin1(inches[i]));
    QVERIFY(page->Memo1->toPlainText().contains(QStringLiteral("two columns and five rows")));
    QVERIFY(test::saveScreenshot(ui_->formX(), "print-page.png"));
  }

  // The pointer over a check box shows its help text (graphics and text add
  // the two-printer hint after a blank); over the page, the general text.
  void helpTextsFollowThePointer() {
    TPrint1 *page = show();
    const QString twoPrinters = QStringLiteral(" For instance, you can print the text using a high resolution");
    struct Case {
      QWidget *over;
      QString starts;
      bool withTwoPrinters;
    } cases[] = {
        {page->CheckBox1, QStringLiteral("When you select to include the outlines"), false},
        {page->CheckBox2, QStringLiteral("Crop marks are printed on the margins"), false},
        {page->CheckBox3, QStringLiteral("When you select to print a single card"), false},
        {page->CheckBox4, QStringLiteral("When you select to print the graphics"), true},
        {page->CheckBox5, QStringLiteral("When you select to print the text, the text is included in the print."), true},
        {page, QStringLiteral("The cards are placed on a standard sheet in two columns and five rows."), false},
    };
    for (const Case &c : cases) {
      QEvent enter(QEvent::Enter);
      QApplication::sendEvent(c.over, &enter);
      const QString shown = page->Memo1->toPlainText();
      QVERIFY2(shown.startsWith(c.starts), qPrintable(shown));
      QCOMPARE(shown.contains(twoPrinters), c.withTwoPrinters);
    }
  }

  // Boxes 12 pixels right of their labels, the second column's captions 24
  // pixels right of the first column's boxes, buttons sized by their bold
  // caption.
  void layoutFollowsTheCaptions() {
    TPrint1 *page = show();
    ui_->formX().show();
    QVERIFY(QTest::qWaitForWindowExposed(&ui_->formX()));
    for (std::size_t i = 0; i < page->Labels.size(); ++i) {
      const QLabel *label = page->Labels[i];
      const QLineEdit *edit = page->Edits[i];
      QCOMPARE(edit->x(), label->geometry().right() + 1 + 12);
      QCOMPARE(label->width(), page->Labels[i % 2]->width());
      if (i % 2)
        QCOMPARE(label->x() + label->contentsMargins().left(), page->Edits[i - 1]->geometry().right() + 1 + 24);
    }
    QFont bold = page->font();
    bold.setBold(true);
    const QFontMetrics bm(bold);
    QCOMPARE(page->Panel1->size(), QSize(bm.horizontalAdvance(QStringLiteral("Print")) + 32, bm.height() + 9));
    QCOMPARE(page->Panel2->x() - page->Panel1->geometry().right() - 1, 10);
  }

  void fileMenuOpensThePage() {
    QAction *item = ui_->form().menuItem("Print1");
    QVERIFY(item);
    QCOMPARE(item->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    ui_->formX().hide();
    item->trigger();
    QVERIFY(qobject_cast<TPrint1 *>(ui_->formX().page()));
    QCOMPARE(ui_->formX().mode(), 64);
  }

  void sessionResetFollowsTheDocumentUnits() {
    PrintSettings &settings = ui_->form().printSettings;
    settings.outlines = true;
    ui_->form().doc().units = 2;
    ui_->form().SessionReset();
    QVERIFY(!settings.inches);
    QVERIFY(!settings.outlines);
    QCOMPARE(show()->Edits[static_cast<std::size_t>(PrintBox::CardWidth)]->text(), QStringLiteral("85"));
    QVERIFY(show()->RadioButton2->isChecked());
  }

  void typingAndUnits() {
    TPrint1 *page = show();
    QLineEdit *cardWidth = page->Edits[static_cast<std::size_t>(PrintBox::CardWidth)];
    PrintSettings &settings = ui_->form().printSettings;
    // Typed key by key, every step is a readable size.
    cardWidth->selectAll();
    QTest::keyClicks(cardWidth, QStringLiteral("3,25"));
    QCOMPARE(cardWidth->text(), QStringLiteral("3,25"));
    QCOMPARE(settings.Sizes().cardWidth, 3.25);
    // A text that is no size goes back at once to the stored one.
    type(cardWidth, QStringLiteral("a"));
    QCOMPARE(cardWidth->text(), QStringLiteral("3,25"));
    type(cardWidth, QStringLiteral("0.05"));
    QCOMPARE(cardWidth->text(), QStringLiteral("3,25"));
    // Each unit keeps its own texts.
    QTest::mouseClick(page->RadioButton2, Qt::LeftButton);
    QVERIFY(!settings.inches);
    QCOMPARE(cardWidth->text(), QStringLiteral("85"));
    QTest::mouseClick(page->RadioButton1, Qt::LeftButton);
    QCOMPARE(cardWidth->text(), QStringLiteral("3,25"));
    page->CheckBox1->click();
    QVERIFY(settings.outlines);
    // The settings outlive the page.
    page = show();
    QVERIFY(page->CheckBox1->isChecked());
    QCOMPARE(page->Edits[static_cast<std::size_t>(PrintBox::CardWidth)]->text(), QStringLiteral("3,25"));
  }

  void printSendsTheSheetToTheChosenPrinter() {
    const QString pdf = QString::fromStdString(ui_->dir().file("sheet.pdf"));
    int asked = 0;
    PrintDialogs::setAnswerer([&](QPrinter &printer) {
      ++asked;
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(pdf);
      return true;
    });
    TPrint1 *page = show();
    page->CheckBox1->click();
    page->PrintClick();
    QVERIFY(!ui_->formX().isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(asked, 1, 5000);
    QFile file(pdf);
    QTRY_VERIFY(file.exists() && file.size() > 0);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.read(5), QByteArray("%PDF-"));
    file.close();
    // The job carries its title.
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY(info.waitForFinished(30000));
    QCOMPARE(info.exitCode(), 0);
    const QByteArray infoText = info.readAllStandardOutput().simplified();
    QVERIFY2(infoText.contains("Title: Vivazova card print"), infoText.constData());
    if (const QByteArray keep = qgetenv("KELVO_SAMPLE_OUT"); !keep.isEmpty()) {
      QFile::remove(QString::fromLocal8Bit(keep) + QStringLiteral("/printed-sheet.pdf"));
      QFile::copy(pdf, QString::fromLocal8Bit(keep) + QStringLiteral("/printed-sheet.pdf"));
    }
  }

  void cancelledDialogPrintsNothing() {
    const QString pdf = QString::fromStdString(ui_->dir().file("none.pdf"));
    int asked = 0;
    PrintDialogs::setAnswerer([&](QPrinter &printer) {
      ++asked;
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(pdf);
      return false;
    });
    show()->PrintClick();
    QTRY_COMPARE_WITH_TIMEOUT(asked, 1, 5000);
    QTest::qWait(100);
    QVERIFY(!QFile::exists(pdf));
  }

  // A background of varied pixels at 1200 dpi makes every card slow to
  // draw; Cancel on the progress page after the first card stops the run
  // within the next card, and the PDF written so far is still whole.
  void cancelStopsWithinTheCard() {
    const QString pdf = QString::fromStdString(ui_->dir().file("cancelled.pdf"));
    PrintDialogs::setAnswerer([&](QPrinter &printer) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(pdf);
      printer.setResolution(1200);
      return true;
    });
    TUserInfo &doc = ui_->form().doc();
    Bitmap background(doc.CardWidth(), doc.CardHeight(), 24);
    for (int y = 0; y < background.height(); ++y)
      for (int x = 0; x < background.width(); ++x)
        background.setPixel(x, y, static_cast<std::uint32_t>((x * 7919 + y * 104729) ^ (x * y)) & 0xFFFFFFu);
    doc.SetItemText(kBackgroundPictureItem, "big.bmp", &background);

    int cardsAtCancel = -1;
    bool shownForPrinting = false;
    bool openedOverTheRun = false;
    QTimer watch;
    watch.setInterval(5);
    connect(&watch, &QTimer::timeout, this, [&] {
      TProgress1 *page = TProgress1::of(ui_->formX());
      if (!page || ui_->formX().mode() != TProgress1::kPrintMode || cardsAtCancel >= 0)
        return;
      shownForPrinting = ui_->formX().isVisible() && ui_->formX().windowTitle() == QStringLiteral("Print");
      if (page->progressBar1->value() < 1)
        return;
      cardsAtCancel = page->progressBar1->value();
      QCOMPARE(page->progressBar1->maximum(), 10);
      // File > Print... (Ctrl+P) during the run leaves the progress page in
      // front, so its Cancel stays within reach.
      ui_->form().menuItem("Print1")->trigger();
      openedOverTheRun = ui_->formX().mode() != TProgress1::kPrintMode || TProgress1::of(ui_->formX()) != page;
      if (openedOverTheRun)
        return; // the progress page is gone: nothing left to cancel with
      test::saveScreenshot(ui_->formX(), "print-progress.png");
      page->CancelClick();
    });
    watch.start();
    const bool printed = PrintSheet(ui_->form());
    watch.stop();
    QVERIFY(!openedOverTheRun);
    QVERIFY(!printed);
    QVERIFY(shownForPrinting);
    QVERIFY(cardsAtCancel >= 1);
    QVERIFY(!ui_->formX().isVisible());

    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY(info.waitForFinished(30000));
    QCOMPARE(info.exitCode(), 0);
    // Every card's background is one image object, drawn once per tile:
    // the cards begun are at most one more than those finished when Cancel
    // was pressed.
    QProcess images;
    images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    QVERIFY(images.waitForFinished(30000));
    QCOMPARE(images.exitCode(), 0);
    QSet<QByteArray> objects;
    const QList<QByteArray> lines = images.readAllStandardOutput().trimmed().split('\n');
    for (qsizetype i = 2; i < lines.size(); ++i)
      objects.insert(lines[i].simplified().split(' ').value(10));
    const int drawn = int(objects.size());
    QVERIFY2(drawn >= cardsAtCancel && drawn <= cardsAtCancel + 1,
             qPrintable(QStringLiteral("%1 cards begun, %2 finished at Cancel").arg(drawn).arg(cardsAtCancel)));
  }
};

QTEST_MAIN(PrintPageTest)
#include "PrintPageTest.moc"
