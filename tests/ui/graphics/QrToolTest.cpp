// The graphics editor's QR tool: the code of the signed-in user's page is
// placed as an ordinary picture item and scans back from the rendered card
// with a real decoder (zbarimg); what cannot be made warns and places
// nothing.

#include "core/online/ServiceBaseUrl.h"
#include "core/service/ServiceRequest.h"
#include "core/settings/SettingsStore.h"
#include "gfx/CardRenderer.h"
#include "ui/common/MessageBoxes.h"
#include "ui/common/PanelButton.h"
#include "ui/editor/graphics/QrCodeDialog.h"
#include "ui/editor/graphics/TFrame3.h"
#include "ui/service/Pages.h"
#include "ui/shell/TForm1.h"
#include "ui/shell/TPage1.h"
#include "support/ui/MainWindowHarness.h"
#include "support/ui/Screenshots.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

#include <optional>

using namespace kelvo;
using namespace kelvo::ui;

class QrToolTest : public QObject {
  Q_OBJECT
  std::optional<test::MainWindowHarness> ui_;
  std::vector<MessageBoxes::Shown> boxes_;
  // One entry is added per call to the answerer that answerWith installs.
  std::vector<bool> asked_; // signedIn of every question asked

  TForm1 &form() { return ui_->form(); }
  TUserInfo &doc() { return form().doc(); }
  TFrame3 *editor() {
    return form().designPage() ? qobject_cast<TFrame3 *>(form().designPage()->rightFrame()) : nullptr;
  }
  // Installs a QR dialog answerer that records the signedIn flag it is called with and returns the
  // given answer. std::nullopt acts as a cancelled dialog.
  void answerWith(std::optional<QrCodeDialog::Answer> answer) {
    QrCodeDialog::setAnswerer([this, answer](bool signedIn) {
      asked_.push_back(signedIn);
      return answer;
    });
  }
  // What zbarimg reads from the card as it is rendered now.
  std::string scanCard() {
    QImage card;
    gfx::RenderCard(doc(), card);
    const std::string png = ui_->dir().file("card.png");
    if (!card.save(QString::fromStdString(png), "PNG"))
      return "(not saved)";
    // -Sdisable turns off every symbology and -Sqrcode.enable turns QR back on, so only QR codes
    // are read. --raw prints just the decoded text, followed by a newline.
    const auto scan = test::runProgram("/usr/bin/zbarimg", {"--quiet", "--raw", "-Sdisable", "-Sqrcode.enable", png});
    // On failure it returns a readable message in place of the text, so a failed comparison shows
    // zbarimg's error.
    return scan.exitCode == 0 ? scan.out : "(nothing read: " + scan.err + ")";
  }

private slots:
  void initTestCase() {
    RegisterPages();
    TFrame3::openItemPageHook() = [](TForm1 &, int, bool) {};
    TFrame3::showModeHook() = [](TForm1 &, int) {};
  }
  void init() {
    ui_.emplace(QMessageBox::Cancel);
    boxes_.clear();
    asked_.clear();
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
    QrCodeDialog::clearAnswerer();
    ui_.reset();
  }

  void toolSitsNextToInsertPicture() {
    // The QR button sits 2 pixels to the right of the Insert Picture button's right edge.
    QCOMPARE(editor()->QrButton->x(), editor()->PictureButton->x() + editor()->PictureButton->width() + 2);
    QCOMPARE(editor()->QrButton->toolTip(), QStringLiteral("Insert QR code"));
  }

