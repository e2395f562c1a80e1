// The graphics editor on the real main window: dragging with snap and
// clamping, the one-shot tools, tags, the card size tool, pictures and the
// picture state, driven through the controls' names. Saves screenshots and
// prints (never asserts) the time of the redraw after one typed character.

#include "core/document/DesignFile.h"
#include "core/document/EntryNumbering.h"
#include "core/document/FixedTextMetrics.h"
#include "gfx/CardRenderer.h"
#include "ui/common/ColorDialogs.h"
#include "ui/common/FileDialogs.h"
#include "ui/common/FontDialogs.h"
#include "ui/common/HelpPane.h"
#include "ui/common/MessageBoxes.h"
#include "ui/common/PrintDialogs.h"
#include "ui/common/PanelButton.h"
#include "ui/editor/graphics/CardCanvas.h"
#include "ui/common/ColourList.h"
#include "ui/editor/graphics/TFrame3.h"
#include "ui/print/PrintRun.h"
#include "ui/service/Pages.h"
#include "ui/shell/TForm1.h"
#include "ui/shell/TPage1.h"
#include "support/ui/MainWindowHarness.h"
#include "support/ui/Screenshots.h"

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPrinter>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

using namespace kelvo;
using namespace kelvo::ui;

namespace {

// Builds one mouse event at a point in the widget's own coordinates, with the global position
// mapped from it, and delivers it through QApplication::sendEvent. The handler therefore runs
// before this returns, so a test can check the document on the next line. The event's button is
// always the left one; `buttons` is the set still held after the event.
void sendMouse(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
  QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// The move carries the left button as held, so the canvas sees a drag rather than a hover. The
// release reports no buttons held, as a real release does.
void press(QWidget *w, QPoint at) { sendMouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton); }
void moveTo(QWidget *w, QPoint at) { sendMouse(w, QEvent::MouseMove, at, Qt::LeftButton); }
void release(QWidget *w, QPoint at) { sendMouse(w, QEvent::MouseButtonRelease, at, Qt::NoButton); }

} // namespace

// init builds a fresh main window for each slot and cleanup destroys it, so no slot sees another's
// items, tools or selection. Message boxes and item pages are answered by recorders rather than
// shown, so no slot blocks on a dialog.
class GraphicsEditorTest : public QObject {
  Q_OBJECT
  std::optional<test::MainWindowHarness> ui_;
  // Each message box the code under test shows, in order; slots assert on how many there were and
  // on their text.
  std::vector<MessageBoxes::Shown> boxes_;
  // What every message box returns. init sets it back to Cancel, and a slot changes it just before
  // the action that asks.
  QMessageBox::StandardButton answer_ = QMessageBox::Cancel;
  // Pairs of item number and the forced flag that openItemPageHook received, newest last.
  std::vector<std::pair<int, bool>> opened_; // item pages asked for
  // Lives as long as the test object, so the pictures, designs and PDF it holds stay readable for
  // a whole slot; each file name is reused only within one slot.
  QTemporaryDir temp_;

  // The document of the window currently open; valid only between init and cleanup.
  TForm1 &form() { return ui_->form(); }
  TUserInfo &doc() { return form().doc(); }
  // qobject_cast gives nullptr when the design page's right frame is not a TFrame3, so
  // `QVERIFY(editor())` in init stops a slot before any dereference.
  TFrame3 *editor() {
    return form().designPage() ? qobject_cast<TFrame3 *>(form().designPage()->rightFrame()) : nullptr;
  }
  // A text item with a font, placed and drawn.
  TCardItem *textItem(int number, const char *text, int left, int top, int points = 12) {
    // Sets the text, an Arial font of `points` in black, the shown state and the position, and
    // only then looks the item up, so the pointer returned reflects every change.
    doc().SetItemText(number, text);
    doc().SetItemFont(number, MakeCardFont("Arial", points, 0x000000), true);
    doc().SetItemHidden(number, false);
    doc().SetItemPos(number, left, top);
    return doc().FindItem(number);
  }
  // Integer halves, so an odd size rounds down: Left 60 with Width 51 gives x = 60 + 25 = 85,
  // which is still inside the item.
  QPoint centre(const TCardItem &item) { return {item.Left + item.Width / 2, item.Top + item.Height / 2}; }
  QString pictureFile(int w, int h) {
    // A blue picture with a yellow line in every seventh column, so that a scaled or clipped
    // picture shows visible detail in screenshots.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(30, 90, 200));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; x += 7)
        image.setPixelColor(x, y, QColor(250, 200, 0));
    // The size is in the name, e.g. "logo100x50.bmp", so pictures of different sizes in one slot
    // do not overwrite each other.
    const QString path = temp_.filePath(QStringLiteral("logo%1x%2.bmp").arg(w).arg(h));
    image.save(path, "BMP");
    return path;
  }
  // Inserts a picture through the tool button and the file dialog, then
  // places it as the insert-picture page's "Insert" does at its start
  // (as picture, clipped, 100 %, Box).
  int insertPicture(int w, int h) {
    const QString path = pictureFile(w, h);
    // Installed before the click, because the file dialog opens from inside the button's handler
    // and must already have its answer.
    FileDialogs::setAnswerer([path](const FileDialogs::Request &) { return path; });
    // Read before the click; the asserts in the slots show that the new picture item gets exactly
    // this number.
    const int n = doc().NextPictureNumber();
    editor()->PictureButton->click();
    FileDialogs::clearAnswerer();
    // The existing comment above the method gives what these four arguments select; the slots rely
    // on the resulting 100 % scale and left edge of 1.
    editor()->PlacePicture(false, false, 0, 100);
    return n;
  }

private slots:
  void initTestCase() {
    // Runs once for the whole run. The hooks set below are static and keep capturing this object,
    // so they stay valid for every slot.
    RegisterPages();
    // Records each request for an item page instead of opening one; dragging and erasing slots
    // read `opened_` afterwards.
    TFrame3::openItemPageHook() = [this](TForm1 &, int item, bool forced) { opened_.push_back({item, forced}); };
    // Does nothing, so changing the mode never brings up another page over the editor during a
    // slot.
    TFrame3::showModeHook() = [](TForm1 &, int) {};
  }
  void init() {
    // A new harness per slot; `emplace` destroys nothing here because cleanup has already reset
    // the previous one.
    ui_.emplace(QMessageBox::Cancel);
    boxes_.clear();
    opened_.clear();
    answer_ = QMessageBox::Cancel;
    // Records the box and returns `answer_`, read at the moment the box appears, so a slot can
    // change the answer between two actions.
    MessageBoxes::setAnswerer([this](const MessageBoxes::Shown &s) {
      boxes_.push_back(s);
      return answer_;
    });
    ui_->openMainWindow();
    // The size is set before the window is shown, so the editor's layout and the screenshots are
    // the same on every run.
    form().resize(900, 600);
    QVERIFY(ui_->showMainWindow());
    // Every slot reaches the editor through editor(); this stops the slot at once if the design
    // page has no TFrame3.
    QVERIFY(editor());
  }
  void cleanup() {
    // The window goes first, while the answerers it may still call during teardown are in place.
    // The message box answerer is not cleared here; the next init replaces it.
    ui_.reset();
    FontDialogs::clearAnswerer();
    ColorDialogs::clearAnswerer();
    PrintDialogs::clearAnswerer();
  }

