// The colours window: the mock-up from the scheme, recolouring, Apply,
// Reset, Close, and the File menu with colour files.

#include "core/platform/RegistryHive.h"
#include "ui/appearance/MockElement.h"
#include "ui/appearance/TColors1.h"
#include "ui/appearance/WindowScheme.h"
#include "ui/common/ColorDialogs.h"
#include "ui/common/FileDialogs.h"
#include "ui/common/MessageBoxes.h"
#include "ui/common/PanelButton.h"
#include "ui/common/QtColor.h"
#include "ui/service/TFormX.h"
#include "ui/shell/TForm1.h"
#include "support/TestSupport.h"
#include "support/ui/MainWindowHarness.h"
#include "support/ui/Screenshots.h"

#include <QAction>
#include <QtTest>

#include <filesystem>
#include <optional>

using namespace kelvo;
using namespace kelvo::ui;

namespace {
// Registry key under the current user where the colours page stores its slots; slot() reads values
// from it.
const char *kSettingsKey = "Software\\Tandrel Systems\\Velvora Vivazova Card";
} // namespace

// Each test gets a fresh harness answering Yes, the default scheme, a counting repaint hook and
// file dialogs answered from nextFile_, all set in init() and undone in cleanup().
class ColorsWindowTest : public QObject {
  Q_OBJECT

  std::optional<test::MainWindowHarness> ui_;
  // Number of times the scheme asked for a repaint since init().
  int repaints_ = 0;
  // How often the file dialog was asked, so a test can check that none opened.
  int dialogsAsked_ = 0;
  // Path the file dialog answers with for a .col request; empty means Cancel.
  QString nextFile_;

  const test::TempDir &dir() const { return ui_->dir(); }
  RegistryHive &hive() { return ui_->hive(); }
  TForm1 &form() { return ui_->form(); }
  TFormX &formX() { return ui_->formX(); }

  // Hides the secondary window and shows it again in the colours mode; the result is null when the
  // window shows some other kind of page.
  TColors1 *open() {
    formX().hide();
    formX().ShowMode(TColors1::kMode);
    return qobject_cast<TColors1 *>(formX().page());
  }

  // The colour dialog answers OK with `colour` (or Cancel when invalid).
  void answerColour(QColor colour) {
    // The custom colours passed in are handed back unchanged, so only the chosen colour and the OK
    // or Cancel flag vary.
    ColorDialogs::setAnswerer([colour](const ColorDialogs::Request &r) {
      ColorDialogs::Answer a;
      a.accepted = colour.isValid();
      a.colour = colour;
      a.customColours = r.customColours;
      return a;
    });
  }

  // Reads through a new hive on the same file, so the value is the one in the file rather than one
  // held by the open hive; -1 when the value is absent.
  std::string slot(const char *key) {
    return std::to_string(RegistryHive(hive().file()).readInt(RegistryRoot::CurrentUser, kSettingsKey, key).value_or(-1));
  }

private slots:
  // Registers the colours page once, before any window can ask for its mode.
  void initTestCase() { RegisterColorsPage(); }

  void init() {
    ui_.emplace(QMessageBox::Yes);
    // Storage cleared and colours reset before the main window is built, so each test starts from
    // the defaults.
    WindowScheme::setStorage(nullptr);
    WindowScheme::current() = DefaultColours();
    repaints_ = 0;
    ui_->openMainWindow();
    // After the main window, which points the scheme at its own repaint.
    WindowScheme::setRepaint([this] { ++repaints_; });
    ui_->openSecondaryWindow();
    dialogsAsked_ = 0;
    nextFile_.clear();
    // A request that is not for .col files with the colours filter first gets an empty answer, as
    // if cancelled, but still counts in dialogsAsked_.
    FileDialogs::setAnswerer([this](const FileDialogs::Request &r) {
      ++dialogsAsked_;
      if (r.defaultExtension != QStringLiteral("col") || !r.filter.startsWith(QStringLiteral("Colors files (*.col)|*.col")))
        return QString();
      return nextFile_;
    });
    // Until a test says otherwise, the colour dialog answers Cancel.
    answerColour(QColor());
  }

