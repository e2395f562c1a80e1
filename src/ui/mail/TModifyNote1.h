#pragma once
// The note window: written steps after a change, for the programs set up by
// hand (Other, Hotmail, Yahoo, webmail), for another computer, and the
// banner help.

#include <QFrame>

class QTextEdit;

namespace kelvo::ui {

class PanelButton;
class PanelButtonGroup;
class TFormX;

class TModifyNote1 : public QFrame {
  Q_OBJECT
public:
  TModifyNote1(TFormX &formX, int mode);

  int mode() const { return mode_; }
  // Close this window / Print this text.
  void Panel4MouseUp();
  void Panel5MouseUp();

  QTextEdit *RichEdit1 = nullptr;
  PanelButton *Panel4 = nullptr;
  PanelButton *Panel5 = nullptr;

protected:
  void resizeEvent(QResizeEvent *event) override;

private:
  void setNoteText();

  TFormX &formX_;
  int mode_;
  PanelButtonGroup *group_ = nullptr;
};

} // namespace kelvo::ui
