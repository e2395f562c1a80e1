#pragma once
// A read-only rich-text pane without border or tab stop that shows one help
// topic at a time. Showing the topic already shown does nothing, so moving
// the mouse over the same button never makes the pane flicker.

#include <QTextEdit>

namespace kelvo::ui {

class HelpPane : public QTextEdit {
  Q_OBJECT
public:
  explicit HelpPane(QWidget *parent = nullptr);

  // Replaces the text with `text` unless `topic` is already shown.
  // Returns true when the pane changed.
  bool showTopic(int topic, const QString &text);
  int topic() const { return topic_; }
  // Forgets the topic so that the next showTopic always redraws.
  void forgetTopic() { topic_ = -1; }

private:
  int topic_ = -1;
};

} // namespace kelvo::ui
