/*
 * Sets up a read-only help pane and skips redrawing a topic that is already shown.
 */
#include "ui/common/HelpPane.h"

namespace kelvo::ui {

HelpPane::HelpPane(QWidget *parent) : QTextEdit(parent) {
  setReadOnly(true);
  setFrameShape(QFrame::NoFrame);
  // The pane never takes focus, so Tab skips it and clicking it leaves the focus where it was.
  setFocusPolicy(Qt::NoFocus);
  viewport()->setCursor(Qt::ArrowCursor);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

bool HelpPane::showTopic(int topic, const QString &text) {
  if (topic == topic_)
    return false;
  topic_ = topic;
  // The old text is cleared first, then the new one set.
  clear();
  setPlainText(text);
  return true;
}

} // namespace kelvo::ui