  void toolBarsAndHelpPaneAreBuilt() {
    TFrame3 *e = editor();
    // Expected in this order from left to right: the loop checks that each starts 28 pixels after
    // the one before, 26 wide with a 2 pixel gap, so the twelfth starts at 10 + 11 × 28 = 318.
    const char *buttons[] = {"MoveButton", "FontButton", "RepaintButton", "SolidButton", "FrontButton", "BackButton",
                             "EraseButton", "PictureButton", "ColorButton", "TagButton", "SizeButton", "PositionButton"};
    int x = 10;
    for (const char *name : buttons) {
      auto *b = e->findChild<PanelButton *>(QString::fromLatin1(name));
      QVERIFY2(b, name);
      QCOMPARE(b->x(), x);
      QCOMPARE(b->width(), 26);
      x += 28;
    }
    QCOMPARE(e->MoveButton->toolTip(), QStringLiteral("Move"));
    QCOMPARE(e->TagButton->toolTip(), QStringLiteral("Tag Show / Hide "));
    QCOMPARE(e->ComboBox2->count(), 16);
    QCOMPARE(e->ComboBox4->itemText(3), QStringLiteral("Bold Italic"));
    // The font family list is enabled only while a text item is selected; see
    // textListsShowAndChangeTheSelectedFont.
    QVERIFY(!e->ComboBox1->isEnabled()); // nothing selected yet
    QCOMPARE(e->ComboBox5->itemText(6), QStringLiteral("Mitchell"));
    QCOMPARE(e->tool(), TFrame3::Tool::Move);
    QVERIFY(e->RichEdit1->toPlainText().startsWith(QStringLiteral("You can move the text")));
    // Switches the help pane to another text; checking a word of it shows the pane's content
    // actually changed.
    e->ShowHelp(204);
    QVERIFY(e->RichEdit1->toPlainText().contains(QStringLiteral("Vivazova")));
    QVERIFY(form().menuItem("asselected1")->isEnabled());
    // The canvas shows the card at its place and size.
    QCOMPARE(e->Image1->size(), QSize(doc().CardWidth(), doc().CardHeight()));
    QCOMPARE(e->Image1->pos(), QPoint(doc().CardLeft(), doc().CardTop()));
  }

  void dragSnapsToTheGrid() {
    // Each case: the left edge at which the item is dropped, and the left edge it must end at
    // after snapping.
    struct Case {
      int dropLeft;
      int expected;
    } cases[] = {{23, 20}, {25, 20}, {26, 30}};
    // Set before the loop and kept for every case, since each case only re-creates the item.
    doc().snapStep = 10;
    for (const Case &c : cases) {
      // Re-placed at (60, 60) on every pass, so each case starts from the same spot whatever the
      // previous case did.
      TCardItem *item = textItem(39, "555 1234", 60, 60);
      editor()->RepaintCard();
      const QPoint from = centre(*item);
      // Moves the item by (dropLeft − 60, 43 − 60), so without snapping it would land with Left =
      // dropLeft and Top = 43.
      const QPoint to = from + QPoint(c.dropLeft - 60, 43 - 60);
      press(editor()->Image1, from);
      // A move halfway before the last one, so the canvas handles a drag of more than one move
      // event.
      moveTo(editor()->Image1, (from + to) / 2);
      moveTo(editor()->Image1, to);
      release(editor()->Image1, to);
      // Looked up again after the drop instead of reusing the pointer taken before it.
      item = doc().FindItem(39);
      QCOMPARE(item->Left, c.expected);
      QCOMPARE(item->Top, 40); // 43 snaps back to 40
      QVERIFY(item->Placed);
      QVERIFY(item->Selected);
      QVERIFY(form().modified());
    }
    // Only the last case is reflected in the status text: Left 30, Top 40.
    QVERIFY(form().StatusPanel0->text().startsWith(QStringLiteral("Left=30 Top=40 Right=")));
    // The page of the dropped item is asked for.
    QVERIFY(!opened_.empty() && opened_.back() == std::make_pair(39, false));
  }

