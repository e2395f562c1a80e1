#pragma once
// A page of entry lines, each with a choice box that names it: the name page
// (lines 1-5 and 7; lines 1 and 5 are pick lines), the company lines at the
// top of the Vivazova page (lines 1-4), or a phone or e-mail section (lines
// 1-7). Typing stores the line and updates its card item and tag.

#include "ui/editor/entries/EntryLinesFrame.h"

#include <array>

namespace kelvo::ui {

class TFrame7 : public EntryLinesFrame {
  Q_OBJECT
public:
  static constexpr int kLines = 7;

  TFrame7(TForm1 &main, QWidget *parent);

  // Builds the page of `kind` for the current top page and section.
  void Initialize(PageKind kind);
  void Release() {}
  // The height the company lines need (bottom of line 4 plus 20).
  int pageHeight() const { return pageHeight_; }

  QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7;
  QComboBox *ComboBox1, *ComboBox2, *ComboBox3, *ComboBox4, *ComboBox5, *ComboBox6, *ComboBox7;
  LockButton *Panel6, *Panel7, *Panel8, *Panel9, *Panel10, *Panel11, *Panel12;

  void EditChange(int line);
  void ComboBoxChange(int box);
  void LockMouseUp(int line);

protected:
  Box *boxOf(int number) override;
  void resizeEvent(QResizeEvent *event) override;

private:
  bool lineActive(int line) const;
  // The card item a line's lock button restores, and whether lock `lock`
  // narrows line `line`.
  int lockItem(int lock) const;
  bool lockNarrows(int lock, int line) const;
  void pickRule(Box &b, bool userAction);
  void updateLocks();
  void layoutRows();

  std::array<Box, kLines> boxes_{};
  std::array<LockButton *, kLines> locks_{};
  int pageHeight_ = 0;
};

} // namespace kelvo::ui
