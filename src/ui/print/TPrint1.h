#pragma once
// The print page (secondary window mode 64): the print options, the unit and
// the six size boxes, edited straight into the main window's print
// settings; "Print" closes the window and starts the print run.

#include "core/graphics/PrintSettings.h"

#include <QFrame>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace kelvo::ui {

class HelpPane;
class PanelButton;
class PanelButtonGroup;
class TFormX;

class TPrint1 : public QFrame {
  Q_OBJECT
public:
  explicit TPrint1(TFormX &formX);

  void PrintClick();
  void CancelClick();

  QCheckBox *CheckBox1 = nullptr; // Include card outlines
  QCheckBox *CheckBox2 = nullptr; // Include crop marks
  QCheckBox *CheckBox3 = nullptr; // Print only a single card
  QCheckBox *CheckBox4 = nullptr; // Print graphics
  QCheckBox *CheckBox5 = nullptr; // Print text
  QRadioButton *RadioButton1 = nullptr; // Inches
  QRadioButton *RadioButton2 = nullptr; // Millimeters
  // Paper width, paper height, card width, card height, left margin, top
  // margin, in the order of PrintBox.
  std::array<QLabel *, kPrintBoxCount> Labels{};
  std::array<QLineEdit *, kPrintBoxCount> Edits{};
  HelpPane *Memo1 = nullptr;
  PanelButton *Panel1 = nullptr; // Print
  PanelButton *Panel2 = nullptr; // Cancel
  PanelButtonGroup *buttons = nullptr;

private:
  QString text(int number) const;
  QString topicText(int topic) const;
  void showTexts();
  void unitChosen(bool inches);
  void typed(PrintBox box);

  TFormX &formX_;
  PrintSettings &settings_;
};

void RegisterPrintPage();

} // namespace kelvo::ui
