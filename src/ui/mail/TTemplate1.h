#pragma once
// The signature template window: the Outlook Express template (mode 11) or
// the Outlook signature (mode 12) as plain text the user may edit and save.

#include <QFrame>
#include <QPointer>

class QTextEdit;

namespace kelvo::ui {

class PanelButton;
class TFrame24;
class TFormX;

class TTemplate1 : public QFrame {
  Q_OBJECT
public:
  TTemplate1(TFormX &formX, int mode);
  ~TTemplate1() override;

  // The window caption: the name part of the file the mode edits.
  static QString CaptionOf(TFormX &formX, int mode);

  void SaveClick();
  void SaveAsClick();
  void CancelClick();

  QTextEdit *RichEdit1 = nullptr;
  PanelButton *Panel1 = nullptr; // Save
  PanelButton *Panel2 = nullptr; // Save as... (Outlook Express only)
  PanelButton *Panel3 = nullptr; // Cancel

private:
  bool outlookExpress() const { return mode_ == 11; }
  void reopen();

  TFormX &formX_;
  int mode_;
  // The mail program page that opened this window, told when it closes.
  QPointer<TFrame24> page_;
};

} // namespace kelvo::ui
