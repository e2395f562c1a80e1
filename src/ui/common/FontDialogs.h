#pragma once
// The program's font dialog, preset with a card font and answering a card
// font. Tests answer the dialog with setAnswerer() and no dialog is shown.

#include "core/document/CardFont.h"

#include <functional>

class QWidget;

namespace kelvo::ui {

class FontDialogs {
public:
  struct Answer {
    bool accepted = false;
    CardFont font;
  };

  static Answer run(QWidget *parent, const CardFont &initial);

  using Answerer = std::function<Answer(const CardFont &initial)>;
  static void setAnswerer(Answerer answerer);
  static void clearAnswerer();
};

} // namespace kelvo::ui
