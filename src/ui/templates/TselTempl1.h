#pragma once
// The template selection page of the secondary window (mode 63), built
// like the installer page: a help pane over two panel buttons. "View
// Templates" opens the service's template gallery in the browser, first
// offering the installer when template files do not open in this program;
// "Cancel" closes the page.

#include <QFrame>

namespace kelvo::ui {

class HelpPane;
class PanelButton;
class PanelButtonGroup;
class TFormX;

class TselTempl1 : public QFrame {
  Q_OBJECT
public:
  static constexpr int kMode = 63;
  static constexpr int kInstallerMode = 38;
  static constexpr int kGeneralTopic = 1;

  explicit TselTempl1(TFormX &formX);

  void Panel4Click();
  void Panel5Click();
  QString helpText() const;

  QFrame *Panel1 = nullptr; // the help pane's area
  HelpPane *memo1 = nullptr;
  QFrame *Panel7 = nullptr; // the button strip
  PanelButton *Panel4 = nullptr;
  PanelButton *Panel5 = nullptr;
  PanelButtonGroup *buttons = nullptr;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void placeHelpPane();

  TFormX &formX_;
};

void RegisterTemplatePages();

} // namespace kelvo::ui
