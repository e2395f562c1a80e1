#include "ui/common/MessageBoxes.h"

namespace kelvo::ui {

namespace {
MessageBoxes::Answerer &answererSlot() {
  static MessageBoxes::Answerer a;
  return a;
}
} // namespace

std::vector<MessageBoxes::Shown> &MessageBoxes::shown() {
  static std::vector<Shown> list;
  return list;
}

void MessageBoxes::setAnswerer(Answerer answerer) { answererSlot() = std::move(answerer); }

void MessageBoxes::clearAnswerer() {
  answererSlot() = nullptr;
  shown().clear();
}

QMessageBox::StandardButton MessageBoxes::show(QWidget *parent, Kind kind, const QString &title,
                                               const QString &text, QMessageBox::StandardButtons buttons) {
  const Shown record{kind, title, text};
  if (answererSlot()) {
    shown().push_back(record);
    return answererSlot()(record);
  }
  QMessageBox::Icon icon = QMessageBox::Information;
  switch (kind) {
  case Kind::Warning:
    icon = QMessageBox::Warning;
    break;
  case Kind::Error:
    icon = QMessageBox::Critical;
    break;
  case Kind::Question:
    icon = QMessageBox::Question;
    break;
  case Kind::Information:
    break;
  }
  // The program's texts break lines with LF CR; show them as plain breaks.
  QString display = text;
  display.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
  QMessageBox box(icon, title, display, buttons, parent);
  const int result = box.exec();
  return result == 0 ? QMessageBox::Cancel : static_cast<QMessageBox::StandardButton>(result);
}

} // namespace kelvo::ui
