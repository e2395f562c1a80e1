/*
 * Builds the bottom button row as a QHBoxLayout installed on the strip widget itself.
 */
#include "ui/common/ButtonStrip.h"

#include "ui/common/PanelButton.h"

#include <QHBoxLayout>

namespace kelvo::ui {

QHBoxLayout *LayOutButtonStrip(QWidget &strip, std::initializer_list<PanelButton *> buttons) {
  constexpr int kButtonGap = 10;
  auto *row = new QHBoxLayout(&strip);
  // Half the extra height above and half below: 16 / 2 = 8 pixels each.
  row->setContentsMargins(0, kButtonStripExtra / 2, 0, kButtonStripExtra / 2);
  row->setSpacing(kButtonGap);
  // Equal stretches on both sides keep the buttons centred.
  row->addStretch();
  for (PanelButton *b : buttons)
    row->addWidget(b);
  row->addStretch();
  return row;
}

} // namespace kelvo::ui