  void dragStopsAtTheCardEdge() {
    // A step of 1, so the Left of 0 asserted below comes from the card edge and not from snapping.
    doc().snapStep = 1;
    TCardItem *item = textItem(39, "555 1234", 40, 40);
    editor()->RepaintCard();
    const QPoint from = centre(*item);
    press(editor()->Image1, from);
    // From Left 40 a move of 100 to the left would put the item at −60, past the card's left edge.
    moveTo(editor()->Image1, from - QPoint(100, 0));
    // While dragging the drag image stays at left 1: column 0 keeps the frame.
    QCOMPARE(editor()->canvasImage().pixelColor(0, from.y()), QColor(Qt::black));
    release(editor()->Image1, from - QPoint(100, 0));
    QCOMPARE(doc().FindItem(39)->Left, 0); // a release past the edge may place it at 0
  }

  void dragMovesTheShownTagAlong() {
    // The number of the item that holds the label for item 39; 0 would mean there is none.
    const int tag = TagItemOf(39);
    QVERIFY(tag != 0);
    TCardItem *value = textItem(39, "555 1234", 120, 60);
    textItem(tag, "Phone", 70, 60);
    // The tag moves along only while the value item has its tag shown.
    doc().SetItemTagShown(39, true);
    editor()->RepaintCard();
    value = doc().FindItem(39);
    const QPoint from = centre(*value);
    press(editor()->Image1, from);
    // Both items move by (10, 20): the value from Left 120 to 130, the tag from (70, 60) to (80,
    // 80).
    moveTo(editor()->Image1, from + QPoint(10, 20));
    release(editor()->Image1, from + QPoint(10, 20));
    QCOMPARE(doc().FindItem(39)->Left, 130);
    QCOMPARE(doc().FindItem(tag)->Left, 80);
    QCOMPARE(doc().FindItem(tag)->Top, 80);
  }

  void solidTransparentTwice() {
    textItem(39, "555 1234", 40, 40);
    // Starts from no brush at all, so the first click must create one.
    doc().FindItem(39)->Brush.reset();
    editor()->SelectItem(39);
    // Acts at once on the selected item without arming a tool, which is why the tool is still Move
    // afterwards.
    editor()->SolidButton->click();
    // First click: a brush is created with Clear style; the second click below switches it to
    // Solid.
    QVERIFY(doc().FindItem(39)->Brush);
    QCOMPARE(doc().FindItem(39)->Brush->Style, BrushStyle::Clear);
    QCOMPARE(editor()->tool(), TFrame3::Tool::Move);
    editor()->SolidButton->click();
    QCOMPARE(doc().FindItem(39)->Brush->Style, BrushStyle::Solid);
    QVERIFY(form().modified());
  }

  void oneShotToolWaitsForAPressAndReleaseOnTheSameItem() {
    textItem(39, "555 1234", 40, 40);
    textItem(1, "John Smith", 40, 100);
    editor()->RepaintCard();
    // After SelectItem(0) the Front button arms a tool that waits for a target instead of acting
    // at once.
    editor()->SelectItem(0);
    editor()->FrontButton->click();
    QCOMPARE(editor()->tool(), TFrame3::Tool::BringToFront);
    // Released elsewhere: nothing happens and the tool stays.
    const QPoint on39 = centre(*doc().FindItem(39));
    press(editor()->Image1, on39);
    // Pressed on item 39 but released at (300, 5), away from it: the tool has to stay armed.
    release(editor()->Image1, {300, 5});
    QCOMPARE(editor()->tool(), TFrame3::Tool::BringToFront);
    press(editor()->Image1, on39);
    // Press and release on the same item: the tool acts and returns to Move.
    release(editor()->Image1, on39);
    QCOMPARE(editor()->tool(), TFrame3::Tool::Move);
    // The last entry in Items() is the frontmost one; the picture slots show the reverse, front()
    // being the backmost.
    QCOMPARE(doc().Items().back()->Number, 39);
  }

  void tagOnAValueWithoutATagCreatesIt() {
    const int tag = TagItemOf(39);
    // Removes the tag item entirely, so the Tag button has to create it rather than just show it.
    doc().RemoveItem(tag);
    TCardItem *value = textItem(39, "555 1234", 150, 60);
    doc().SetItemTagShown(39, false);
    editor()->RepaintCard();
    // Looked up again after RepaintCard so the height below is the drawn one.
    value = doc().FindItem(39);
    const int valueHeight = value->Height;
    editor()->SelectItem(39);
    editor()->TagButton->click();
    const TCardItem *t = doc().FindItem(tag);
    QVERIFY(t);
    QVERIFY(!t->Hidden);
    QVERIFY(doc().FindItem(39)->TagShown);
    QCOMPARE(t->Text, doc().TagText(tag));
    QVERIFY(!t->Text.empty());
    QCOMPARE(t->Font, doc().FindItem(39)->Font);
    // The new tag goes to the left of the value with a gap equal to the value's height; for
    // example a height of 18 and a tag width of 40 give Left = 150 − 18 − 40 = 92.
    QCOMPARE(t->Left, 150 - valueHeight - t->Width);
    QCOMPARE(t->Top, 60);
    QVERIFY(test::saveScreenshot(form(), "editor-tag-created.png"));
    // Again: the tag is hidden and the flag cleared.
    editor()->TagButton->click();
    QVERIFY(doc().FindItem(tag)->Hidden);
    QVERIFY(!doc().FindItem(39)->TagShown);
  }