  void cleanup() {
    // The hooks capture this object; they are cleared first, then the harness closes the windows
    // and drops the registry.
    ColorDialogs::clearAnswerer();
    FileDialogs::clearAnswerer();
    WindowScheme::setRepaint({});
    ui_.reset();
  }

  void openingShowsTheSchemeInTheMockUp() {
    // Set before opening, so the page has to read the current scheme; the same value then shows up
    // as custom colour entry 6, colorG.
    WindowScheme::current()[kSelectedTabColour] = 0x0000FF;
    TColors1 *page = open();
    QVERIFY(page);
    QCOMPARE(formX().windowTitle(), QStringLiteral("Window Colors"));
    QCOMPARE(page->Open1->text(), QStringLiteral("Open"));
    QCOMPARE(page->SaveAs1->text(), QStringLiteral("Save As"));
    QCOMPARE(page->DefaultColors1->text(), QStringLiteral("Default Colors"));
    const ColourScheme s = WindowScheme::current();
    const std::pair<MockElement *, std::size_t> expected[] = {
        {page->Background, kWindowColour},   {page->TabBar, kTabBarColour},      {page->EntryPane, kEntryPaneColour},
        {page->ChoiceBox, kChoiceBoxColour}, {page->EntryLine, kEntryLineColour}, {page->Tab, kTabColour},
        {page->SelectedTab, kSelectedTabColour}, {page->NavigationBar, kButtonBarColour},
        {page->NavButtons[0], kButtonColour}, {page->NavButtons[3], kButtonColour}};
    for (const auto &[element, index] : expected)
      QCOMPARE(fromQColor(element->colour()), s[index]);
    // Eight scheme slots as name=hex strings of the stored values.
    QCOMPARE(page->dialogCustomColours().size(), std::size_t(8));
    QCOMPARE(page->dialogCustomColours()[0], std::string("colorA=FFA405"));
    QCOMPARE(page->dialogCustomColours()[6], std::string("colorG=0000FF"));
    QVERIFY(!page->changed());
    // The real buttons: bold caption plus 32 by plus 7, in a bar 16 higher.
    QFont bold = page->font();
    bold.setBold(true);
    const QFontMetrics m(bold);
    QCOMPARE(page->Panel4->size(), QSize(m.horizontalAdvance(QStringLiteral("Apply")) + 32, m.height() + 7));
    QCOMPARE(page->Panel7->height(), page->Panel4->height() + 16);
    QVERIFY(QTest::qWaitForWindowExposed(&formX()));
    QVERIFY(test::saveScreenshot(formX(), "colors-window.png"));
  }

