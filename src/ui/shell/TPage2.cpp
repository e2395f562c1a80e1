#include "ui/shell/TPage2.h"

#include "ui/shell/TForm1.h"

#include <QHBoxLayout>
#include <QSplitter>
#include <QVBoxLayout>

namespace kelvo::ui {

TPage2::StepBuilder &TPage2::stepBuilder() {
  static StepBuilder b;
  return b;
}

TPage2::DetailBuilder &TPage2::detailBuilder() {
  static DetailBuilder b;
  return b;
}

void TPage2::SetStepBuilder(StepBuilder builder) { stepBuilder() = std::move(builder); }

void TPage2::SetDetailBuilder(DetailBuilder builder) { detailBuilder() = std::move(builder); }

TPage2::TPage2(TForm1 &main, QWidget *parent) : QFrame(parent), main_(main) {
  setObjectName(QStringLiteral("Page2"));
  setAutoFillBackground(true);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(6, 8, 6, 0);
  Panel0 = new QFrame(this);
  Panel0->setObjectName(QStringLiteral("Panel0"));
  outer->addWidget(Panel0);
  auto *row = new QHBoxLayout(Panel0);
  row->setContentsMargins(0, 0, 0, 0);
  Splitter3 = new QSplitter(Qt::Horizontal, Panel0);
  Splitter3->setObjectName(QStringLiteral("Splitter3"));
  Splitter3->setHandleWidth(8);
  Splitter3->setChildrenCollapsible(false);
  Panel1 = new QFrame(Splitter3);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setLayout(new QVBoxLayout);
  Panel1->layout()->setContentsMargins(0, 0, 0, 0);
  Panel2 = new QFrame(Splitter3);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel2->setAutoFillBackground(true);
  Panel2->setLayout(new QVBoxLayout);
  Panel2->layout()->setContentsMargins(2, 2, 2, 2);
  Splitter3->addWidget(Panel1);
  Splitter3->addWidget(Panel2);
  Splitter3->setStretchFactor(1, 1);
  row->addWidget(Splitter3);
}

void TPage2::Build() {
  QPalette p = palette();
  p.setColor(QPalette::Window, main_.SchemeColor(1));
  setPalette(p);
  QPalette right = Panel2->palette();
  right.setColor(QPalette::Window, main_.SchemeColor(3));
  Panel2->setPalette(right);
  if (stepBuilder())
    step_ = stepBuilder()(main_, Panel1);
  if (step_) {
    Panel1->layout()->addWidget(step_);
    // The step frame decides the pane's width; the splitter cannot make
    // it narrower.
    const int w = step_->sizeHint().width();
    Panel1->setMinimumWidth(w);
    Splitter3->setSizes({w, std::max(1, width() - w)});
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
  HideDetail();
  detail_ = detail;
  if (detailBuilder())
    detailFrame_ = detailBuilder()(main_, Panel2, detail, mode);
  if (detailFrame_)
    Panel2->layout()->addWidget(detailFrame_);
}

void TPage2::ShowAccountDetail(int mode) { showDetail(Detail::Account, mode); }

void TPage2::ShowDeploymentDetail() { showDetail(Detail::Deployment, 0); }

void TPage2::ShowMailDetail() { showDetail(Detail::Mail, 0); }

} // namespace kelvo::ui