  // The city line's tag joins its three labels once.
  void tagOnACityLineShowsTheCombinedLabels() {
    // Item 17 holds the label for item 18, as the assert after the click shows; it is removed so
    // the click must create it.
    doc().RemoveItem(17);
    textItem(18, "Boston, MA 02101", 150, 80);
    doc().SetItemTagShown(18, false);
    editor()->RepaintCard();
    editor()->SelectItem(18);
    editor()->TagButton->click();
    QVERIFY(doc().FindItem(17));
    // One text made from the three labels, each once, joined by ", ".
    QCOMPARE(doc().FindItem(17)->Text, std::string("City, State, Zip Code"));
    QVERIFY(!doc().FindItem(17)->Hidden);
  }

  void lockEraseHidesTextAndItsTag() {
    const int tag = TagItemOf(39);
    textItem(39, "555 1234", 150, 60);
    textItem(tag, "Phone", 100, 60);
    doc().SetItemTagShown(39, true);
    editor()->RepaintCard();
    // On the tag: only the tag is hidden.
    editor()->SelectItem(tag);
    editor()->EraseButton->click();
    QVERIFY(doc().FindItem(tag)->Hidden);
    QVERIFY(!doc().FindItem(39)->Hidden);
    QVERIFY(!doc().FindItem(39)->TagShown);
    // On the value: hidden, and its page opened even within the step.
    doc().SetItemHidden(tag, false);
    editor()->SelectItem(39);
    editor()->EraseButton->click();
    QVERIFY(doc().FindItem(39)->Hidden);
    QVERIFY(doc().FindItem(tag)->Hidden);
    // Here the page is requested with forced true, unlike a drag, which asks with false.
    QVERIFY(!opened_.empty() && opened_.back() == std::make_pair(39, true));
    // Erasing text never asks; only pictures ask, see erasingAPictureAsksFirst.
    QVERIFY(boxes_.empty());
  }

  void cardSizeToolHasAFloorOf50() {
    const CardGeometry before = doc().Geometry();
    editor()->SizeButton->click();
    QCOMPARE(editor()->tool(), TFrame3::Tool::Size);
    // Pressed on the card's bottom-right pixel, in card coordinates, because the canvas still
    // covers only the card.
    press(editor()->Image1, {before.Width - 1, before.Height - 1});
    // The canvas now fills the card area; coordinates are its own.
    QVERIFY(editor()->Image1->width() > before.Width);
    moveTo(editor()->Image1, {5, 5});
    release(editor()->Image1, {5, 5});
    // The corner stopped at (50, 50) of the card area's canvas.
    QCOMPARE(doc().CardWidth(), 50 - (before.Left - 2));
    QCOMPARE(doc().CardHeight(), 50 - (before.Top - 2));
    // Resizing moves only the bottom-right corner; the left edge stays.
    QCOMPARE(doc().CardLeft(), before.Left);
    QCOMPARE(editor()->Image1->size(), QSize(doc().CardWidth(), doc().CardHeight()));
    QCOMPARE(editor()->tool(), TFrame3::Tool::Move);
    QVERIFY(form().modified());
    // A normal resize.
    editor()->SizeButton->click();
    // The canvas is back to the card's size, so (5, 5) is again inside the card and the press
    // starts a new resize.
    press(editor()->Image1, {5, 5});
    moveTo(editor()->Image1, {400, 250});
    release(editor()->Image1, {400, 250});
    // The same rule without the floor: with Left 20, x = 400 gives a width of 400 − 18 = 382.
    QCOMPARE(doc().CardWidth(), 400 - (before.Left - 2));
    QCOMPARE(doc().CardHeight(), 250 - (before.Top - 2));
    QCOMPARE(form().StatusPanel0->text(), QStringLiteral("%1 x %2").arg(doc().CardWidth()).arg(doc().CardHeight()));
  }

  // A "Variable size" template keeps the card the editor shows; a card size
  // set on an earlier design is not that card after New, Open or a change
  // of units.
  void variableSizeTemplateTakesTheShownCard_data() {
    // Object names of the main window's actions that New, Open and the change of units are
    // triggered through.
    QTest::addColumn<QString>("way");
    QTest::newRow("new") << QStringLiteral("Blank1");
    QTest::newRow("open") << QStringLiteral("Open1");
    QTest::newRow("units") << QStringLiteral("in1");
  }
  void variableSizeTemplateTakesTheShownCard() {
    QFETCH(QString, way);
    // Declared outside the block below, so it outlives both documents that are built with it.
    FixedTextMetrics metrics;
    const std::string tplPath = temp_.filePath(QStringLiteral("variable.kt")).toStdString();
    const std::string cardPath = temp_.filePath(QStringLiteral("plain.kc")).toStdString();
    {
      TUserInfo tpl(form().lang(), metrics);
      // A template holding item 902 and a card size of 500 × 300, which the test requires not to
      // replace the shown card.
      tpl.SetItemText(902, "1601");
      tpl.SetGeometry({0, 0, 500, 300});
      QVERIFY(WriteDesignFile(tpl, tplPath, true));
      TUserInfo card(form().lang(), metrics);
      // A plain design, written with false where the template was written with true; it is the
      // file Open reads.
      QVERIFY(WriteDesignFile(card, cardPath, false));
    }
    const CardGeometry plain = doc().Geometry();
    editor()->SizeButton->click();
    // Resizes the shown card so that a size left over from this design would be seen after the
    // action.
    press(editor()->Image1, {plain.Width - 1, plain.Height - 1});
    moveTo(editor()->Image1, {400, 250});
    release(editor()->Image1, {400, 250});
    QVERIFY(doc().CardWidth() != plain.Width);
    // The action asks whether to save the resized design; No drops it without writing a file.
    answer_ = QMessageBox::No; // the resized card is not saved
    FileDialogs::setAnswerer([cardPath](const FileDialogs::Request &) { return QString::fromStdString(cardPath); });
    form().findChild<QAction *>(way)->trigger();
    FileDialogs::clearAnswerer();
    // Compared as a QRect so a failure prints all four values at once.
    const auto rect = [](const CardGeometry &g) { return QRect(g.Left, g.Top, g.Width, g.Height); };
    QCOMPARE(rect(doc().Geometry()), rect(plain));
    // Reading the template into the document must still leave the card as the plain design had it.
    QVERIFY(ReadDesignFile(doc(), tplPath, true));
    QCOMPARE(rect(doc().Geometry()), rect(plain));
  }

