#pragma once
// The hover and help behaviour shared by the panel buttons of one page:
// moving over a button gives it the hover look and shows its help topic;
// the page's background, or 5000 ms without a move, brings every button
// back to rest and shows the page's general topic.

#include <QObject>
#include <QTimer>
#include <functional>
#include <vector>

namespace kelvo::ui {

class HelpPane;
class PanelButton;

class PanelButtonGroup : public QObject {
  Q_OBJECT
public:
  static constexpr int kHoverMilliseconds = 5000;

  explicit PanelButtonGroup(QObject *parent = nullptr);

  void add(PanelButton *button);
  const std::vector<PanelButton *> &buttons() const { return buttons_; }

  // The pane that shows help topics (may be none) and the page's general
  // topic. `topicText` turns a topic number into its text.
  void setHelpPane(HelpPane *pane, std::function<QString(int)> topicText);
  void setGeneralTopic(int topic) { generalTopic_ = topic; }
  int generalTopic() const { return generalTopic_; }

  // Event hooks used by the buttons and the page.
  void mouseMovedOver(PanelButton *button);
  void mouseReleasedOn(PanelButton *button);
  // The page background was moved over, or the hover timer fired.
  void resetToRest();
  // Puts every button in the rest look and stops the timer (the navigation
  // bar does this after every action).
  void resetBevels();

  QTimer &hoverTimer() { return timer_; }

private:
  void showTopic(int topic);

  std::vector<PanelButton *> buttons_;
  PanelButton *lastReleased_ = nullptr;
  HelpPane *pane_ = nullptr;
  std::function<QString(int)> topicText_;
  int generalTopic_ = 0;
  QTimer timer_;
};

} // namespace kelvo::ui
