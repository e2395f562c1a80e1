#pragma once
// The notepad: 100 one-line rows of free text (slogans, brand names), each
// shown on the card (or banner) as the text item 192 + row. The current row
// is always open for typing; Ctrl+Z or the Undo button brings back the text
// the row had when it was selected; a lock button restores a row's item
// erased in the graphics editor. Used as the Miscellaneous tab of the entry
// pages (card notepad) and as the left pane of a banner design.

#include <QFrame>
#include <QString>

class QLineEdit;
class QTableWidget;
class QTextEdit;

namespace kelvo::ui {

class LockButton;
class PanelButton;
class PanelButtonGroup;
class TForm1;

class TFrame8 : public QFrame {
  Q_OBJECT
public:
  static constexpr int kRows = 100;
  static constexpr int kFirstItem = 192;
  enum Mode { CardNotepad = 1, BannerNotepad = 2 };

  TFrame8(TForm1 &main, QWidget *parent);

  void Initialize(int mode);
  // As wide as the design page's left pane, so that a banner's notepad
  // opens at the width a card's entry pages have.
  QSize sizeHint() const override;
  // Remembers the current row in the main window for the next notepad.
  void Release();
  void ShowLock(bool shown);
  // Makes the row of notepad item `item` (192..291) current and focuses it;
  // any other number selects nothing.
  void SelectRow(int item);
  int currentRow() const;
  // The open editor of the current row.
  QLineEdit *rowEditor() const { return editor_; }
  // Gives the keyboard focus to the current row.
  void focusGrid();

  // The notepad row kept by the main window across notepads (0 at start).
  static int RememberedRow(const TForm1 &main);
  static void SetRememberedRow(TForm1 &main, int row);

  QTextEdit *HelpPanel = nullptr;
  QTableWidget *StringGrid1 = nullptr;
  QFrame *Panel2 = nullptr; // bottom bar
  PanelButton *Panel3 = nullptr; // Undo
  LockButton *Panel6 = nullptr;

  void StringGrid1SelectCell(int row);
  void StringGrid1SetEditText(int row, const QString &text);
  void Panel3MouseUp();
  void Panel6MouseUp();
  void Undo(bool focus);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

private:
  void openEditor(int row);
  void closeEditor(int row);
  void layoutPanes();
  void storeRow(int row, const QString &text);

  TForm1 &main_;
  int mode_ = CardNotepad;
  bool initializing_ = false;
  bool skip_ = false;
  QString undoText_;
  QLineEdit *editor_ = nullptr;
  int editorRow_ = -1;
  PanelButtonGroup *group_ = nullptr;
};

} // namespace kelvo::ui