  void cardPositionToolMovesTheCard() {
    const CardGeometry before = doc().Geometry();
    editor()->PositionButton->click();
    // Pressed at (10, 10) of the card while the canvas still covers only the card.
    press(editor()->Image1, {10, 10});
    // From now on the canvas fills the card area (2 pixels in), where the
    // pressed point lies at the card's place plus (10, 10).
    const QPoint pressed(before.Left - 2 + 10, before.Top - 2 + 10);
    // A move in between; the drop point alone decides the result.
    moveTo(editor()->Image1, pressed + QPoint(20, 10));
    // Released (40, 30) from where the press lay, so the card's left and top grow by exactly that
    // much.
    release(editor()->Image1, pressed + QPoint(40, 30));
    QCOMPARE(doc().CardLeft(), before.Left + 40);
    QCOMPARE(doc().CardTop(), before.Top + 30);
    QCOMPARE(doc().CardWidth(), before.Width);
    // The canvas follows the card's new place, which later presses in card coordinates depend on.
    QCOMPARE(editor()->Image1->pos(), QPoint(doc().CardLeft(), doc().CardTop()));
  }

  // A logo on a white box, made transparent, keeps that through Save As and
  // Open: the file's bytes come back the same, the card (and so the image
  // that is deployed) shows the background where the box was, and the tool
  // still switches it.
  void transparentPictureSurvivesSaveAndOpen() {
    // A 40 × 30 white picture with a blue box at x 10 to 29, y 8 to 21, leaving a white margin all
    // round.
    QImage logo(40, 30, QImage::Format_RGB32);
    logo.fill(Qt::white);
    for (int y = 8; y < 22; ++y)
      for (int x = 10; x < 30; ++x)
        logo.setPixelColor(x, y, QColor(30, 90, 200));
    const QString logoPath = temp_.filePath(QStringLiteral("boxed-logo.bmp"));
    QVERIFY(logo.save(logoPath, "BMP"));
    // Colours are stored with red in the low byte: 0x00FFFF is red 255, green 255, blue 0, the
    // yellow checked below.
    doc().SetBackgroundColor(0x00FFFF); // yellow, so that a white box shows
    editor()->RepaintCard();
    FileDialogs::setAnswerer([logoPath](const FileDialogs::Request &) { return logoPath; });
    const int n = doc().NextPictureNumber();
    editor()->PictureButton->click();
    // Placed directly without the answerer being cleared; it is replaced before Save As and
    // cleared after Open.
    editor()->PlacePicture(false, false, 0, 100);
    doc().SetItemPos(n, 60, 60);
    editor()->RepaintCard();
    editor()->SelectItem(n);
    // On a selected picture, Solid toggles the picture's transparency instead of a brush.
    editor()->SolidButton->click();
    QVERIFY(doc().FindItem(n)->Picture->transparent());
    // Renders the whole card and reads (62, 62), 2 pixels into the picture's white margin: yellow
    // when transparent, white when not.
    const auto boxPixel = [&] {
      QImage card;
      gfx::RenderCard(doc(), card);
      return card.pixelColor(60 + 2, 60 + 2);
    };
    QCOMPARE(boxPixel(), QColor(255, 255, 0));
    QVERIFY(test::saveScreenshot(form(), "editor-transparent-logo.png"));
    // Taken while the picture is selected; the comparison after Open selects it again first.
    const std::vector<std::uint8_t> saved = BuildDesignBytes(doc(), false);

    // One answer serves both Save As and Open, so the file saved is the file reopened.
    const QString file = temp_.filePath(QStringLiteral("logo-card.kc"));
    FileDialogs::setAnswerer([file](const FileDialogs::Request &) { return file; });
    form().findChild<QAction *>("SaveAs1")->trigger();
    // New drops the picture; the save just before leaves nothing to ask about, and the boxes_
    // check confirms no box appeared.
    form().findChild<QAction *>("Blank1")->trigger();
    QVERIFY(!doc().FindItem(n));
    form().findChild<QAction *>("Open1")->trigger();
    FileDialogs::clearAnswerer();
    QVERIFY(boxes_.empty());
    QCOMPARE(form().currentFile(), file.toStdString());
    QVERIFY(doc().FindItem(n) && doc().FindItem(n)->Picture);
    QVERIFY(doc().FindItem(n)->Picture->transparent());
    // Selected again, as it was when saved, the design gives the same bytes.
    editor()->SelectItem(n);
    QVERIFY(BuildDesignBytes(doc(), false) == saved);
    QCOMPARE(boxPixel(), QColor(255, 255, 0));
    QVERIFY(test::saveScreenshot(form(), "editor-transparent-logo-reopened.png"));
    // Each click toggles: opaque shows the white box, the next click makes it transparent again.
    editor()->SolidButton->click();
    QVERIFY(!doc().FindItem(n)->Picture->transparent());
    QCOMPARE(boxPixel(), QColor(255, 255, 255));
    editor()->SolidButton->click();
    QCOMPARE(boxPixel(), QColor(255, 255, 0));
  }

