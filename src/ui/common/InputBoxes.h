#pragma once
// A one-line input box (caption, prompt, current value). Tests answer it
// with setAnswerer() and no box is shown.

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace kelvo::ui {

class InputBoxes {
public:
  // The text entered, or nullopt when the box was cancelled.
  static std::optional<QString> ask(QWidget *parent, const QString &caption, const QString &prompt,
                                    const QString &value);

  using Answerer = std::function<std::optional<QString>(const QString &caption, const QString &value)>;
  static void setAnswerer(Answerer answerer);
  static void clearAnswerer();
};

} // namespace kelvo::ui
