#pragma once
// A tab of the entry pages: a panel button that, while it is the current
// tab, is drawn flat with a bold caption in the selected-tab colour.

#include "ui/common/PanelButton.h"

namespace kelvo::ui {

class TabButton : public PanelButton {
  Q_OBJECT
public:
  using PanelButton::PanelButton;

  void setSelected(bool on, const QColor &tab, const QColor &selectedTab);
  bool selected() const { return selected_; }

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  bool selected_ = false;
};

} // namespace kelvo::ui
