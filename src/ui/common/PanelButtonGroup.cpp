/*
 * Coordinates the looks of one page's buttons. A move over a button hovers it, rests the others,
 * restarts the single-shot timer and shows its help. A release rests the button and remembers it.
 * The timer or the page background rests all buttons and shows the general topic.
 */
#include "ui/common/PanelButtonGroup.h"

#include "ui/common/HelpPane.h"
#include "ui/common/PanelButton.h"

namespace kelvo::ui {

PanelButtonGroup::PanelButtonGroup(QObject *parent) : QObject(parent) {
  timer_.setSingleShot(true);
  timer_.setInterval(kHoverMilliseconds);
  connect(&timer_, &QTimer::timeout, this, &PanelButtonGroup::resetToRest);
}

void PanelButtonGroup::add(PanelButton *button) {
  buttons_.push_back(button);
  button->setGroup(this);
}

void PanelButtonGroup::setHelpPane(HelpPane *pane, std::function<QString(int)> topicText) {
  pane_ = pane;
  topicText_ = std::move(topicText);
}

void PanelButtonGroup::showTopic(int topic) {
  // Topic 0 means none and leaves the pane unchanged.
  if (pane_ && topicText_ && topic != 0)
    pane_->showTopic(topic, topicText_(topic));
}

void PanelButtonGroup::mouseMovedOver(PanelButton *button) {
  // Moves over the button just released are ignored until the mouse reaches another button or a
  // reset happens, so that button keeps its rest look instead of hovering again at once.
  if (button == lastReleased_)
    return;
  timer_.stop();
  for (PanelButton *b : buttons_)
    if (b != button && b->look() == PanelButton::Look::Hover)
      b->setLook(PanelButton::Look::Rest);
  button->setLook(PanelButton::Look::Hover);
  timer_.start();
  lastReleased_ = nullptr;
  showTopic(button->helpTopic());
}

void PanelButtonGroup::mouseReleasedOn(PanelButton *button) {
  timer_.stop();
  button->setLook(PanelButton::Look::Rest);
  lastReleased_ = button;
}

void PanelButtonGroup::resetToRest() {
  resetBevels();
  showTopic(generalTopic_);
}

void PanelButtonGroup::resetBevels() {
  timer_.stop();
  for (PanelButton *b : buttons_)
    b->setLook(PanelButton::Look::Rest);
  lastReleased_ = nullptr;
}

} // namespace kelvo::ui
