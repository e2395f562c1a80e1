/*
 * Runs a QPrintDialog on the caller's printer, or hands the printer to a test answerer held in a
 * function-local static, whose result stands for confirmation.
 */
#include "ui/common/PrintDialogs.h"

#include <QPrintDialog>
#include <QPrinter>

namespace kelvo::ui {

namespace {
PrintDialogs::Answerer &answerer() {
  static PrintDialogs::Answerer a;
  return a;
}
} // namespace

bool PrintDialogs::run(QWidget *parent, QPrinter &printer) {
  if (answerer())
    return answerer()(printer);
  QPrintDialog dialog(&printer, parent);
  dialog.setObjectName(QStringLiteral("PrintDialog1"));
  return dialog.exec() == QDialog::Accepted;
}

void PrintDialogs::setAnswerer(Answerer a) { answerer() = std::move(a); }

void PrintDialogs::clearAnswerer() { answerer() = nullptr; }

} // namespace kelvo::ui
