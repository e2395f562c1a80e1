#pragma once
// Every message box of the program goes through here, so that tests can
// answer them without a modal dialog: a test installs an answerer with
// setNextAnswerer() and the box is never shown.

#include <QMessageBox>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace kelvo::ui {

class MessageBoxes {
public:
  enum class Kind { Information, Warning, Error, Question };

  struct Shown {
    Kind kind;
    QString title;
    QString text;
    // Shown below the text in a read-only field the user can select and
    // copy from (an address the desktop could not open); empty: no field.
    QString field = {};
  };

  // Shows a box and returns the button chosen (QMessageBox::Cancel when the
  // box was closed).
  static QMessageBox::StandardButton show(QWidget *parent, Kind kind, const QString &title,
                                          const QString &text, QMessageBox::StandardButtons buttons);
  static QMessageBox::StandardButton show(QWidget *parent, const Shown &message, QMessageBox::StandardButtons buttons);
  // The box as show() presents it, not yet shown (screenshots use it too).
  static std::unique_ptr<QMessageBox> build(QWidget *parent, const Shown &message,
                                            QMessageBox::StandardButtons buttons);
  static void information(QWidget *parent, const QString &title, const QString &text) {
    show(parent, Kind::Information, title, text, QMessageBox::Ok);
  }
  static void warning(QWidget *parent, const QString &title, const QString &text) {
    show(parent, Kind::Warning, title, text, QMessageBox::Ok);
  }
  static void error(QWidget *parent, const QString &title, const QString &text) {
    show(parent, Kind::Error, title, text, QMessageBox::Ok);
  }

  // Test hook: while set, boxes are not shown; the answerer decides the
  // button and every box is recorded.
  using Answerer = std::function<QMessageBox::StandardButton(const Shown &)>;
  static void setAnswerer(Answerer answerer);
  static void clearAnswerer();
  static std::vector<Shown> &shown();
};

} // namespace kelvo::ui
