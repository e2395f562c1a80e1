#pragma once
// An address section: street (two lines), city, state and postal code, and
// the country row, which shows either the country list or a free-text
// country. The street box decides whether the address shows at all; address
// lines follow existing tags but never create them.

#include "ui/editor/entries/EntryLinesFrame.h"

#include <array>

namespace kelvo::ui {

class TFrame6 : public EntryLinesFrame {
  Q_OBJECT
public:
  TFrame6(TForm1 &main, QWidget *parent);

  void Initialize(PageKind kind);
  void Release() {}

  QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6;
  QComboBox *ComboBox1, *ComboBox2, *ComboBox3, *ComboBox4, *ComboBox5, *ComboBox6;
  LockButton *Panel6, *Panel7, *Panel8, *Panel9;

  void EditChange(int line);
  void ComboBoxChange(int box);
  void LockMouseUp(int lock);
  // The country value of this address (23, 32, 100 or 111).
  int countryValue() const { return countryValue_; }

protected:
  Box *boxOf(int number) override;
  void customizeAccepted(Box &b, const std::string &label) override;
  void resizeEvent(QResizeEvent *event) override;

private:
  void streetRule(bool userAction);
  void countryRowRule(bool userAction);
  void countryLabelChanged();
  void rebuildCountryItem();
  int lockItem(int lock) const;
  void updateLocks();
  void layoutRows();

  std::array<Box, 5> boxes_{};         // ComboBox1..5 with their lines
  std::array<QLineEdit *, 6> lines_{}; // Edit1..6
  std::array<int, 5> values_{};        // value numbers of lines 1-5
  std::array<LockButton *, 4> locks_{};
  const EntryLine *countryList_ = nullptr;
  int countryValue_ = 0;
};

} // namespace kelvo::ui
