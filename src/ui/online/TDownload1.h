#pragma once
// The sign-in page (secondary window mode 2): user name, password,
// "Remember password", Sign In, Reset and Close.

#include <QFrame>

class QCheckBox;
class QLineEdit;

namespace kelvo::ui {

class PanelButton;
class TFormX;

class TDownload1 : public QFrame {
  Q_OBJECT
public:
  explicit TDownload1(TFormX &formX);

  void SignInClick();
  void ResetClick();
  void CloseClick();

  QLineEdit *Edit1 = nullptr;
  QLineEdit *Edit2 = nullptr;
  QCheckBox *CheckBox1 = nullptr;
  PanelButton *Panel1 = nullptr; // Sign In
  PanelButton *Panel2 = nullptr; // Reset
  PanelButton *Panel3 = nullptr; // Close

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void signIn(bool updateRememberChoice);

  TFormX &formX_;
};

} // namespace kelvo::ui
