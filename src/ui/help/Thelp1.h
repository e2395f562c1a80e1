#pragma once
// The graphics menu help (mode 34): one topic per editor tool, with that
// tool's picture, and the buttons "More help..." (the introduction help)
// and "Play tutorial..." (the graphics tutorial).

#include "ui/help/HelpWindow.h"

namespace kelvo::ui {

class Thelp1 : public HelpWindow {
  Q_OBJECT
public:
  static constexpr int kMode = 34;
  static constexpr int kMoreHelpMode = 35;
  static constexpr int kTutorialMode = 79;

  explicit Thelp1(TFormX &formX);

  PanelButton *MoreHelpButton = nullptr;
  PanelButton *TutorialButton = nullptr;
};

} // namespace kelvo::ui
