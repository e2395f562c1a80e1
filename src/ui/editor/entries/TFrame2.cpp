/*
 * Hosts the four top tabs over a content area and rebuilds that area whenever the top page
 * changes. Initialize selects the tab for the navigation's top page, and buildPage creates that
 * page's child frames. Release frees those frames, so Rebuild and a tab change are both a Release
 * followed by a build. The top page is read from and written to the document's navigation, never
 * kept here. A single-shot timer gives the notepad page's grid focus shortly after it is built.
 */
#include "ui/editor/entries/TFrame2.h"

#include "core/document/TUserInfo.h"
#include "ui/common/QtText.h"
#include "ui/editor/entries/CardEditorLink.h"
#include "ui/editor/entries/ReleaseFrame.h"
#include "ui/editor/entries/TFrame5.h"
#include "ui/editor/entries/TFrame7.h"
#include "ui/editor/entries/TabBar.h"
#include "ui/editor/entries/TabButton.h"
#include "ui/editor/notes/TFrame8.h"
#include "ui/shell/TControls1.h"
#include "ui/shell/TForm1.h"

#include <QVBoxLayout>

namespace kelvo::ui {

namespace {
constexpr int kCaptions[] = {42, 43, 44, 47}; // "My Name", "Vivazova", "Personal", "Miscellaneous"
// Help text numbers for the tabs, indexed by page - 1 in showTabHelp.
constexpr int kTabHelp[] = {203, 204, 205, 206};
constexpr int kPaneMargin = 10;
// Delay in milliseconds before the notepad grid takes focus.
constexpr int kNotepadFocusMs = 250;
} // namespace

QStringList TFrame2::Captions(const TForm1 &main) {
  QStringList captions;
  for (int n : kCaptions)
    captions << toQString(main.lang().GetText(n));
  return captions;
}

TFrame2::TFrame2(TForm1 &main, QWidget *parent) : QFrame(parent), main_(main) {
  setObjectName(QStringLiteral("Frame2"));
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, main_.SchemeColor(3));
  setPalette(p);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  Panel1 = new TabBar(main_, Captions(main_), this);
  layout->addWidget(Panel1);
  area_ = new QWidget(this);
  auto *areaLayout = new QVBoxLayout(area_);
  areaLayout->setContentsMargins(0, 0, 0, 0);
  areaLayout->setSpacing(0);
  layout->addWidget(area_, 1);
  Timer2 = new QTimer(this);
  Timer2->setObjectName(QStringLiteral("Timer2"));
  Timer2->setSingleShot(true);
  Timer2->setInterval(kNotepadFocusMs);
  connect(Timer2, &QTimer::timeout, this, &TFrame2::Timer2Timer);
  connect(Panel1, &TabBar::tabClicked, this, &TFrame2::PanelClick);
  connect(Panel1, &TabBar::tabHovered, this, &TFrame2::showTabHelp);
}

QSize TFrame2::sizeHint() const {
  const int sections = TFrame5::PaneWidth(main_, font());
  // The wider of the section pane and the top tab row wins; 400 is only the height hint.
  const int tabs = TabBar::rightEdge(Captions(main_), font(), 3) + kPaneMargin;
  return {std::max(sections, tabs), 400};
}

void TFrame2::Initialize() {
  Panel1->select(main_.doc().Navigation().TopPage());
  buildPage();
}

void TFrame2::buildPage() {
  auto *layout = static_cast<QVBoxLayout *>(area_->layout());
  // My Name gets a lines frame with all the stretch, Vivazova a lines frame above the section
  // tabs, Personal the section tabs alone, and any other page the card notepad.
  switch (main_.doc().Navigation().TopPage()) {
  case kPageMyName:
    frame7_ = new TFrame7(main_, area_);
    layout->addWidget(frame7_, 1);
    frame7_->Initialize(PageKind::Name);
    break;
  case kPageVivazova:
    frame7_ = new TFrame7(main_, area_);
    // Stretch 0 keeps the company lines at their own height, so the section frame below takes the
    // rest.
    layout->addWidget(frame7_, 0);
    frame7_->Initialize(PageKind::Company);
    frame5_ = new TFrame5(main_, area_);
    layout->addWidget(frame5_, 1);
    frame5_->Initialize();
    break;
  case kPagePersonal:
    frame5_ = new TFrame5(main_, area_);
    layout->addWidget(frame5_, 1);
    frame5_->Initialize();
    break;
  default:
    frame8_ = new TFrame8(main_, area_);
    layout->addWidget(frame8_, 1);
    frame8_->Initialize(TFrame8::CardNotepad);
    // Timer2Timer then focuses the notepad grid if the notepad still exists.
    Timer2->start();
    break;
  }
  // Lay the new frames out at once, so that they have their size before
  // anything else looks at them.
  for (QWidget *w : {static_cast<QWidget *>(frame7_), static_cast<QWidget *>(frame5_), static_cast<QWidget *>(frame8_)})
    if (w)
      w->show();
  layout->activate();
}

void TFrame2::Release() {
  // Stops any pending notepad focus before the frames go.
  Timer2->stop();
  ReleaseFrame(frame8_);
  ReleaseFrame(frame5_);
  ReleaseFrame(frame7_);
}

void TFrame2::Rebuild() {
  Release();
  Initialize();
}

void TFrame2::PanelClick(int page) {
  // Clicking the current tab does nothing, so its frames are not rebuilt.
  if (page == Panel1->current())
    return;
  Panel1->select(page);
  // Repaints the tab at once, so the new selection shows before the rebuild below runs.
  Panel1->button(page)->repaint();
  Release();
  // The page must be stored before buildPage, which reads it back from navigation. The step is
  // recomputed only after the new frames exist, and then the navigation bar is refreshed.
  main_.doc().Navigation().SetTopPage(page);
  buildPage();
  main_.doc().Navigation().RecomputeStep();
  if (main_.navigationBar())
    main_.navigationBar()->RefreshBar();
}

void TFrame2::Timer2Timer() {
  Timer2->stop();
  if (frame8_)
    frame8_->focusGrid();
}

void TFrame2::showTabHelp(int page) {
  // Hovering a tab shows its help only when a card editor is linked.
  if (CardEditorLink *ed = EditorOf(main_))
    ed->ShowHelp(kTabHelp[page - 1]);
}

} // namespace kelvo::ui
