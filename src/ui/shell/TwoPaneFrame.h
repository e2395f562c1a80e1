#pragma once
// The layout both pages of the main window share: Panel0 inside a 6-pixel
// margin left and right and 8 at the top, holding a left pane Panel1, the
// 8-pixel splitter Splitter3 and a right pane Panel2.

#include <QFrame>

class QSplitter;

namespace kelvo::ui {

class TwoPaneFrame : public QFrame {
  Q_OBJECT
public:
  explicit TwoPaneFrame(QWidget *parent = nullptr);

  QFrame *Panel0 = nullptr;
  QFrame *Panel1 = nullptr; // left pane
  QSplitter *Splitter3 = nullptr;
  QFrame *Panel2 = nullptr; // right pane

protected:
  // Puts a frame into a pane and gives the left pane `leftWidth`.
  void fillPanes(QWidget *left, QWidget *right, int leftWidth);
};

} // namespace kelvo::ui
