/*
 * Shows the four section tabs and, below them, one frame for the current section. The navigation's
 * current section picks both the tab and the frame: the two address sections get an address frame,
 * and the others a line-list frame. Changing tab releases the frame, stores the new section,
 * builds its frame, then recomputes the step and refreshes the navigation bar. PaneWidth measures
 * the tab row so the enclosing pane can size itself.
 */
#include "ui/editor/entries/TFrame5.h"

#include "core/document/TUserInfo.h"
#include "ui/common/QtText.h"
#include "ui/editor/entries/ReleaseFrame.h"
#include "ui/editor/entries/TFrame6.h"
#include "ui/editor/entries/TFrame7.h"
#include "ui/editor/entries/TabBar.h"
#include "ui/editor/entries/TabButton.h"
#include "ui/shell/TControls1.h"
#include "ui/shell/TForm1.h"

#include <QVBoxLayout>

namespace kelvo::ui {

namespace {
constexpr int kFirstCaption = 112; // "Address 1" .. "E-mail/Web"
constexpr int kPaneMargin = 10;
}

QStringList TFrame5::Captions(const TForm1 &main) {
  QStringList captions;
  // Captions are consecutive text numbers from 112, one per tab.
  for (int i = 0; i < TabBar::kTabs; ++i)
    captions << toQString(main.lang().GetText(kFirstCaption + i));
  return captions;
}

int TFrame5::PaneWidth(const TForm1 &main, const QFont &font) {
  // The margin is added after the last tab's right edge.
  return TabBar::rightEdge(Captions(main), font, TabBar::kTabs) + kPaneMargin;
}

TFrame5::TFrame5(TForm1 &main, QWidget *parent) : QFrame(parent), main_(main) {
  setObjectName(QStringLiteral("Frame5"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  Panel1 = new TabBar(main_, Captions(main_), this);
  layout->addWidget(Panel1);
  area_ = new QWidget(this);
  area_->setLayout(new QVBoxLayout);
  area_->layout()->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(area_, 1);
  connect(Panel1, &TabBar::tabClicked, this, &TFrame5::PanelClick);
}

void TFrame5::Initialize() {
  Panel1->select(main_.doc().Navigation().CurrentSection());
  buildSection();
}

void TFrame5::buildSection() {
  const int section = main_.doc().Navigation().CurrentSection();
  // Only Address 1 and Address 2 use the address frame; the pointer of the frame not made stays
  // null.
  if (section == kSectionAddress1 || section == kSectionAddress2) {
    frame6_ = new TFrame6(main_, area_);
    area_->layout()->addWidget(frame6_);
    frame6_->Initialize(PageKind::Section);
  } else {
    frame7_ = new TFrame7(main_, area_);
    area_->layout()->addWidget(frame7_);
    frame7_->Initialize(PageKind::Section);
  }
  // Shown and laid out now so the new frame has its size at once.
  if (frame6_)
    frame6_->show();
  if (frame7_)
    frame7_->show();
  area_->layout()->activate();
}

void TFrame5::Release() {
  ReleaseFrame(frame6_);
  ReleaseFrame(frame7_);
}

void TFrame5::PanelClick(int section) {
  // Reselecting the current tab is ignored.
  if (section == Panel1->current())
    return;
  Panel1->select(section);
  Panel1->button(section)->repaint();
  Release();
  // Stored before buildSection, which reads the section back from navigation; the step is
  // recomputed after the frame exists.
  main_.doc().Navigation().SetCurrentSection(section);
  buildSection();
  main_.doc().Navigation().RecomputeStep();
  if (main_.navigationBar())
    main_.navigationBar()->RefreshBar();
}

} // namespace kelvo::ui
