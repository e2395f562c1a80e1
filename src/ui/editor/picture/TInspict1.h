#pragma once
// The insert-picture page (secondary window modes 61 "fits", 60 "larger"
// and 77 "resize background"): the preview on the left, the role and
// clip/adjust options with the scale controls in the middle, the help pane
// on the right, and "Insert" and "Cancel" below. It works on the main
// window's work picture; "Insert" hands it to the editor's PlacePicture.

#include <QFrame>
#include <QImage>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QComboBox;

namespace kelvo::ui {

class HelpPane;
class PanelButton;
class PanelButtonGroup;
class PreviewBox;
class ScaleControls;
class TFormX;

class TInspict1 : public QFrame {
  Q_OBJECT
public:
  TInspict1(TFormX &formX, int mode);

  void InsertClick();
  void CancelClick();

  int mode() const { return mode_; }
  ScaleControls &scaleControls() { return *scale_; }
  // Redraws the preview for the current role at the preview's size.
  void DrawPreview();

  PreviewBox *Image1 = nullptr;  // the preview
  QFrame *Panel2 = nullptr;      // the options
  QCheckBox *CheckBox1 = nullptr; // Insert as picture
  QCheckBox *CheckBox2 = nullptr; // Insert as background
  QCheckBox *CheckBox3 = nullptr; // Clip to the size of the card
  QCheckBox *CheckBox4 = nullptr; // Adjust the card size
  QLabel *Label1 = nullptr;       // Scale
  QLabel *Label2 = nullptr;       // Resize method
  QLineEdit *Edit1 = nullptr;
  PanelButton *UpArrow = nullptr;
  PanelButton *DownArrow = nullptr;
  QComboBox *ComboBox5 = nullptr;
  QFrame *Panel3 = nullptr;       // the right column holding the help pane
  HelpPane *Memo1 = nullptr;
  QFrame *Panel7 = nullptr;       // the bottom bar
  PanelButton *Panel4 = nullptr;  // Insert
  PanelButton *Panel5 = nullptr;  // Cancel
  PanelButtonGroup *buttons = nullptr;

  QSize sizeHint() const override;

protected:
  void resizeEvent(QResizeEvent *event) override;

private:
  QString text(int number) const;
  // The card document's default font: the options and the help pane use it.
  QFont documentFont() const;
  QString topicText(int topic) const;
  void buildOptions();
  void buildScale();
  void buildButtons();
  void buildHelp();

  TFormX &formX_;
  int mode_;
  ScaleControls *scale_ = nullptr;
};

void RegisterInsertPicturePage();

} // namespace kelvo::ui
