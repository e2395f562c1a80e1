/*
 * Edits one address section: five address lines and a country line, each beside a label box, plus
 * a country list and four lock buttons. Initialize reads the section's line group from the
 * document and fills lines and boxes while initializing_ and guard_ keep the handlers from
 * reacting. It then applies the choice, street and country-row rules and lays the rows out. Typing
 * writes through typeLine, and box changes run choiceRule and then the street or country-row rule.
 * A lock click restores its hidden card item. Visibility and lock state feed layoutRows, which
 * runs again after changes that show or hide widgets.
 */
#include "ui/editor/entries/TFrame6.h"

#include "core/document/EntryPageRules.h"
#include "core/document/EntryStore.h"
#include "core/document/TUserInfo.h"
#include "ui/common/PanelButton.h"
#include "ui/common/QtText.h"
#include "ui/editor/entries/CardEditorLink.h"
#include "ui/editor/entries/LockButton.h"
#include "ui/shell/TForm1.h"

#include <QComboBox>
#include <QLineEdit>

namespace kelvo::ui {

namespace {
constexpr int kMargin = 8;
constexpr int kFirstTop = 20;
constexpr int kPitchExtra = 2;
constexpr int kBoxGap = 6;
// The country row is the sixth row (index 5), shared by ComboBox5, Edit6 and ComboBox6.
constexpr int kCountryRow = 5;
// The line each of ComboBox1..4 labels (line 2 has no box).
constexpr int kBoxLine[] = {1, 3, 4, 5};
} // namespace

TFrame6::TFrame6(TForm1 &main, QWidget *parent) : EntryLinesFrame(main, parent) {
  setObjectName(QStringLiteral("Frame6"));
  QLineEdit **lines[] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5, &Edit6};
  QComboBox **boxes[] = {&ComboBox1, &ComboBox2, &ComboBox3, &ComboBox4, &ComboBox5, &ComboBox6};
  LockButton **locks[] = {&Panel6, &Panel7, &Panel8, &Panel9};
  // Each line and box gets a 1-based number n that its handler receives to find it again.
  for (int i = 0; i < 6; ++i) {
    const int n = i + 1;
    *boxes[i] = makeBox(n);
    *lines[i] = makeLine(n);
    lines_[static_cast<std::size_t>(i)] = *lines[i];
    connect(*lines[i], &QLineEdit::textChanged, this, [this, n] { EditChange(n); });
    connect(*boxes[i], &QComboBox::currentIndexChanged, this, [this, n] { ComboBoxChange(n); });
  }
  // Only the first five boxes go into boxes_. Box 5 labels the country row and has no line of its
  // own; ComboBox6, the country list, is handled separately.
  for (int i = 0; i < 5; ++i) {
    Box &b = boxes_[static_cast<std::size_t>(i)];
    b.number = i + 1;
    b.box = *boxes[i];
    b.line = i < 4 ? lines_[static_cast<std::size_t>(kBoxLine[i] - 1)] : nullptr;
  }
  // Locks are numbered 6 to 9 to match lockItem.
  for (int i = 0; i < 4; ++i) {
    *locks[i] = makeLock(i + 6);
    locks_[static_cast<std::size_t>(i)] = *locks[i];
    connect(*locks[i], &PanelButton::clicked, this, [this, i] { LockMouseUp(i + 6); });
  }
  // Each watch returns the card item of its line from values_ when called; Edit6 reports
  // countryValue_ directly.
  for (int i = 0; i < 5; ++i)
    watchLine(lines_[static_cast<std::size_t>(i)], [this, i] { return CardItemOf(values_[static_cast<std::size_t>(i)]); });
  watchLine(Edit6, [this] { return countryValue_; });
}

EntryLinesFrame::Box *TFrame6::boxOf(int number) {
  // Numbers outside 1-5, including the country list's 6, give null.
  if (number < 1 || number > 5)
    return nullptr;
  return &boxes_[static_cast<std::size_t>(number - 1)];
}

void TFrame6::Initialize(PageKind kind) {
  initializing_ = true;
  kind_ = kind;
  page_ = doc().Navigation().TopPage();
  section_ = doc().Navigation().CurrentSection();
  LineGroup group{};
  // The group is looked up as a Section page whatever kind was passed.
  const bool known = GroupOf(PageKind::Section, section_, page_, group);
  EditC->setVisible(false);
  Panel4->setVisible(false);
  Panel5->setVisible(false);
  for (int n = 1; n <= 5; ++n) {
    const EntryLine *row = known ? LineOf(group, n) : nullptr;
    // A missing line keeps value 0, which EditChange treats as nothing to write.
    values_[static_cast<std::size_t>(n - 1)] = row ? row->value : 0;
    lines_[static_cast<std::size_t>(n - 1)]->setText(row ? toQString(doc().GetEntry(row->value)) : QString());
  }
  countryList_ = known ? BoxOf(group, 6) : nullptr;
  countryValue_ = countryList_ ? countryList_->value : 0;
  // The country text is stored under the negated country value.
  Edit6->setText(toQString(doc().GetEntry(-countryValue_)));
  for (Box &b : boxes_) {
    b.row = known ? BoxOf(group, b.number) : nullptr;
    if (b.row)
      fillBox(b);
  }
  {
    // guard_ is raised around the refill, so ComboBoxChange ignores the index changes that clear
    // and addItem cause. The previous value is restored rather than cleared, so an enclosing guard
    // survives.
    const bool was = guard_;
    guard_ = true;
    ComboBox6->clear();
    if (countryList_)
      for (const std::string &name : doc().ChoiceListOf(*countryList_))
        ComboBox6->addItem(toQString(name));
    ComboBox6->setCurrentIndex(CountryListPosition(doc(), countryValue_, false));
    guard_ = was;
  }
  // Locks are set before the rules and layout, which read their visibility.
  updateLocks();
  for (Box &b : boxes_)
    if (b.row)
      choiceRule(b, false);
  streetRule(false);
  layoutRows();
  initializing_ = false;
}

