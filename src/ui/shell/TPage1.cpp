#include "ui/shell/TPage1.h"

#include "ui/shell/TForm1.h"

#include <QHBoxLayout>
#include <QSplitter>
#include <QVBoxLayout>

namespace kelvo::ui {

TPage1::FrameBuilder &TPage1::leftBuilder() {
  static FrameBuilder b;
  return b;
}

TPage1::FrameBuilder &TPage1::rightBuilder() {
  static FrameBuilder b;
  return b;
}

void TPage1::SetLeftBuilder(FrameBuilder builder) { leftBuilder() = std::move(builder); }

void TPage1::SetRightBuilder(FrameBuilder builder) { rightBuilder() = std::move(builder); }

TPage1::TPage1(TForm1 &main, QWidget *parent) : QFrame(parent), main_(main) {
  setObjectName(QStringLiteral("Page1"));
  setAutoFillBackground(true);
  auto *outer = new QVBoxLayout(this);
  // Panel0 fills the frame less 6 pixels left and right and 8 at the top.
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
  Panel2->setLayout(new QVBoxLayout);
  Panel2->layout()->setContentsMargins(0, 0, 0, 0);
  Splitter3->addWidget(Panel1);
  Splitter3->addWidget(Panel2);
  Splitter3->setStretchFactor(1, 1);
  row->addWidget(Splitter3);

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
  if (currentPage != 1)
    return;
  Recolour();
  if (leftBuilder())
    left_ = leftBuilder()(main_, Panel1, kind_);
  if (left_)
    Panel1->layout()->addWidget(left_);
  if (rightBuilder())
    right_ = rightBuilder()(main_, Panel2, kind_);
  if (right_)
    Panel2->layout()->addWidget(right_);
  if (left_)
    Splitter3->setSizes({left_->sizeHint().width(), std::max(1, width() - left_->sizeHint().width())});
  setVisible(true);
}

void TPage1::TearDown() {
  main_.savedEntryStep = main_.NavigationStep();
  delete left_;
  left_ = nullptr;
  delete right_;
  right_ = nullptr;
}

} // namespace kelvo::ui