  void erasingAPictureAsksFirst() {
    textItem(1, "John Smith", 120, 20, 14);
    // The text item at (120, 20) leaves room for a 100 × 50 picture placed at Left 1.
    const int n = insertPicture(100, 50);
    QVERIFY(doc().FindItem(n));
    // Every picture comes with a second item numbered 10000 higher, removed together with it.
    QVERIFY(doc().FindItem(n + 10000));
    QCOMPARE(doc().FindItem(n)->Left, 1);
    // At 100 % the item is one pixel wider than the 100 pixel image.
    QCOMPARE(doc().FindItem(n)->Width, 101);
    QCOMPARE(doc().Items().front()->Number, n); // sent to the back
    QVERIFY(editor()->pictureState());
    QCOMPARE(editor()->Edit1->text(), QStringLiteral("100%"));
    // No keeps the picture, and it stays selected so a second erase can be tried at once.
    answer_ = QMessageBox::No;
    editor()->EraseButton->click();
    QCOMPARE(boxes_.size(), size_t(1));
    QCOMPARE(boxes_[0].text, QStringLiteral("Really erase the selected picture?"));
    QVERIFY(doc().FindItem(n));
    QVERIFY(doc().FindItem(n)->Selected);
    answer_ = QMessageBox::Yes;
    editor()->EraseButton->click();
    QVERIFY(!doc().FindItem(n));
    QVERIFY(!doc().FindItem(n + 10000));
    QVERIFY(!editor()->pictureState());
  }

  void pictureStateScalesTheSelectedPicture() {
    textItem(1, "John Smith", 120, 20, 14);
    const int n = insertPicture(60, 40);
    // Up doubles the scale: a 60 pixel picture at 200 % is 121 wide, again one more than 120.
    editor()->UpArrow->click();
    QCOMPARE(editor()->Edit1->text(), QStringLiteral("200%"));
    QCOMPARE(doc().FindItem(n)->Width, 121);
    // The asserts here and after ComboBox5 show the second item's Left following the scale and its
    // Top the ComboBox5 index.
    QCOMPARE(doc().FindItem(n + 10000)->Left, 200);
    editor()->DownArrow->click();
    // Down halves twice, 200 % → 100 % → 50 %, giving a width of 30 + 1 = 31.
    editor()->DownArrow->click();
    QCOMPARE(editor()->Edit1->text(), QStringLiteral("50%"));
    QCOMPARE(doc().FindItem(n)->Width, 31);
    // A typed scale; an invalid one restores the box.
    editor()->Edit1->setText(QStringLiteral("150%"));
    QVERIFY(editor()->AcceptTypedScale(editor()->Edit1->text()));
    // 150 % of 60 is 90, plus one gives 91.
    QCOMPARE(doc().FindItem(n)->Width, 91);
    // A scale of 0 is refused, and the box is set back to the last accepted value.
    QVERIFY(!editor()->AcceptTypedScale(QStringLiteral("0")));
    QCOMPARE(editor()->Edit1->text(), QStringLiteral("150%"));
    editor()->ComboBox5->setCurrentIndex(5);
    // setCurrentIndex does not emit activated, so the signal the editor listens to is sent by
    // hand; the same is done for every list below.
    emit editor()->ComboBox5->activated(5);
    QCOMPARE(doc().FindItem(n + 10000)->Top, 5);
    QVERIFY(test::saveScreenshot(form(), "editor-picture-state.png"));
    // Selecting the picture again reads its scale and method.
    editor()->SelectItem(0);
    // (5, 5) lies on the picture placed at Left 1, so the click selects it and reloads the scale
    // and method.
    press(editor()->Image1, {5, 5});
    release(editor()->Image1, {5, 5});
    QCOMPARE(editor()->Edit1->text(), QStringLiteral("150%"));
    QCOMPARE(editor()->ComboBox5->currentIndex(), 5);
  }

  void unreadablePictureWarns() {
    const QString path = temp_.filePath(QStringLiteral("logo.png"));
    // A PNG file that the picture tool refuses, giving the warning checked below.
    QImage(10, 10, QImage::Format_RGB32).save(path, "PNG");
    FileDialogs::setAnswerer([path](const FileDialogs::Request &r) {
      Q_UNUSED(r);
      return path;
    });
    // The warning must leave the item count unchanged.
    const size_t before = doc().Items().size();
    editor()->PictureButton->click();
    FileDialogs::clearAnswerer();
    QCOMPARE(boxes_.size(), size_t(1));
    QCOMPARE(boxes_[0].text, QStringLiteral("Unable to open the file. Either a wrong type or a damaged file."));
    QCOMPARE(doc().Items().size(), before);
    // The tool returns to Move even when inserting fails.
    QCOMPARE(editor()->tool(), TFrame3::Tool::Move);
  }

