#pragma once
// The modify window: the user confirms the changes made to Outlook Express
// (mode 39), Outlook (40) or EarthLink TotalAccess (54).

#include <QFrame>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace kelvo::ui {

class HelpPane;
class HelpTopics;
class PanelButton;
class TFormX;

class TModify1 : public QFrame {
  Q_OBJECT
public:
  static constexpr int kHeight = 256;
  static constexpr int kHeightWithIdentities = 306;

  TModify1(TFormX &formX, int mode);

  int mode() const { return mode_; }

  void Panel4Click();  // Modify settings
  void Panel5Click();  // Cancel
  void Panel12Click(); // Preview
  void CheckBox1Click();
  void CheckBox2Click();
  void CheckBox3Click();
  void CheckBox4Click();
  void CheckBox5Click();
  void CheckBox6Click();
  void Edit1Change();
  void Edit2Change();

  QCheckBox *CheckBox1 = nullptr; // HTML
  QCheckBox *CheckBox2 = nullptr; // no pictures
  QCheckBox *CheckBox3 = nullptr; // signatures on outgoing messages
  QCheckBox *CheckBox4 = nullptr; // signatures on replies and forwards
  QCheckBox *CheckBox5 = nullptr; // Show my card
  QCheckBox *CheckBox6 = nullptr; // Show icon
  QLineEdit *Edit1 = nullptr;     // My name
  QLineEdit *Edit2 = nullptr;     // Signature description (Outlook)
  QComboBox *ComboBox1 = nullptr; // TotalAccess identity
  PanelButton *Panel4 = nullptr;
  PanelButton *Panel5 = nullptr;
  PanelButton *Panel12 = nullptr;
  HelpPane *RichEdit1 = nullptr;

private:
  void keepFixed(QCheckBox *box);
  void setShowCard(bool showCard);

  TFormX &formX_;
  int mode_;
  bool descriptionEdited_ = false;
  HelpTopics *help_ = nullptr;
};

} // namespace kelvo::ui
