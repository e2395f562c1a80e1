#pragma once
// What the two help windows share: the topic list at the left (a picture
// button and a caption per topic, on the tab bar colour), the topic's text
// at the right, a bottom bar, and the 5000 ms cycle through the topics that
// stops once the mouse moves over a topic.

#include "core/help/HelpTopicTable.h"

#include <QFrame>
#include <QPixmap>
#include <functional>
#include <span>
#include <vector>

class QHBoxLayout;
class QLabel;
class QTextEdit;
class QTimer;

namespace kelvo::ui {

class PanelButton;
class PanelButtonGroup;
class TFormX;

class HelpWindow : public QFrame {
  Q_OBJECT
public:
  static constexpr int kCycleMilliseconds = 5000;

  // The topic shown (0 before the first).
  int shownTopic() const { return shown_; }
  // Shows a topic: every caption regular and every picture button in the
  // tab colour, the topic's caption bold, its text in the text area.
  // Nothing happens when the topic is already shown.
  void ShowTopic(int topic);
  // The cycle's tick: the next topic.
  void Timer1Timer();

  QLabel *topicCaption(int topic) const;
  PanelButton *topicButton(int topic) const;

  QTimer *Timer1 = nullptr;       // the topic cycle
  QTextEdit *RichEdit1 = nullptr; // the topic's text
  PanelButton *CloseButton = nullptr;

protected:
  HelpWindow(TFormX &formX, const char *name, std::span<const HelpTopicRow> topics,
             const std::function<QPixmap(int topic)> &picture);
  // Adds a bottom-bar button before "Close this window".
  void addBarButton(PanelButton *button);
  TFormX &formX() { return formX_; }
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  struct TopicRow {
    int topic;
    PanelButton *button;
    QLabel *caption;
  };
  void hoverTopic(int topic);

  TFormX &formX_;
  std::span<const HelpTopicRow> topics_;
  std::vector<TopicRow> rows_;
  QHBoxLayout *bar_ = nullptr;
  PanelButtonGroup *group_ = nullptr;
  int shown_ = 0;
};

} // namespace kelvo::ui