  void textListsShowAndChangeTheSelectedFont() {
    TCardItem *item = textItem(1, "John Smith", 40, 40, 14);
    // Bold with colour 0x0000FF, red in the low byte, so the lists must show "Red" and style index
    // 1.
    doc().FindItem(1)->Font->Bold = true;
    doc().FindItem(1)->Font->Color = 0x0000FF;
    editor()->RepaintCard();
    press(editor()->Image1, centre(*item));
    release(editor()->Image1, centre(*item));
    TFrame3 *e = editor();
    QVERIFY(e->ComboBox1->isEnabled());
    QCOMPARE(e->ComboBox2->currentText(), QStringLiteral("14"));
    QCOMPARE(e->ComboBox3->currentText(), QStringLiteral("Red"));
    QCOMPARE(e->ComboBox4->currentIndex(), 1);
    e->ComboBox2->setCurrentIndex(e->ComboBox2->findText(QStringLiteral("20")));
    emit e->ComboBox2->activated(e->ComboBox2->currentIndex());
    QCOMPARE(doc().FindItem(1)->Font->Size, 20);
    // Index 2 gives italic without bold; index 3 is "Bold Italic".
    e->ComboBox4->setCurrentIndex(2);
    emit e->ComboBox4->activated(2);
    QVERIFY(!doc().FindItem(1)->Font->Bold);
    QVERIFY(doc().FindItem(1)->Font->Italic);
    // "Customize...": the dialog's colour becomes the item's and a custom
    // entry; Cancel returns to the previous entry.
    ColorDialogs::setAnswerer([](const ColorDialogs::Request &r) {
      ColorDialogs::Answer a;
      a.accepted = true;
      a.colour = QColor(0x12, 0x34, 0x56);
      a.customColours = r.customColours;
      a.customColours.push_back("colorA=563412");
      return a;
    });
    // Index 16 opens the colour dialog; an accepted colour becomes the item's and the list moves
    // to index 17, "Custom".
    e->ComboBox3->setCurrentIndex(16);
    emit e->ComboBox3->activated(16);
    // QColor(0x12, 0x34, 0x56) is stored with red in the low byte as 0x563412.
    QCOMPARE(doc().FindItem(1)->Font->Color, 0x563412u);
    QCOMPARE(e->ComboBox3->currentIndex(), 17);
    QCOMPARE(e->ComboBox3->currentText(), QStringLiteral("Custom"));
    QVERIFY(std::find(doc().customColors.begin(), doc().customColors.end(), "colorA=563412") != doc().customColors.end());
    // A default Answer is a cancel: the list goes back to index 17 and the colour is kept.
    ColorDialogs::setAnswerer([](const ColorDialogs::Request &) { return ColorDialogs::Answer{}; });
    e->ComboBox3->setCurrentIndex(16);
    emit e->ComboBox3->activated(16);
    QCOMPARE(e->ComboBox3->currentIndex(), 17);
    QCOMPARE(doc().FindItem(1)->Font->Color, 0x563412u);
    // The font dialog.
    FontDialogs::setAnswerer([](const CardFont &initial) {
      // Starts from the item's current font and changes only name and size.
      FontDialogs::Answer a{true, initial};
      a.font.Name = "Liberation Serif";
      a.font.SetSize(11);
      return a;
    });
    e->FontButton->click();
    QCOMPARE(doc().FindItem(1)->Font->Name, std::string("Liberation Serif"));
    QCOMPARE(e->ComboBox2->currentText(), QStringLiteral("11"));
    // As the current style.
    form().menuItem("asselected1")->trigger();
    // Item 903 holds the current style; it takes the selected item's font and a Clear brush.
    const TCardItem *style = doc().FindItem(903);
    QVERIFY(style && style->Font && style->Brush);
    QCOMPARE(style->Font->Size, 11);
    QCOMPARE(style->Brush->Style, BrushStyle::Clear);
  }

  void fontBoxListsEachFamilyOnceAndShowsTheFamilyInUse() {
    TFrame3 *e = editor();
    QSet<QString> listed;
    for (int i = 0; i < e->ComboBox1->count(); ++i) {
      const QString family = e->ComboBox1->itemText(i);
      // Family names carry no foundry in brackets, and case-folded duplicates are listed once.
      QVERIFY2(!family.contains(QLatin1String(" [")), qPrintable(family)); // no foundry
      QVERIFY2(!listed.contains(family.toCaseFolded()), qPrintable(family));
      listed.insert(family.toCaseFolded());
    }
    QVERIFY(listed.contains(QStringLiteral("nimbus sans"))); // made by several foundries here
    // Each row: the face an item is written in, and the family the box shows.
    const struct {
      const char *face;
      const char *shown;
    } rows[] = {
        {"Liberation Serif", "Liberation Serif"}, // installed
        {"liberation mono", "Liberation Mono"},   // installed, in another case
        {"Arial", "Liberation Sans"},             // substituted: metric-compatible
        {"Courier New", "Liberation Mono"},
    };
    int number = 1;
    for (const auto &row : rows) {
      doc().SetItemText(number, "Sample text");
      doc().SetItemFont(number, MakeCardFont(row.face, 12, 0x000000), true);
      doc().SetItemHidden(number, false);
      // Items 36 pixels apart so that each press lands only on the item just placed.
      doc().SetItemPos(number, 40, 10 + 36 * (number - 1));
      editor()->RepaintCard();
      const TCardItem *item = doc().FindItem(number);
      press(e->Image1, centre(*item));
      release(e->Image1, centre(*item));
      QCOMPARE(e->ComboBox1->currentText(), QString::fromLatin1(row.shown));
      ++number;
    }
    // As the current style keeps the item's own face, not the one shown.
    form().menuItem("asselected1")->trigger();
    // The last row's item is still selected, so its own face, Courier New, is stored and not the
    // family shown.
    QCOMPARE(doc().FindItem(903)->Font->Name, std::string("Courier New"));
    QVERIFY(test::saveScreenshot(form(), "editor-font-box.png"));
  }

  void backgroundColourRepaintsTheCard() {
    ColorDialogs::setAnswerer([](const ColorDialogs::Request &) {
      return ColorDialogs::Answer{true, QColor(200, 230, 255), {}};
    });
    editor()->ColorButton->click();
    // (200, 230, 255) stored with red in the low byte: 0xFFE6C8.
    QCOMPARE(doc().BackgroundColor(), 0xFFE6C8u);
    QCOMPARE(editor()->canvasImage().pixelColor(5, 5), QColor(200, 230, 255));
    QCOMPARE(editor()->tool(), TFrame3::Tool::Move);
  }