  void recolouredElementsAreAppliedToTheirSlots() {
    TColors1 *page = open();
    QVERIFY(QTest::qWaitForWindowExposed(&formX()));
    answerColour(QColor(255, 0, 0));
    // A point near the bar's right end hits the bar itself, not one of the tabs drawn on it.
    QTest::mouseClick(page->TabBar, Qt::LeftButton, {}, QPoint(page->TabBar->width() - 5, 5));
    QCOMPARE(page->TabBar->colour(), QColor(255, 0, 0));
    QVERIFY(page->changed());
    // A click on a tab recolours that tab only, not the bar under it.
    answerColour(QColor(0, 0, 255));
    QTest::mouseClick(page->SelectedTab, Qt::LeftButton);
    QCOMPARE(page->SelectedTab->colour(), QColor(0, 0, 255));
    QCOMPARE(page->TabBar->colour(), QColor(255, 0, 0));
    // Any navigation button recolours all four.
    answerColour(QColor(0, 128, 0));
    QTest::mouseClick(page->NavButtons[2], Qt::LeftButton);
    for (MockElement *b : page->NavButtons)
      QCOMPARE(b->colour(), QColor(0, 128, 0));
    answerColour(QColor(10, 20, 30));
    // The corner point lies on the bar, clear of the four buttons.
    QTest::mouseClick(page->NavigationBar, Qt::LeftButton, {}, QPoint(2, 2));
    // Cancel in the dialog changes nothing.
    answerColour(QColor());
    QTest::mouseClick(page->EntryLine, Qt::LeftButton);
    QCOMPARE(fromQColor(page->EntryLine->colour()), DefaultColours()[kEntryLineColour]);
    QVERIFY(test::saveScreenshot(formX(), "colors-window-changed.png"));

    // Recolouring only changes the mock-up; the scheme keeps its defaults until Apply.
    QVERIFY(WindowScheme::current() == DefaultColours()); // nothing applied yet
    // Panel4 is Apply. The scheme keeps red in the lowest byte, so red (255,0,0) on the tab bar
    // reads 0x0000FF and blue (0,0,255) on the selected tab reads 0xFF0000.
    QTest::mouseClick(page->Panel4, Qt::LeftButton);
    const ColourScheme s = WindowScheme::current();
    QCOMPARE(s[kTabBarColour], 0x0000FFu);
    QCOMPARE(s[kSelectedTabColour], 0xFF0000u);
    QCOMPARE(s[kButtonColour], 0x008000u);
    // The status strip takes the navigation bar, as the button bar does.
    QCOMPARE(s[kButtonBarColour], fromQColor(QColor(10, 20, 30)));
    QCOMPARE(s[kStatusStripColour], s[kButtonBarColour]);
    // One Apply, one repaint; afterwards nothing is pending, and the file holds the tab bar's
    // value under color2 and the button bar's under color8.
    QCOMPARE(repaints_, 1);
    QVERIFY(!page->changed());
    QCOMPARE(slot("color2"), std::to_string(0x0000FF));
    QCOMPARE(slot("color8"), std::to_string(s[kButtonBarColour]));
  }

  void resetAndCloseDropUnappliedChanges() {
    TColors1 *page = open();
    answerColour(QColor(1, 2, 3));
    QTest::mouseClick(page->EntryPane, Qt::LeftButton, {}, QPoint(page->EntryPane->width() - 3, page->EntryPane->height() - 3));
    QCOMPARE(page->EntryPane->colour(), QColor(1, 2, 3));
    // Panel5 is Reset: the mock-up goes back to the scheme and nothing is pending.
    QTest::mouseClick(page->Panel5, Qt::LeftButton);
    QCOMPARE(fromQColor(page->EntryPane->colour()), DefaultColours()[kEntryPaneColour]);
    QVERIFY(!page->changed());

    // Recoloured again, then closed with Panel6 without applying: the window hides, the scheme is
    // untouched, reopening shows the default and no repaint happened.
    QTest::mouseClick(page->EntryPane, Qt::LeftButton, {}, QPoint(3, page->EntryPane->height() - 3));
    QTest::mouseClick(page->Panel6, Qt::LeftButton);
    QVERIFY(!formX().isVisible());
    QVERIFY(WindowScheme::current() == DefaultColours());
    page = open();
    QCOMPARE(fromQColor(page->EntryPane->colour()), DefaultColours()[kEntryPaneColour]);
    QCOMPARE(repaints_, 0);
  }

