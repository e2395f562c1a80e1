/*
 * Maps help topics to texts and decides which one a page's help pane shows. It filters events on
 * the page and on any registered widget: mouse moves over the page are resolved by pointerAt(),
 * Enter shows a widget's hover topic and FocusIn shows its focus topic. Its PanelButtonGroup, a
 * child of this object, handles the panel buttons and is given text() to look up their topics.
 */
#include "ui/common/HelpTopics.h"

#include "ui/common/HelpPane.h"
#include "ui/common/PanelButton.h"
#include "ui/common/PanelButtonGroup.h"

#include <QMouseEvent>
#include <QWidget>

namespace kelvo::ui {

HelpTopics::HelpTopics(QWidget *page, HelpPane *pane)
    : QObject(page), page_(page), pane_(pane), group_(new PanelButtonGroup(this)) {
  // Mouse tracking delivers moves to the page with no button pressed, so its event filter sees the
  // pointer crossing the background.
  page_->setMouseTracking(true);
  page_->installEventFilter(this);
  group_->setHelpPane(pane_, [this](int topic) { return text(topic); });
}

void HelpTopics::define(int topic, const QString &text) { texts_.insert(topic, text); }

QString HelpTopics::text(int topic) const { return texts_.value(topic); }

void HelpTopics::show(int topic) {
  // A null pane or an undefined topic leaves the pane as it is.
  if (pane_ && texts_.contains(topic))
    pane_->showTopic(topic, texts_.value(topic));
}

void HelpTopics::addButton(PanelButton *button, int topic) {
  button->setHelpTopic(topic);
  group_->add(button);
}

void HelpTopics::setGeneralTopic(int topic) { group_->setGeneralTopic(topic); }

void HelpTopics::showOver(QWidget *widget, int topic) {
  overTopics_.insert(widget, topic);
  // The same filter serves every widget; the maps decide what each event shows.
  widget->installEventFilter(this);
}

void HelpTopics::showOnFocus(QWidget *widget, int topic) {
  focusTopics_.insert(widget, topic);
  widget->installEventFilter(this);
}

// Moves over the page's background, and over children that track the
// mouse without taking the move (a preview picture), arrive at the page:
// the widget under the pointer decides the topic.
void HelpTopics::pointerAt(QWidget *child) {
  // Walks up from the widget under the pointer to the page, so the nearest registered ancestor
  // decides. A null child, when the pointer is over the bare page, skips the loop.
  for (QWidget *w = child; w && w != page_; w = w->parentWidget()) {
    if (auto *button = qobject_cast<PanelButton *>(w); button && button->buttonEnabled())
      return; // the button shows its own topic
    if (auto it = overTopics_.constFind(w); it != overTopics_.constEnd()) {
      // Raised bevels are cleared before another topic replaces a button's one.
      group_->resetBevels();
      show(*it);
      return;
    }
  }
  // Nothing under the pointer has a topic, so the group goes back to its resting state.
  group_->resetToRest();
}

bool HelpTopics::eventFilter(QObject *watched, QEvent *event) {
  if (watched == page_ && event->type() == QEvent::MouseMove) {
    const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
    pointerAt(page_->childAt(at));
  } else if (event->type() == QEvent::Enter) {
    if (auto it = overTopics_.constFind(qobject_cast<QWidget *>(watched)); it != overTopics_.constEnd()) {
      group_->resetBevels();
      show(*it);
    }
  } else if (event->type() == QEvent::FocusIn) {
    if (auto it = focusTopics_.constFind(watched); it != focusTopics_.constEnd())
      show(*it);
  }
  // Events are only watched, never consumed.
  return QObject::eventFilter(watched, event);
}

} // namespace kelvo::ui
