#pragma once
// The bar of four tab buttons (`Panel1` holding `Panel3`..`Panel6`) at the
// top of the entry pages and of a page's sections. Buttons are as wide as
// their bold caption plus 16 and as high as it plus 7, 10 pixels apart; the
// bar is 16 pixels higher than the buttons.

#include <QFrame>
#include <QStringList>
#include <array>

namespace kelvo::ui {

class PanelButtonGroup;
class TabButton;
class TForm1;

class TabBar : public QFrame {
  Q_OBJECT
public:
  static constexpr int kTabs = 4;

  TabBar(TForm1 &main, const QStringList &captions, QWidget *parent);

  // Makes tab `index` (1..4) the current one.
  void select(int index);
  int current() const { return current_; }
  TabButton *button(int index) const { return buttons_.at(static_cast<std::size_t>(index - 1)); }
  PanelButtonGroup *group() const { return group_; }
  // The right edge of tab `index` as laid out with `font`.
  static int rightEdge(const QStringList &captions, const QFont &font, int index);

signals:
  void tabClicked(int index);
  void tabHovered(int index);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  TForm1 &main_;
  std::array<TabButton *, kTabs> buttons_{};
  PanelButtonGroup *group_;
  int current_ = 0;
};

} // namespace kelvo::ui