  void openingColourFilesLoadsWhatCanBeRead() {
    // Each case writes a colour file, opens it from the File menu and expects exactly one slot to
    // change, in the scheme, the mock-up and the registry file.
    struct Case {
      const char *content;
      std::size_t slotIndex; // the one slot expected to change (or 10: none)
      std::uint32_t value;
    } cases[] = {
        {"color3=255\r\n", kEntryPaneColour, 255},
        {"color5=abc\r\ncolor1=7\r\n", kWindowColour, 7},
    };
    // In the second case the line with a non-number value is skipped while the line after it is
    // still read, so color5 keeps its default.
    for (const Case &c : cases) {
      // Reset before each case, since the previous case applied its file.
      WindowScheme::current() = DefaultColours();
      TColors1 *page = open();
      const std::string path = dir().file("in.col");
      test::writeFile(path, c.content);
      nextFile_ = QString::fromStdString(path);
      page->Open1->trigger();
      ColourScheme expected = DefaultColours();
      expected[c.slotIndex] = c.value;
      QVERIFY(WindowScheme::current() == expected);
      QCOMPARE(fromQColor(page->EntryPane->colour()), expected[kEntryPaneColour]);
      QCOMPARE(fromQColor(page->Background->colour()), expected[kWindowColour]);
      QCOMPARE(slot(c.slotIndex == kWindowColour ? "color1" : "color3"), std::to_string(c.value));
      QCOMPARE(slot("color5"), std::to_string(DefaultColours()[kEntryLineColour]));
    }
  }

  void anUnreadableColourFileIsReported() {
    TColors1 *page = open();
    // The file does not exist, so reading fails: one error box and no change to the scheme.
    nextFile_ = QString::fromStdString(dir().file("missing.col"));
    page->Open1->trigger();
    QCOMPARE(MessageBoxes::shown().size(), std::size_t(1));
    QCOMPARE(MessageBoxes::shown()[0].kind, MessageBoxes::Kind::Error);
    QVERIFY(WindowScheme::current() == DefaultColours());
  }

  void defaultColorsThenSaveWritesTheTenLines() {
    // A changed slot before opening, so Default Colors has something to undo.
    WindowScheme::current()[kTabColour] = 1;
    TColors1 *page = open();
    page->DefaultColors1->trigger();
    QVERIFY(WindowScheme::current() == DefaultColours());
    QCOMPARE(repaints_, 1);
    // Default Colors applies at once: one repaint, and color6 in the registry file is back at its
    // default.
    QCOMPARE(slot("color6"), std::string("12632256"));
    nextFile_ = QString::fromStdString(dir().file("out.col"));
    // With nothing pending, Save As asks no question and writes one line per slot, color1 to
    // colorA, each ending in CR LF.
    page->SaveAs1->trigger();
    QVERIFY(MessageBoxes::shown().empty());
    QCOMPARE(test::readFile(dir().file("out.col")),
             std::string("color1=16753669\r\ncolor2=6480840\r\ncolor3=8442111\r\ncolor4=13955581\r\n"
                         "color5=16777215\r\ncolor6=12632256\r\ncolor7=13955581\r\ncolor8=13553358\r\n"
                         "color9=12632256\r\ncolorA=13553358\r\n"));
  }

  void saveAsAsksToApplyUnappliedChanges() {
    TColors1 *page = open();
    answerColour(QColor(255, 0, 0));
    QTest::mouseClick(page->ChoiceBox, Qt::LeftButton, {}, QPoint(3, 3));
    nextFile_ = QString::fromStdString(dir().file("changed.col"));

    // Cancel to "Apply the colors?" stops Save As before the file dialog: no dialog asked, no file
    // written, scheme unchanged.
    MessageBoxes::setAnswerer([](const MessageBoxes::Shown &) { return QMessageBox::Cancel; });
    page->SaveAs1->trigger();
    QCOMPARE(MessageBoxes::shown().back().text, QStringLiteral("Apply the colors?"));
    QCOMPARE(dialogsAsked_, 0);
    QVERIFY(!std::filesystem::exists(dir().file("changed.col")));
    QVERIFY(WindowScheme::current() == DefaultColours());

    // Yes applies the pending colour and then saves, so the file holds the red choice box as 255.
    MessageBoxes::setAnswerer([](const MessageBoxes::Shown &) { return QMessageBox::Yes; });
    page->SaveAs1->trigger();
    QCOMPARE(WindowScheme::current()[kChoiceBoxColour], 0x0000FFu);
    QVERIFY(test::readFile(dir().file("changed.col")).find("color4=255\r\n") != std::string::npos);
  }
};

QTEST_MAIN(ColorsWindowTest)
#include "ColorsWindowTest.moc"
