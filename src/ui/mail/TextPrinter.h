#pragma once
// Prints a text document through the system's print dialog. Tests put an
// answerer here so no dialog ever opens; it receives the job title and text.

#include <QString>
#include <functional>

class QTextDocument;
class QWidget;

namespace kelvo::ui {

class TextPrinter {
public:
  // True when the user confirmed the dialog and the text was printed.
  static bool print(QWidget *parent, QTextDocument &document, const QString &title);

  using Answerer = std::function<bool(const QString &title, const QString &text)>;
  static void setAnswerer(Answerer answerer);
  static void clearAnswerer();
};

} // namespace kelvo::ui
