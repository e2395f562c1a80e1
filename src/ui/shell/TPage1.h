#pragma once
// The design page: entry pages (or the banner notepad) on the left, the
// graphics editor on the right, with a splitter between them. The frames
// inside are built by the editor's code through the builder hooks, so this
// container knows nothing of them.

#include "ui/shell/TwoPaneFrame.h"

#include <QTimer>
#include <functional>

namespace kelvo::ui {

class TForm1;

class TPage1 : public TwoPaneFrame {
  Q_OBJECT
public:
  // Each hook builds a frame inside `pane` and returns it (nullptr when it
  // could not be built; the page goes on without it).
  using FrameBuilder = std::function<QWidget *(TForm1 &main, QWidget *pane, int documentKind)>;
  static void SetLeftBuilder(FrameBuilder builder);
  static void SetRightBuilder(FrameBuilder builder);

  explicit TPage1(TForm1 &main, QWidget *parent = nullptr);

  void SetKind(int kind) { kind_ = kind; }
  int kind() const { return kind_; }
  void Build(int currentPage);
  void TearDown();
  void Recolour();

  QTimer *Timer2 = nullptr;
  QWidget *leftFrame() const { return left_; }
  QWidget *rightFrame() const { return right_; }

private:
  static FrameBuilder &leftBuilder();
  static FrameBuilder &rightBuilder();

  TForm1 &main_;
  int kind_ = 1;
  QWidget *left_ = nullptr;
  QWidget *right_ = nullptr;
};

} // namespace kelvo::ui