int TFrame6::lockItem(int lock) const {
  switch (lock) {
  case 6:
    return CardItemOf(values_[0]);
  case 7:
    return CardItemOf(values_[1]);
  case 8:
    return CardItemOf(values_[2]);
  case 9:
    return countryValue_;
  default:
    return 0;
  }
}

void TFrame6::updateLocks() {
  for (int lock = 6; lock <= 9; ++lock) {
    const int item = lockItem(lock);
    const TCardItem *it = item ? doc().FindItem(item) : nullptr;
    bool shown = it && it->Hidden;
    // The country lock shows only when its item is hidden and the country label box has a
    // selection.
    if (lock == 9)
      shown = shown && ComboBox5->currentIndex() >= 0;
    locks_[static_cast<std::size_t>(lock - 6)]->setVisible(shown);
  }
}

void TFrame6::layoutRows() {
  const int h = lineHeight();
  const QFontMetrics fm(font());
  // The box width fits the sample label plus 40 pixels, but is at least 120.
  const int boxWidth = std::max(120, fm.horizontalAdvance(QStringLiteral("Professional Title")) + 40);
  const int lineLeft = kMargin + boxWidth + kBoxGap;
  // For example, with line height 20, row 2 starts at 20 + 2 * 22 = 64.
  auto rowTop = [&](int row) { return kFirstTop + row * (h + kPitchExtra); };
  auto lineWidth = [&](bool narrowed) {
    // A line is never narrower than 40 pixels.
    return std::max(40, width() - lineLeft - kMargin - (narrowed ? LockButton::kNarrowing : 0));
  };
  // Lock 6 narrows line 1, lock 7 line 2, lock 8 lines 3-5, lock 9 the country row.
  const bool narrow[] = {!Panel6->isHidden(), !Panel7->isHidden(), !Panel8->isHidden(), !Panel8->isHidden(),
                         !Panel8->isHidden(), !Panel9->isHidden()};
  for (int i = 0; i < 6; ++i) {
    const int w = lineWidth(narrow[i]);
    lines_[static_cast<std::size_t>(i)]->setGeometry(lineLeft, rowTop(i), w, h);
  }
  ComboBox6->setGeometry(lineLeft, rowTop(kCountryRow), lineWidth(narrow[5]), h);
  for (int i = 0; i < 4; ++i)
    boxes_[static_cast<std::size_t>(i)].box->setGeometry(kMargin, rowTop(kBoxLine[i] - 1), boxWidth, h);
  ComboBox5->setGeometry(kMargin, rowTop(kCountryRow), boxWidth, h);
  const int lockRows[] = {0, 1, 2, kCountryRow};
  for (int i = 0; i < 4; ++i) {
    const int row = lockRows[i];
    // Locks are placed at the narrowed end of their line, so they line up whether or not that line
    // is currently narrowed.
    locks_[static_cast<std::size_t>(i)]->setGeometry(lineLeft + lineWidth(true) + 4, rowTop(row), LockButton::kWidth, h);
  }
  // The minimum height is the country row's bottom plus the same 20-pixel margin below.
  const int height = ComboBox5->geometry().bottom() + 1 + kFirstTop;
  setMinimumHeight(height);
}

void TFrame6::resizeEvent(QResizeEvent *event) {
  EntryLinesFrame::resizeEvent(event);
  layoutRows();
}

void TFrame6::streetRule(bool userAction) {
  (void)userAction;
  // With no street label chosen, the whole address hides, locks included. ComboBox1 stays visible
  // so a label can still be picked.
  if (ComboBox1->currentIndex() < 0) {
    for (QLineEdit *l : lines_)
      l->setVisible(false);
    for (QComboBox *c : {ComboBox2, ComboBox3, ComboBox4, ComboBox5, ComboBox6})
      c->setVisible(false);
    for (LockButton *l : locks_)
      l->setVisible(false);
    return;
  }
  for (QComboBox *c : {ComboBox2, ComboBox3, ComboBox4, ComboBox5, ComboBox6})
    c->setVisible(true);
  Edit1->setVisible(true);
  Edit2->setVisible(true);
  Edit3->setVisible(ComboBox2->currentIndex() >= 0);
  Edit4->setVisible(ComboBox3->currentIndex() >= 0);
  Edit5->setVisible(ComboBox4->currentIndex() >= 0);
  updateLocks();
  countryRowRule(false);
}

