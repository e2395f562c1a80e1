#pragma once
// The help-pane side of the panel-button convention for a page's other
// controls: moving the mouse over a watched widget (or anything inside it)
// rests the page's buttons and shows that widget's help topic; widgets
// watched with the general topic bring back the page's general topic.

#include <QObject>
#include <functional>
#include <map>

class QWidget;

namespace kelvo::ui {

class HelpPane;
class PanelButtonGroup;

class HoverTopics : public QObject {
  Q_OBJECT
public:
  HoverTopics(PanelButtonGroup &group, HelpPane *pane, std::function<QString(int)> topicText,
              QObject *parent = nullptr);

  // The widget and its children show `topic` (0: the group's general topic).
  void watch(QWidget *widget, int topic = 0);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void watchTree(QWidget *widget, int topic);

  PanelButtonGroup &group_;
  HelpPane *pane_;
  std::function<QString(int)> topicText_;
  std::map<QObject *, int> topics_;
};

} // namespace kelvo::ui
