#pragma once
// The introduction help (mode 35): the road from making the card to
// setting up the mail program, topic by topic.

#include "ui/help/HelpWindow.h"

namespace kelvo::ui {

class Thelp2 : public HelpWindow {
  Q_OBJECT
public:
  static constexpr int kMode = 35;

  explicit Thelp2(TFormX &formX);
};

} // namespace kelvo::ui
