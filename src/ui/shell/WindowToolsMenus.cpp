// The Window and Tools menus of the main window: text size, stay on top,
// hints, snap, background, units, default font and the status display.

#include "core/document/CardFont.h"
#include "core/editor/PicturePlacement.h"
#include "ui/common/InputBoxes.h"
#include "ui/common/MessageBoxes.h"
#include "ui/common/QtText.h"
#include "ui/service/TFormX.h"
#include "ui/shell/TControls1.h"
#include "ui/shell/TForm1.h"
#include "ui/shell/TPage1.h"
#include "ui/shell/TPage2.h"

#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>

namespace kelvo::ui {

namespace {
constexpr int kSnapMin = 1;
constexpr int kSnapMax = 100;

void callHook(const std::function<void(TForm1 &)> &hook, TForm1 &form) {
  if (hook)
    hook(form);
}
} // namespace

void TForm1::wireWindowToolsMenus() {
  auto on = [this](const char *name, auto handler) {
    connect(menuItem(name), &QAction::triggered, this, handler);
  };
  on("Small1", [this] { RebuildWindow(8); });
  on("Medium1", [this] { RebuildWindow(10); });
  on("Large1", [this] { RebuildWindow(12); });
  on("stayontop1", [this] { SetStayOnTop(menuItem("stayontop1")->isChecked()); });
  on("showhints1", [this] { ToggleShowHints(); });
  on("Snap1", [this] { SnapClick(); });
  on("clrb1", [this] { ClearBackground(); });
  on("Background1", [this] { ClearBackground(); });
  on("rszb1", [this] { ResizeBackground(); });
  on("in1", [this] { UnitsClick(1); });
  on("mm1", [this] { UnitsClick(2); });
  on("asselected1", [this] { callHook(stepHooks().saveDefaultStyle, *this); });
  on("coords1", [this] { ShowSelectClick(menuItem("coords1")->isChecked()); });
  on("colors1", [this] { ShowSelectClick(!menuItem("colors1")->isChecked()); });
}

void TForm1::RebuildWindow(int size) {
  if (size != fontSize) {
    fontSize = size;
    QFont f = font();
    f.setPointSize(size);
    setFont(f);
    // The document's default font takes the window's font, keeping its
    // colour and style.
    doc_->defaultFont.SetSize(size);
    update();
  }
  menuItem("Small1")->setChecked(size == 8);
  menuItem("Medium1")->setChecked(size == 10);
  menuItem("Large1")->setChecked(size == 12);
  if (designPage_)
    ShowDesignPage(documentKind);
  if (controls_)
    buildNavigationBar();
  if (deploymentPage_) {
    deploymentPage_->TearDown();
    delete deploymentPage_;
    deploymentPage_ = nullptr;
    currentPage = 1;
    if (controls_)
      controls_->Deploy();
  }
  QPalette p = Splitter1->palette();
  p.setColor(QPalette::Window, SchemeColor(1));
  Splitter1->setPalette(p);
  store_->SaveFontSize(size);
  // A larger font widens the entry pages and heightens the navigation bar;
  // the editor keeps its tool bars, the card and the hint pane.
  fitToContent();
}

void TForm1::fitToContent() {
  if (QLayout *l = layout())
    l->activate();
  const QRect area = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
  const QSize frame = frameGeometry().size() - size();
  const QSize wanted = size().expandedTo(sizeHint().boundedTo(area.size() - frame));
  if (wanted == size())
    return;
  // Where the window grew past the screen's edge it moves back onto it.
  const QRect grown(frameGeometry().topLeft(), wanted + frame);
  QPoint at = pos();
  if (wanted.width() > width() && grown.right() > area.right())
    at.setX(std::max(area.left(), area.right() + 1 - grown.width()));
  if (wanted.height() > height() && grown.bottom() > area.bottom())
    at.setY(std::max(area.top(), area.bottom() + 1 - grown.height()));
  resize(wanted);
  move(at);
}

void TForm1::SetStayOnTop(bool on) {
  const bool visible = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, on);
  // Changing the flag hides the window; show it again without activating.
  if (visible) {
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    show();
    setAttribute(Qt::WA_ShowWithoutActivating, false);
  }
}

void TForm1::ToggleShowHints() {
  showHints = menuItem("showhints1")->isChecked();
  WriteSettings();
  callHook(stepHooks().refreshHints, *this);
}

void TForm1::SnapClick() {
  const auto answer = InputBoxes::ask(this, toQString(lang_.GetText(181)), toQString(lang_.GetText(202)),
                                      QString::number(doc_->snapStep));
  if (!answer)
    return;
  bool ok = false;
  const int value = answer->trimmed().toInt(&ok);
  if (ok && value >= kSnapMin && value <= kSnapMax)
    doc_->snapStep = value;
}

void TForm1::ClearBackground() {
  const auto answer = MessageBoxes::show(this, MessageBoxes::Kind::Information, windowTitle(),
                                         toQString(lang_.GetText(1505)), QMessageBox::Ok | QMessageBox::Cancel);
  if (answer != QMessageBox::Ok)
    return;
  editor::ClearBackground(*doc_);
  callHook(stepHooks().repaintCard, *this);
  // An edit of the design: closing now asks to save it. Without a
  // background picture the background commands are disabled.
  SetDocumentState(true, true);
}

void TForm1::ResizeBackground() {
  const TCardItem *item = doc_->FindItem(kUnscaledBackgroundItem);
  if (!item)
    item = doc_->FindItem(kBackgroundPictureItem);
  if (!item || !item->Picture || item->Picture->empty())
    return;
  // The background resize page works on the work picture, a 24-bit copy of
  // the background as loaded, and on slot 0 of the reopen list, the
  // picture's file name.
  workPicture.loaded = item->Picture->toDirect24();
  workPicture.scaled = workPicture.loaded;
  workPicture.path = item->Text;
  reopenList[0] = item->Text;
  if (formX_)
    formX_->ShowMode(77);
}

void TForm1::SetUnits(int units) {
  doc_->units = units;
  doc_->SetGeometry(doc_->DefaultGeometry());
  // The card is no longer the size the editor was last told about.
  doc_->SetShownCard(std::nullopt);
  callHook(stepHooks().repaintCard, *this);
  store_->SaveUnits(units);
  settings_.units = units;
  menuItem("in1")->setChecked(units != 2);
  menuItem("mm1")->setChecked(units == 2);
}

void TForm1::UnitsClick(int units) {
  const CardGeometry before = doc_->Geometry();
  SetUnits(units);
  // The card took the default size of the units: an edit of the design.
  if (doc_->Geometry() != before)
    SetDocumentState(true, true);
}

void TForm1::ShowSelectClick(bool coordinates) {
  // The two items exclude each other: toggling one gives the other the
  // opposite state. The status bar starts empty.
  menuItem("coords1")->setChecked(coordinates);
  menuItem("colors1")->setChecked(!coordinates);
  StatusPanel0->clear();
}

} // namespace kelvo::ui
