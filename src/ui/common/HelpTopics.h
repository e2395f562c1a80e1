#pragma once
// The help topics of one page and what shows them. Each topic is a text
// composed once (usually numbered texts joined by a blank). The page's
// panel buttons show their own topics through the page's button group;
// other controls show theirs while the mouse is over them or when they
// take the keyboard focus; the page's background and the hover timer
// bring back the page's general topic (none: the pane is left as it is).

#include <QHash>
#include <QObject>
#include <QString>

class QWidget;

namespace kelvo::ui {

class HelpPane;
class PanelButton;
class PanelButtonGroup;

class HelpTopics : public QObject {
  Q_OBJECT
public:
  // `page` is tracked for mouse moves; `pane` may be null (no help shown).
  HelpTopics(QWidget *page, HelpPane *pane);

  void define(int topic, const QString &text);
  QString text(int topic) const;
  // Shows a defined topic; an undefined one (or 0) leaves the pane alone.
  void show(int topic);

  // Panel buttons joined to the page's group, with their topic.
  void addButton(PanelButton *button, int topic);
  PanelButtonGroup &buttons() { return *group_; }
  void setGeneralTopic(int topic);

  // The mouse over `widget` (or anything inside it) shows `topic`.
  void showOver(QWidget *widget, int topic);
  // `widget` taking the keyboard focus shows `topic`.
  void showOnFocus(QWidget *widget, int topic);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void pointerAt(QWidget *child);

  QWidget *page_;
  HelpPane *pane_;
  PanelButtonGroup *group_;
  QHash<int, QString> texts_;
  QHash<const QWidget *, int> overTopics_;
  QHash<const QObject *, int> focusTopics_;
};

} // namespace kelvo::ui
