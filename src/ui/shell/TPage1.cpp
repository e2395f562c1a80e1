/*
 * Fills the design page's two panes through builder hooks kept as function-local statics shared by
 * every TPage1. Build colours the page and has the left and right hooks make their frames with the
 * page's kind, then hands both to the splitter. TearDown records the navigation step and deletes
 * both frames, so the next Build starts from empty panes.
 */
#include "ui/shell/TPage1.h"

#include "ui/shell/TForm1.h"

#include <QLayout>
#include <QSplitter>

namespace kelvo::ui {

TPage1::FrameBuilder &TPage1::leftBuilder() {
  // Empty until SetLeftBuilder is called; Build tests the function and skips an empty hook.
  static FrameBuilder b;
  return b;
}

TPage1::FrameBuilder &TPage1::rightBuilder() {
  static FrameBuilder b;
  return b;
}

void TPage1::SetLeftBuilder(FrameBuilder builder) { leftBuilder() = std::move(builder); }

void TPage1::SetRightBuilder(FrameBuilder builder) { rightBuilder() = std::move(builder); }

TPage1::TPage1(TForm1 &main, QWidget *parent) : TwoPaneFrame(parent), main_(main) {
  setObjectName(QStringLiteral("Page1"));
  Timer2 = new QTimer(this);
  Timer2->setObjectName(QStringLiteral("Timer2"));
  Timer2->setSingleShot(true);
  Timer2->setInterval(250);
}

void TPage1::Recolour() {
  QPalette p = palette();
  p.setColor(QPalette::Window, main_.SchemeColor(1));
  setPalette(p);
  Splitter3->setPalette(p);
}

void TPage1::Build(int currentPage) {
  // Only the design page (1) builds; any other page number leaves the panes as they are.
  if (currentPage != 1)
    return;
  Recolour();
  if (leftBuilder())
    left_ = leftBuilder()(main_, Panel1, kind_);
  if (rightBuilder())
    right_ = rightBuilder()(main_, Panel2, kind_);
  // The left frame's preferred width becomes the splitter's left size; with no left frame the 0 is
  // unused, since fillPanes sets sizes only for a left frame.
  fillPanes(left_, right_, left_ ? left_->sizeHint().width() : 0);
  setVisible(true);
}

void TPage1::TearDown() {
  // The step is read before the frames are deleted.
  main_.savedEntryStep = main_.NavigationStep();
  delete left_;
  left_ = nullptr;
  delete right_;
  right_ = nullptr;
}

} // namespace kelvo::ui
