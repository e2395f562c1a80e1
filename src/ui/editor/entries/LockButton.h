#pragma once
// The lock button beside an entry line or notepad whose card item was erased
// in the graphics editor: a small panel button with a padlock drawn on it.

#include "ui/common/PanelButton.h"

namespace kelvo::ui {

class LockButton : public PanelButton {
  Q_OBJECT
public:
  static constexpr int kWidth = 28;
  // The line beside a shown lock button is this much narrower.
  static constexpr int kNarrowing = 32;

  explicit LockButton(const QString &name, QWidget *parent);

protected:
  void paintEvent(QPaintEvent *event) override;
};

} // namespace kelvo::ui