void TFrame6::countryRowRule(bool userAction) {
  const Box &label = boxes_[4];
  if (!label.row)
    return;
  const int count = ComboBox5->count();
  const int pos = ComboBox5->currentIndex();
  // A negative result means there is no custom position, so the free-text case cannot match.
  const int custom = CustomLabelPosition(doc(), *label.row, count);
  // With the custom label chosen, the country is typed in Edit6 instead of picked from the list.
  if (custom >= 0 && pos == custom) {
    ComboBox6->setVisible(false);
    Edit6->setVisible(true);
    if (userAction)
      focusLine(Edit6);
    return;
  }
  Edit6->setVisible(false);
  ComboBox6->setVisible(pos >= 0);
  // When the country entry reads as 0 and a label is chosen, the list moves to the position
  // CountryListPosition picks for it.
  if (pos >= 0 && doc().GetEntryInt(countryValue_) == 0)
    selectGuarded(ComboBox6, CountryListPosition(doc(), countryValue_, true));
}

// Rewrites the country item's text from its country and follows its tag. The editor selects and
// redraws the item, and repaints the whole card when the tag changed.
void TFrame6::rebuildCountryItem() {
  doc().SetItemText(countryValue_, doc().CountryText(countryValue_));
  const bool tagChanged = doc().FollowTag(countryValue_);
  changed();
  if (CardEditorLink *ed = editor()) {
    ed->SelectItem(countryValue_);
    ed->RedrawItem(countryValue_, true);
    if (tagChanged)
      ed->RepaintCard();
  }
}

void TFrame6::countryLabelChanged() {
  Box &label = boxes_[4];
  // In customize mode nothing else is updated until customizeAccepted runs.
  if (!choiceRule(label, true))
    return; // customize mode
  const int pos = ComboBox5->currentIndex();
  // Any position but 0 treats the country as typed text. With no selection (-1), Edit6 and the
  // stored entry are cleared first, then Edit6's text is written through typeLine.
  if (pos != 0) {
    if (pos < 0) {
      Edit6->clear();
      doc().SetEntry(-countryValue_, std::string());
    }
    typeLine(-countryValue_, Edit6->text(), false);
  } else {
    rebuildCountryItem();
  }
  updateLocks();
  countryRowRule(true);
  layoutRows();
}

void TFrame6::customizeAccepted(Box &b, const std::string &label) {
  // Only the country label, box 5, needs its own handling; the other boxes use the base behaviour.
  if (b.number != 5) {
    EntryLinesFrame::customizeAccepted(b, label);
    return;
  }
  setTagText(b.row->choice, label);
  countryRowRule(true);
  // An empty free-text country is seeded from the list's current name, which EditChange then
  // stores; otherwise the existing text is written again.
  if (!Edit6->isHidden() && Trim(fromQString(Edit6->text())).empty())
    Edit6->setText(ComboBox6->currentText()); // runs the typing path
  else
    typeLine(-countryValue_, Edit6->text(), false);
}

void TFrame6::EditChange(int line) {
  // Changes made while Initialize fills the lines are ignored, so loading does not write back into
  // the document.
  if (initializing_ || line < 1 || line > 6)
    return;
  if (line == 6) {
    // The country line writes only when the address has a country value.
    if (countryValue_)
      typeLine(-countryValue_, Edit6->text(), false);
    return;
  }
  const int value = values_[static_cast<std::size_t>(line - 1)];
  if (value)
    typeLine(value, lines_[static_cast<std::size_t>(line - 1)]->text(), false);
}

void TFrame6::ComboBoxChange(int box) {
  // guard_ and initializing_ both mark programmatic changes that must not count as user choices.
  if (guard_ || initializing_)
    return;
  if (box == 6) {
    // A list change with nothing selected or no country value is ignored. Otherwise the choice is
    // stored, and the editor selects and redraws the item.
    if (!countryValue_ || ComboBox6->currentIndex() < 0)
      return;
    ChooseCountry(doc(), countryValue_, ComboBox6->currentIndex());
    changed();
    if (CardEditorLink *ed = editor()) {
      ed->SelectItem(countryValue_);
      ed->RedrawItem(countryValue_, true);
    }
    return;
  }
  if (box == 5) {
    if (boxes_[4].row && countryValue_)
      countryLabelChanged();
    return;
  }
  Box *b = boxOf(box);
  if (!b || !b->row)
    return;
  if (!choiceRule(*b, true))
    return;
  // Only the street box (1) decides whether the rest of the address shows.
  if (box == 1)
    streetRule(true);
  layoutRows();
}

void TFrame6::LockMouseUp(int lock) {
  const int item = lockItem(lock);
  // The lock hides and the rows relayout only if restoreItem succeeds, so a failed restore leaves
  // the line narrowed.
  if (item && restoreItem(item)) {
    locks_[static_cast<std::size_t>(lock - 6)]->setVisible(false);
    layoutRows();
  }
}

} // namespace kelvo::ui
