#pragma once
// The "Step 3" header of the deployment page's step frame: a bar with the
// step's label and its "Modify settings" button, and a help pane.

#include <QFrame>

class QLabel;

namespace kelvo::ui {

class HelpPane;
class PanelButton;
class TForm1;

class TFrame41 : public QFrame {
  Q_OBJECT
public:
  explicit TFrame41(TForm1 &main, QWidget *parent = nullptr);

  // The header in the main window's step frame, if it exists.
  static TFrame41 *of(TForm1 &main);

  // The header button (and navigation bar's Next at steps 12 and 13).
  void Panel1Click();
  void SetModified();
  bool showsModified() const { return modified_; }

  QLabel *Label1 = nullptr; // "Step 3"
  PanelButton *Panel1 = nullptr;
  HelpPane *RichEdit1 = nullptr;

private:
  TForm1 &main_;
  bool modified_ = false;
};

} // namespace kelvo::ui
