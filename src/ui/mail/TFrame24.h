#pragma once
// The mail program page of the deployment page: the desktop mail programs
// found on this computer with their identities, then the six mail programs
// to choose from and webmail; their help texts, "Modify settings" and "Edit
// template...", and a preflight line about the service address.

#include <QFrame>
#include <array>
#include <vector>

class QLabel;
class QRadioButton;

namespace kelvo::ui {

class HelpPane;
class PanelButton;
class TForm1;

class TFrame24 : public QFrame {
  Q_OBJECT
public:
  explicit TFrame24(TForm1 &main, QWidget *parent = nullptr);

  // The choice a radio button stands for (top to bottom: Outlook Express,
  // Outlook, EarthLink TotalAccess, Hotmail, Yahoo, Other).
  static int ChoiceOfButton(int index);
  // The secondary window mode "Modify settings" opens for a choice of the
  // six or webmail (0: none).
  static int ModifyModeOf(int choice);
  // The secondary window mode of the note for webmail.
  static constexpr int kWebmailNoteMode = 90;

  // Clicking a choice: help text, stored choice, modify button reset.
  void Choose(int choice);
  int choice() const;

  void ModifyClick();
  void EditTemplateClick();
  // After the modify window applied the changes.
  void SetModified();
  // When the secondary window released the template window.
  void EnableTemplateEditing();
  // After the signature template was saved, and on every new choice.
  void ResetModifyButton();
  bool showsModified() const { return modified_; }
  bool templateEditingEnabled() const { return templateEnabled_; }

  std::array<QRadioButton *, 6> RadioButtons{};
  QRadioButton *RadioButton7 = nullptr; // webmail
  // One per found program (objectName FoundButtonN), each with the label
  // of its location and identities (FoundLabelN).
  std::vector<QRadioButton *> FoundButtons;
  std::vector<QLabel *> FoundLabels;
  QLabel *Preflight = nullptr; // warnings about the service address
  PanelButton *Panel1 = nullptr; // Modify settings
  PanelButton *Panel2 = nullptr; // Edit template...
  HelpPane *RichEdit1 = nullptr;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void showChoiceHelp(int choice);
  void addChoice(QRadioButton *radio, int choice);
  QRadioButton *buttonOf(int choice) const;
  void setCaptionColour(PanelButton *button, bool black);

  TForm1 &main_;
  bool modified_ = false;
  bool templateEnabled_ = true;
  std::vector<std::pair<QRadioButton *, int>> choices_;
};

} // namespace kelvo::ui
