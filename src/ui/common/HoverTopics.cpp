/*
 * Shows help topics while the mouse is over whole widget subtrees, leaving panel buttons to the
 * group. watchTree() tags a widget and its children with a topic and filters their Enter and
 * mouse-move events. Topic 0 returns the group to rest; any other topic clears the buttons' bevels
 * and shows that topic's text in the pane.
 */
#include "ui/common/HoverTopics.h"

#include "ui/common/HelpPane.h"
#include "ui/common/PanelButton.h"
#include "ui/common/PanelButtonGroup.h"

#include <QEvent>
#include <QWidget>

namespace kelvo::ui {

HoverTopics::HoverTopics(PanelButtonGroup &group, HelpPane *pane, std::function<QString(int)> topicText,
                         QObject *parent)
    : QObject(parent), group_(group), pane_(pane), topicText_(std::move(topicText)) {}

void HoverTopics::watch(QWidget *widget, int topic) { watchTree(widget, topic); }

// Children are read when watch() is called, so widgets added later are not watched.
void HoverTopics::watchTree(QWidget *widget, int topic) {
  // Panel buttons keep their own hover handling.
  if (qobject_cast<PanelButton *>(widget))
    return;
  // A repeated call for the same widget gives it the new topic.
  topics_[widget] = topic;
  widget->setMouseTracking(true);
  widget->installEventFilter(this);
  // Children already tagged keep their own topic and are not walked again.
  for (QWidget *child : widget->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
    if (!topics_.count(child))
      watchTree(child, topic);
}

bool HoverTopics::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
    auto it = topics_.find(watched);
    if (it != topics_.end()) {
      if (it->second == 0) {
        group_.resetToRest();
      } else {
        group_.resetBevels();
        if (pane_ && topicText_)
          pane_->showTopic(it->second, topicText_(it->second));
      }
    }
  }
  // Events are only watched, never consumed.
  return QObject::eventFilter(watched, event);
}

} // namespace kelvo::ui
