#pragma once
// The licence agreement page (mode 37), shown at the first start of a copy
// that is not installed. "I accept" leads to the installer page (mode 38);
// "I do not accept" counts the copy as installed for this run, so Exit then
// closes without offering the installer. The window has no title-bar
// buttons while the page is up.

#include <QFrame>

class QTextEdit;

namespace kelvo::ui {

class PanelButton;
class PanelButtonGroup;
class TFormX;

class Tlicense1 : public QFrame {
  Q_OBJECT
public:
  static constexpr int kMode = 37;
  static constexpr int kInstallerMode = 38;

  explicit Tlicense1(TFormX &formX);

  // The agreement shown on the page (UTF-8 plain text).
  static QString AgreementText(const QString &productTitle);

  void Panel4Click(); // I accept
  void Panel5Click(); // I do not accept

  QTextEdit *Memo1 = nullptr;
  QFrame *Panel7 = nullptr;
  PanelButton *Panel4 = nullptr;
  PanelButton *Panel5 = nullptr;
  PanelButtonGroup *buttons = nullptr;

protected:
  void hideEvent(QHideEvent *event) override;

private:
  TFormX &formX_;
  Qt::WindowFlags previousFlags_;
};

void RegisterLicensePage();

} // namespace kelvo::ui
