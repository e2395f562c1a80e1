/*
 * Prints a text document through the print dialog, or hands the title and plain text to the single
 * static answerer when one is set.
 */
#include "ui/mail/TextPrinter.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>

namespace kelvo::ui {

namespace {

TextPrinter::Answerer &answerer() {
  static TextPrinter::Answerer a;
  return a;
}

} // namespace

void TextPrinter::setAnswerer(Answerer a) { answerer() = std::move(a); }
void TextPrinter::clearAnswerer() { answerer() = nullptr; }

bool TextPrinter::print(QWidget *parent, QTextDocument &document, const QString &title) {
  // With an answerer set, its return value is the result and no printer is touched.
  if (answerer())
    return answerer()(title, document.toPlainText());
  QPrinter printer;
  printer.setDocName(title);
  QPrintDialog dialog(&printer, parent);
  dialog.setWindowTitle(title);
  if (dialog.exec() != QDialog::Accepted)
    return false;
  document.print(&printer);
  return true;
}

} // namespace kelvo::ui
