#pragma once
// The card deployment options page (secondary window mode 67): the card
// preview where the links can be tried, the four click permissions, the
// highlight colour, and Deploy the card, Cancel and Learn more.

#include "ui/online/PreviewPage.h"

#include <cstdint>

class QCheckBox;
class QLabel;

namespace kelvo::ui {

class ColourList;
class HelpPane;
class HelpTopics;
class PanelButton;
class TFormX;

class TDeploy1 : public PreviewPage {
  Q_OBJECT
public:
  explicit TDeploy1(TFormX &formX);

  void CheckBoxClick(int permission);
  // A colour chosen from the list or set up with "Customize...".
  void ColorChosen(std::uint32_t color);
  void DeployClick();
  void CancelClick();
  void LearnMoreClick();
  // The preview's pointer (card pixels): hover highlight and click.
  void PreviewMove(int x, int y);
  void PreviewClick();
  int shownLink() const { return shownLink_; }

  QCheckBox *CheckBox1 = nullptr; // e-mail
  QCheckBox *CheckBox2 = nullptr; // Web site
  QCheckBox *CheckBox3 = nullptr; // street
  QCheckBox *CheckBox4 = nullptr; // vCard
  QLabel *Label1 = nullptr; // "Highlight color"
  ColourList *ComboBox1 = nullptr;
  PanelButton *Panel1 = nullptr; // Deploy the card
  PanelButton *Panel2 = nullptr; // Cancel
  PanelButton *Panel3 = nullptr; // Learn more...
  HelpPane *RichEdit1 = nullptr;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void recompute();

  int shownLink_ = 0;
  bool deployed_ = false;
  HelpTopics *help_ = nullptr;
};

} // namespace kelvo::ui
