#pragma once
// The page of a desktop mail program found on this computer (Thunderbird,
// Evolution, KMail), built like the modify window: the fixed settings the
// setup makes, the card or icon, "My name", the identities whose signature
// shows the card (all of them checked at first), and the buttons "Modify
// settings", "Restore previous settings", "Cancel" and the preview. The
// changes themselves are the core's (MailHost::desktopSetup()).

#include <QFrame>

#include <array>
#include <string>
#include <vector>

#include "core/mail/MailDiscovery.h"

class QCheckBox;
class QLineEdit;

namespace kelvo::ui {

class HelpPane;
class HelpTopics;
class PanelButton;
class TFormX;

class TModifyDesktop : public QFrame {
  Q_OBJECT
public:
  static constexpr std::array<int, 3> kModes = {91, 92, 93};
  // The mode of a program's page (0: no page for that program).
  static int ModeOf(const std::string &program);
  // The window caption: the program's name.
  static QString CaptionOf(TFormX &formX, int mode);

  TModifyDesktop(TFormX &formX, int mode);

  int mode() const { return mode_; }
  const FoundMailProgram &program() const { return program_; }
  // The addresses of the checked identities.
  std::vector<std::string> chosenAddresses() const;

  void Panel4Click();  // Modify settings
  void Panel5Click();  // Cancel
  void Panel6Click();  // Restore previous settings
  void Panel12Click(); // Preview

  QCheckBox *CheckBox1 = nullptr; // HTML
  QCheckBox *CheckBox2 = nullptr; // no pictures
  QCheckBox *CheckBox3 = nullptr; // signatures on outgoing messages
  QCheckBox *CheckBox5 = nullptr; // Show my card
  QCheckBox *CheckBox6 = nullptr; // Show icon
  QLineEdit *Edit1 = nullptr;     // My name
  std::vector<QCheckBox *> IdentityBoxes; // objectName IdentityBoxN
  PanelButton *Panel4 = nullptr;
  PanelButton *Panel5 = nullptr;
  PanelButton *Panel6 = nullptr;
  PanelButton *Panel12 = nullptr;
  HelpPane *RichEdit1 = nullptr;

private:
  void setShowCard(bool showCard);
  void refreshRestore();

  TFormX &formX_;
  int mode_;
  FoundMailProgram program_;
  HelpTopics *help_ = nullptr;
};

} // namespace kelvo::ui