  void codeOfThePersonalPageScansFromTheCard() {
    // A card with room for the code at twice its size.
    CardGeometry g = doc().Geometry();
    g.Width = 400;
    g.Height = 240;
    doc().SetGeometry(g);
    editor()->RepaintCard();
    // A non-empty signed-in name is what lets the dialog be asked with signedIn true.
    form().signedInUserName = "Jane Smith";
    // Built here with the same InfoPageUrl and ServiceBaseUrl functions from the form's registry
    // and settings key path. The scanned text and the item's Text must equal it.
    const std::string expected =
        InfoPageUrl(ServiceBaseUrl(form().registry(), form().settingsStore().KeyPath()), "Jane Smith");
    // Chooses the personal-page content; the address part is left empty.
    answerWith(QrCodeDialog::Answer{QrContentKind::Info, {}});
    const int n = doc().NextPictureNumber();
    editor()->QrButton->click();
    // The dialog was asked exactly once, and it was told the user is signed in.
    QCOMPARE(asked_, std::vector<bool>{true});
    QVERIFY(boxes_.empty());
    const TCardItem *item = doc().FindItem(n);
    QVERIFY(item && item->Picture);
    QCOMPARE(item->Text, expected);
    QCOMPARE(QPoint(item->Left, item->Top), QPoint(1, 1));
    // Unlike the see-through logo, the code is placed as an opaque picture.
    QVERIFY(!item->Picture->transparent());
    // The unscaled copy holds one pixel per module; the shown code is its
    // whole multiple with Box, and the picture state says so.
    const TCardItem *unscaled = doc().FindItem(n + 10000);
    QVERIFY(unscaled && unscaled->Picture);
    QCOMPARE(unscaled->Left, 300);
    QCOMPARE(unscaled->Top, 0);
    // The shown width is three times the unscaled width plus one. For example, an unscaled copy 25
    // pixels wide gives a shown width of 76.
    QCOMPARE(item->Width, 3 * unscaled->Width + 1);
    QVERIFY(editor()->pictureState());
    // The picture state reports the factor 3 as 300%, with Box as the chosen mode.
    QCOMPARE(editor()->Edit1->text(), QStringLiteral("300%"));
    QCOMPARE(editor()->ComboBox5->currentText(), QStringLiteral("Box"));
    QCOMPARE(editor()->tool(), TFrame3::Tool::Move);
    // The code decoded from the rendered card is the expected address, followed by the newline
    // that --raw adds.
    QCOMPARE(scanCard(), expected + "\n");
    QVERIFY(test::saveScreenshot(form(), "editor-qr-code.png"));
    // Doubled in the picture state it stays a whole multiple and scans.
    editor()->UpArrow->click();
    // One UpArrow click doubles 300% to 600%, and the code still scans as the same address.
    QCOMPARE(editor()->Edit1->text(), QStringLiteral("600%"));
    QCOMPARE(scanCard(), expected + "\n");
  }

  void whatCannotBeMadeWarnsAndPlacesNothing_data() {
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("cardSide");
    // The warning column holds the exact text of the single box expected; an empty value means no
    // box.
    QTest::addColumn<QString>("warning"); // empty: no box
    const int url = static_cast<int>(QrContentKind::Url);
    const int info = static_cast<int>(QrContentKind::Info);
    // The dialog returns nothing, so the action is a silent cancel: no item and no box.
    QTest::newRow("cancelled") << true << false << info << QString() << 0 << QString();
    QTest::newRow("personal page without sign-in")
        << false << true << info << QString() << 0 << "The QR code cannot be made: no signed-in user.";
    QTest::newRow("another scheme") << true << true << url << "javascript:alert(1)" << 0
                                    << "The QR code cannot be made: not a web or e-mail address.";
    // A 30 x 30 card cannot hold the code for this address, so the tool warns instead of placing
    // it.
    QTest::newRow("card too small") << true << true << url << "https://acme.example/" << 30
                                    << "The QR code cannot be made: the card is too small for the QR code.";
  }
  void whatCannotBeMadeWarnsAndPlacesNothing() {
    QFETCH(bool, signedIn);
    QFETCH(bool, answered);
    QFETCH(int, kind);
    QFETCH(QString, address);
    QFETCH(int, cardSide);
    QFETCH(QString, warning);
    // An empty name counts as not signed in, as the second row's warning shows.
    form().signedInUserName = signedIn ? "Jane Smith" : "";
    // A cardSide of 0 keeps the default card size.
    if (cardSide > 0) {
      CardGeometry g = doc().Geometry();
      g.Width = g.Height = cardSide;
      doc().SetGeometry(g);
      editor()->RepaintCard();
    }
    // An unanswered row passes std::nullopt; an answered row passes its kind and address.
    answerWith(answered ? std::optional(QrCodeDialog::Answer{static_cast<QrContentKind>(kind), address}) : std::nullopt);
    const std::size_t before = doc().Items().size();
    editor()->QrButton->click();
    // The dialog is asked once, with the row's sign-in state, even when the tool then refuses.
    QCOMPARE(asked_, std::vector<bool>{signedIn});
    // The item count is unchanged, so nothing was placed.
    QCOMPARE(doc().Items().size(), before);
    QCOMPARE(boxes_.size(), warning.isEmpty() ? std::size_t{0} : std::size_t{1});
    if (!warning.isEmpty())
      QCOMPARE(boxes_[0].text, warning);
    // The editor is back in the Move tool after each outcome, as it is after a successful
    // placement.
    QCOMPARE(editor()->tool(), TFrame3::Tool::Move);
  }
};

QTEST_MAIN(QrToolTest)
#include "QrToolTest.moc"
