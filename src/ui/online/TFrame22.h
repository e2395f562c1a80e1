#pragma once
// The account detail of the deployment page: the creation form (user
// name, password, re-type, Register) and the signed-in form (the user
// name, read-only).

#include <QFrame>

class QLabel;
class QLineEdit;

namespace kelvo::ui {

class HelpPane;
class HelpTopics;
class PanelButton;
class TForm1;

class TFrame22 : public QFrame {
  Q_OBJECT
public:
  TFrame22(TForm1 &main, QWidget *parent = nullptr);

  // Register is enabled by the user name, password and re-type rule.
  void UpdateRegister();
  void RegisterClick();
  void ShowSignedInForm();

  QLineEdit *Edit1 = nullptr; // user name
  QLineEdit *Edit2 = nullptr; // password
  QLineEdit *Edit3 = nullptr; // re-type
  QLabel *Label2 = nullptr;
  QLabel *Label3 = nullptr;
  PanelButton *Panel1 = nullptr; // Register
  HelpPane *RichEdit1 = nullptr;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void answered(bool accepted);
  void setEditable(bool on);

  TForm1 &main_;
  HelpTopics *help_ = nullptr;
};

} // namespace kelvo::ui
