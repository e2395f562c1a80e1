#pragma once
// The banner deployment page (secondary window mode 85): the banner
// preview, the destination URL with its scheme, "Use the banner", Apply,
// Test the URL, Deploy the banner and Cancel.

#include "ui/online/PreviewPage.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace kelvo::ui {

class HelpTopics;
class PanelButton;
class TFormX;

class TDeployBanner1 : public PreviewPage {
  Q_OBJECT
public:
  explicit TDeployBanner1(TFormX &formX);

  void FillControls();
  void UseClick();
  void ApplyClick();
  void TestClick();
  void DeployClick();
  void CancelClick();

  QComboBox *ComboBox1 = nullptr;
  QLineEdit *Edit1 = nullptr;
  QCheckBox *CheckBox1 = nullptr;
  PanelButton *Panel1 = nullptr; // Apply
  PanelButton *Panel2 = nullptr; // Test the URL
  PanelButton *Panel3 = nullptr; // Deploy the banner
  PanelButton *Panel4 = nullptr; // Cancel

private:
  bool filling_ = false;
  bool deployed_ = false;
  HelpTopics *help_ = nullptr;
};

} // namespace kelvo::ui
