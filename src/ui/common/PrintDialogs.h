#pragma once
// The program's print dialog: printer choice and copies on a QPrinter.
// Tests answer it with setAnswerer() (setting up the printer themselves, for
// example to a PDF file) and no dialog is shown.

#include <functional>

class QPrinter;
class QWidget;

namespace kelvo::ui {

class PrintDialogs {
public:
  // True when the dialog was confirmed.
  static bool run(QWidget *parent, QPrinter &printer);

  using Answerer = std::function<bool(QPrinter &printer)>;
  static void setAnswerer(Answerer answerer);
  static void clearAnswerer();
};

} // namespace kelvo::ui
