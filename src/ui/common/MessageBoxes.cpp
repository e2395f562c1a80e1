/*
 * Routes every message box through one place. While a test answerer is set, each message is
 * recorded in shown() and answered without a dialog. Otherwise build() makes a QMessageBox with
 * the kind's icon and an optional read-only field, and show() runs it modally. The Kind-based
 * show() overload ends in the Shown-based one.
 */
#include "ui/common/MessageBoxes.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLineEdit>

#include <algorithm>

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

// Also empties the record, so one test's boxes do not turn up in the next.
void MessageBoxes::clearAnswerer() {
  answererSlot() = nullptr;
  shown().clear();
}

QMessageBox::StandardButton MessageBoxes::show(QWidget *parent, Kind kind, const QString &title,
                                               const QString &text, QMessageBox::StandardButtons buttons) {
  return show(parent, Shown{kind, title, text}, buttons);
}

QMessageBox::StandardButton MessageBoxes::show(QWidget *parent, const Shown &message,
                                               QMessageBox::StandardButtons buttons) {
  if (answererSlot()) {
    shown().push_back(message);
    return answererSlot()(message);
  }
  const auto box = build(parent, message, buttons);
  const int result = box->exec();
  // exec() yields the chosen StandardButton; 0 matches none and is reported as Cancel.
  return result == 0 ? QMessageBox::Cancel : static_cast<QMessageBox::StandardButton>(result);
}

std::unique_ptr<QMessageBox> MessageBoxes::build(QWidget *parent, const Shown &message,
                                                 QMessageBox::StandardButtons buttons) {
  QMessageBox::Icon icon = QMessageBox::Information;
  switch (message.kind) {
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
  QString display = message.text;
  display.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
  auto box = std::make_unique<QMessageBox>(icon, message.title, display, buttons, parent);
  if (!message.field.isEmpty()) {
    // The field goes between the text and the buttons, selected so that one
    // copy takes it.
    auto *grid = qobject_cast<QGridLayout *>(box->layout());
    auto *buttonBox = box->findChild<QDialogButtonBox *>();
    auto *field = new QLineEdit(message.field, box.get());
    field->setObjectName(QStringLiteral("Field"));
    field->setReadOnly(true);
    // The width fits the whole field text plus a 16-pixel margin, capped at 640: a 300-pixel text
    // gets 316 and a 900-pixel one gets 640.
    field->setMinimumWidth(std::min(field->fontMetrics().horizontalAdvance(message.field) + 16, 640));
    field->selectAll();
    // When the grid and the button box are both found, the buttons move below a new row that the
    // field fills from column 1 to the last column, and then they span every column. Without them
    // the field is simply appended to whatever layout the box has.
    if (grid && buttonBox) {
      grid->removeWidget(buttonBox);
      const int row = grid->rowCount();
      grid->addWidget(field, row, 1, 1, grid->columnCount() - 1);
      grid->addWidget(buttonBox, row + 1, 0, 1, grid->columnCount());
    } else if (box->layout()) {
      box->layout()->addWidget(field);
    }
    field->setFocus();
  }
  return box;
}

} // namespace kelvo::ui
