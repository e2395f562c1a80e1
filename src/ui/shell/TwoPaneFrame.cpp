/*
 * Builds the frame both pages share: an inset outer layout holds Panel0, whose row holds a
 * horizontal splitter with two empty, margin-free panes, Panel1 and Panel2. Subclasses put their
 * frames into the panes through fillPanes.
 */
#include "ui/shell/TwoPaneFrame.h"

#include <QHBoxLayout>
#include <QSplitter>
#include <QVBoxLayout>

namespace kelvo::ui {

namespace {
QFrame *pane(QSplitter *splitter, const char *name) {
  auto *p = new QFrame(splitter);
  p->setObjectName(QString::fromLatin1(name));
  p->setLayout(new QVBoxLayout);
  p->layout()->setContentsMargins(0, 0, 0, 0);
  splitter->addWidget(p);
  return p;
}
} // namespace

TwoPaneFrame::TwoPaneFrame(QWidget *parent) : QFrame(parent) {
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
  // Neither pane can be dragged down to zero width.
  Splitter3->setChildrenCollapsible(false);
  Panel1 = pane(Splitter3, "Panel1");
  Panel2 = pane(Splitter3, "Panel2");
  // Panel2 (index 1) takes width gained or lost on resize; Panel1 keeps its width.
  Splitter3->setStretchFactor(1, 1);
  row->addWidget(Splitter3);
}

void TwoPaneFrame::fillPanes(QWidget *left, QWidget *right, int leftWidth) {
  if (left)
    Panel1->layout()->addWidget(left);
  if (right)
    Panel2->layout()->addWidget(right);
  if (left)
    Splitter3->setSizes({leftWidth, std::max(1, width() - leftWidth)});
}

} // namespace kelvo::ui
