/*
 * Asks for one line of text: a test answerer held in a function-local static answers when set,
 * otherwise a modal QInputDialog does.
 */
#include "ui/common/InputBoxes.h"

#include <QInputDialog>

namespace kelvo::ui {

namespace {
InputBoxes::Answerer &answerer() {
  static InputBoxes::Answerer a;
  return a;
}
} // namespace

void InputBoxes::setAnswerer(Answerer a) { answerer() = std::move(a); }

void InputBoxes::clearAnswerer() { answerer() = nullptr; }

std::optional<QString> InputBoxes::ask(QWidget *parent, const QString &caption, const QString &prompt,
                                       const QString &value) {
  // The answerer gets only the caption and the current value, never the prompt.
  if (answerer())
    return answerer()(caption, value);
  bool ok = false;
  const QString text = QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, value, &ok);
  if (!ok)
    return std::nullopt;
  return text;
}

} // namespace kelvo::ui