  // A confirmed print dialog leaves the editor with nothing selected,
  // empty text lists and the card drawn without the selection frame; a
  // cancelled one changes nothing.
  void printClearsTheSelection() {
    TCardItem *item = textItem(39, "555 1234", 60, 60);
    editor()->RepaintCard();
    press(editor()->Image1, centre(*item));
    release(editor()->Image1, centre(*item));
    QVERIFY(doc().FindItem(39)->Selected);
    QVERIFY(editor()->ComboBox1->isEnabled());
    // Taken while the selection frame is drawn, to show later that printing removed it.
    const QImage withFrame = editor()->canvasImage();

    bool confirm = false;
    const QString pdf = temp_.filePath(QStringLiteral("sheet.pdf"));
    // Sends the output to a PDF file in the temporary folder. `confirm` is read by reference at
    // each call, so the same answerer first cancels and then confirms.
    PrintDialogs::setAnswerer([&](QPrinter &printer) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(pdf);
      return confirm;
    });
    // Cancelled: PrintSheet returns false, and the selection and lists stay as they were.
    QVERIFY(!PrintSheet(form()));
    QVERIFY(doc().FindItem(39)->Selected);
    QVERIFY(editor()->ComboBox1->isEnabled());

    confirm = true;
    QVERIFY(PrintSheet(form()));
    QVERIFY(!doc().FindItem(39)->Selected);
    // ComboBox3 has its own type, so it is cast to let the braced list have one element type.
    for (QComboBox *list : {editor()->ComboBox1, editor()->ComboBox2, static_cast<QComboBox *>(editor()->ComboBox3),
                            editor()->ComboBox4}) {
      QVERIFY(!list->isEnabled());
      QCOMPARE(list->currentIndex(), -1);
    }
    const QImage printed = editor()->canvasImage();
    QVERIFY(printed != withFrame);
    editor()->RepaintCard();
    // The image left after printing equals a fresh full repaint, so printing leaves no stale
    // pixels.
    QCOMPARE(printed, editor()->canvasImage());
  }

  void incrementalRedrawMatchesTheFullRepaint() {
    for (int i = 0; i < 8; ++i)
      textItem(100 + i, "Overlapping line", 10 + i * 12, 10 + i * 9, 12);
    editor()->RepaintCard();
    // Shrinks one item and grows another, then redraws only those two, so pixels each leaves or
    // covers on its neighbours get checked.
    doc().SetItemText(103, "Over");
    editor()->RedrawItem(103, false);
    doc().SetItemText(105, "Overlapping line grown longer");
    editor()->RedrawItem(105, false);
    QImage full;
    gfx::RenderCard(doc(), full, true);
    // Both are converted to RGB32 so that only the pixels, not the image formats, are compared.
    QCOMPARE(editor()->canvasImage().convertToFormat(QImage::Format_RGB32),
             full.convertToFormat(QImage::Format_RGB32));
  }

  void filledCardScreenshot() {
    textItem(1, "John Smith", 20, 16, 16);
    textItem(173, "Engineer", 20, 42, 11);
    textItem(7, "Acme Corporation", 20, 80, 12);
    const int tag = TagItemOf(39);
    textItem(39, "555 1234", 80, 130, 10);
    textItem(tag, "Phone", 30, 130, 10);
    doc().SetItemTagShown(39, true);
    insertPicture(70, 40);
    // The picture is first in Items() because inserting sends it to the back, so front() finds it.
    doc().SetItemPos(doc().Items().front()->Number, 250, 10);
    editor()->RepaintCard();
    const QPoint on = centre(*doc().FindItem(7));
    // Selects the company line so the screenshot shows the selection and the text lists filled.
    press(editor()->Image1, on);
    release(editor()->Image1, on);
    QVERIFY(test::saveScreenshot(form(), "editor-filled-card.png"));
  }

  // Prints the time of the card update after one typed character on a card
  // of 40 items (the entry pages call RedrawItem after each key).
  void typingTrace() {
    for (int i = 0; i < 40; ++i)
      textItem(100 + i, "Line of text", 4 + (i % 4) * 80, 4 + (i / 4) * 18, 10);
    editor()->RepaintCard();
    constexpr int kRounds = 200;
    std::string text = "Line of text";
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kRounds; ++i) {
      text.push_back(static_cast<char>('a' + i % 26));
      // The text grows by one letter a to z per round and drops back to 12 characters once it
      // passes 20, so lengths run 13 to 20 and over again.
      if (text.size() > 20)
        text.resize(12);
      doc().SetItemText(117, text);
      editor()->RedrawItem(117, true);
    }
    // Nanoseconds over 200 rounds, divided by 10^6 to give milliseconds per key.
    const double perKey = static_cast<double>(timer.nsecsElapsed()) / kRounds / 1e6;
    timer.restart();
    for (int i = 0; i < 20; ++i)
      editor()->RepaintCard();
    // The full repaint averaged over 20 runs for comparison; both values are only printed.
    const double full = static_cast<double>(timer.nsecsElapsed()) / 20 / 1e6;
    qInfo("card of 40 items: %.3f ms per typed character (incremental), %.3f ms per full repaint", perKey, full);
  }
};

// Creates the application and runs each private slot in order, with init before and cleanup after
// every one; the moc include is needed because Q_OBJECT is used in this .cpp file.
QTEST_MAIN(GraphicsEditorTest)
#include "GraphicsEditorTest.moc"
