/*
 * Fills the deployment page through hooks registered per part. Build colours the page (scheme slot
 * 1) and the detail pane (slot 3), makes the step frame on the left and fixes the left pane's
 * width to it. Each Show method replaces the single detail frame on the right with one from the
 * hook for that detail kind. TearDown removes the detail first, then the step frame.
 */
#include "ui/shell/TPage2.h"

#include "ui/shell/TForm1.h"

#include <QLayout>
#include <QSplitter>

namespace kelvo::ui {

TPage2::StepBuilder &TPage2::stepBuilder() {
  static StepBuilder b;
  return b;
}

TPage2::DetailBuilder &TPage2::detailBuilder(Detail detail) {
  // One builder per Detail value, indexed by the enum's value: None is 0, Choice is 4, so five
  // slots cover every kind.
  static DetailBuilder builders[5];
  return builders[static_cast<int>(detail)];
}

void TPage2::SetStepBuilder(StepBuilder builder) { stepBuilder() = std::move(builder); }

void TPage2::SetDetailBuilder(Detail detail, DetailBuilder builder) {
  detailBuilder(detail) = std::move(builder);
}

TPage2::TPage2(TForm1 &main, QWidget *parent) : TwoPaneFrame(parent), main_(main) {
  setObjectName(QStringLiteral("Page2"));
  // The detail pane: inner bevel lowered, outer raised, a little inset.
  Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel2->setAutoFillBackground(true);
  Panel2->layout()->setContentsMargins(2, 2, 2, 2);
}

void TPage2::Build() {
  QPalette p = palette();
  p.setColor(QPalette::Window, main_.SchemeColor(1));
  setPalette(p);
  QPalette right = Panel2->palette();
  right.setColor(QPalette::Window, main_.SchemeColor(3));
  Panel2->setPalette(right);
  // The step frame is replaced only when a hook is set.
  if (stepBuilder())
    step_ = stepBuilder()(main_, Panel1);
  if (step_) {
    // The step frame decides the pane's width; the splitter cannot make
    // it narrower.
    const int w = step_->sizeHint().width();
    Panel1->setMinimumWidth(w);
    fillPanes(step_, nullptr, w);
  }
}

void TPage2::TearDown() {
  HideDetail();
  delete step_;
  step_ = nullptr;
}

void TPage2::HideDetail() {
  delete detailFrame_;
  detailFrame_ = nullptr;
  detail_ = Detail::None;
}

void TPage2::showDetail(Detail detail, int mode) {
  // The old detail frame is deleted first, so at most one detail frame exists in the pane.
  HideDetail();
  // The kind is recorded even when no hook is set or the hook returns nullptr, so detail() reports
  // the kind asked for while the pane stays empty.
  detail_ = detail;
  if (const DetailBuilder &build = detailBuilder(detail))
    detailFrame_ = build(main_, Panel2, mode);
  if (detailFrame_)
    Panel2->layout()->addWidget(detailFrame_);
}

void TPage2::ShowAccountDetail(int mode) { showDetail(Detail::Account, mode); }

void TPage2::ShowDeploymentDetail() { showDetail(Detail::Deployment, 0); }

void TPage2::ShowMailDetail() { showDetail(Detail::Mail, 0); }

void TPage2::ShowAccountChoice() { showDetail(Detail::Choice, 0); }

} // namespace kelvo::ui
