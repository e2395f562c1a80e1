#pragma once
// The installer page of the secondary window (modes 32, 38 and 62): two
// shortcut boxes, the measuring units, and two panel buttons. Mode 32 is
// offered when an uninstalled copy exits ("Yes" / "Cancel", both end the
// program); modes 38 (after the licence) and 62 (an older version is
// installed) say "Install now" / "Install later" and lead to the tutorial.

#include "core/install/Installer.h"

#include <QFrame>

class QCheckBox;
class QGroupBox;
class QLabel;

namespace kelvo::ui {

class HelpPane;
class HoverTopics;
class PanelButton;
class PanelButtonGroup;
class TFormX;

class TInstall1 : public QFrame {
  Q_OBJECT
public:
  static constexpr int kUnitsTopic = 1;
  static constexpr int kGeneralTopic = 2;
  static constexpr int kTutorialMode = 59;

  TInstall1(TFormX &formX, int mode);

  // Colours, captions, check boxes, help topic and button sizes for a mode.
  void InitInstallerPage(int mode);
  // Installs with the page's choices; reports a program file that could not
  // be copied and an installation that could not be recorded.
  install::InstallResult Install();

  void Panel4Click();
  void Panel5Click();
  void CheckBox3Click(bool checked);
  void CheckBox4Click(bool checked);

  int mode() const { return mode_; }
  QString topicText(int topic) const;

  HelpPane *memo1 = nullptr;
  QLabel *Image1 = nullptr; // picture 0 of the image list: the program icon
  QFrame *Panel1 = nullptr;
  QCheckBox *CheckBox1 = nullptr;
  QCheckBox *CheckBox2 = nullptr;
  QGroupBox *GroupBox1 = nullptr;
  QCheckBox *CheckBox3 = nullptr;
  QCheckBox *CheckBox4 = nullptr;
  QFrame *Panel7 = nullptr;
  PanelButton *Panel4 = nullptr;
  PanelButton *Panel5 = nullptr;
  PanelButtonGroup *buttons = nullptr;

private:
  void finish(bool setMarker);

  TFormX &formX_;
  int mode_;
  HoverTopics *hover_ = nullptr;
};

// Registers the page for modes 32, 38 and 62.
void RegisterInstallerPage();

} // namespace kelvo::ui
