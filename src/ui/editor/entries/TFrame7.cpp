/*
 * Edits a list of entry lines, each a label box beside a text line, with a lock button for its
 * card item. Initialize finds the line group for the page kind, section and top page, and keeps
 * only rows that have a choice list. It loads their text, applies the pick or choice rule to each
 * active row, and sizes the page by kind. Typing writes through typeLine, box changes rerun the
 * row's rule, and lock clicks restore a hidden card item. layoutRows stacks the active rows and
 * narrows lines beside shown locks.
 */
#include "ui/editor/entries/TFrame7.h"

#include "core/document/EntryPageRules.h"
#include "core/document/TUserInfo.h"
#include "ui/common/PanelButton.h"
#include "ui/common/QtText.h"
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
// The card item behind lock 2 on the Name page.
constexpr int kNameItem = 1;
} // namespace

TFrame7::TFrame7(TForm1 &main, QWidget *parent) : EntryLinesFrame(main, parent) {
  setObjectName(QStringLiteral("Frame7"));
  QLineEdit **lines[] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5, &Edit6, &Edit7};
  QComboBox **boxes[] = {&ComboBox1, &ComboBox2, &ComboBox3, &ComboBox4, &ComboBox5, &ComboBox6, &ComboBox7};
  LockButton **locks[] = {&Panel6, &Panel7, &Panel8, &Panel9, &Panel10, &Panel11, &Panel12};
  for (int i = 0; i < kLines; ++i) {
    const int n = i + 1;
    *boxes[i] = makeBox(n);
    *lines[i] = makeLine(n);
    *locks[i] = makeLock(n + 5);
    Box &b = boxes_[static_cast<std::size_t>(i)];
    b.number = n;
    b.box = *boxes[i];
    b.line = *lines[i];
    locks_[static_cast<std::size_t>(i)] = *locks[i];
    connect(b.line, &QLineEdit::textChanged, this, [this, n] { EditChange(n); });
    connect(b.box, &QComboBox::currentIndexChanged, this, [this, n] { ComboBoxChange(n); });
    connect(*locks[i], &PanelButton::clicked, this, [this, n] { LockMouseUp(n); });
    // The watch reports the card item of the line's current row, or 0 when the row is inactive.
    watchLine(b.line, [this, i] {
      const Box &bx = boxes_[static_cast<std::size_t>(i)];
      return bx.row ? CardItemOf(bx.row->value) : 0;
    });
  }
}

EntryLinesFrame::Box *TFrame7::boxOf(int number) {
  if (number < 1 || number > kLines)
    return nullptr;
  return &boxes_[static_cast<std::size_t>(number - 1)];
}

bool TFrame7::lineActive(int line) const {
  const Box &b = boxes_[static_cast<std::size_t>(line - 1)];
  return b.row != nullptr;
}

int TFrame7::lockItem(int lock) const {
  if (kind_ == PageKind::Name) {
    if (lock == 2)
      return kNameItem;
    if (lock == 7)
      return CardItemOf(boxes_[6].row ? boxes_[6].row->value : 0);
    return 0;
  }
  const Box &b = boxes_[static_cast<std::size_t>(lock - 1)];
  return b.row ? CardItemOf(b.row->value) : 0;
}

bool TFrame7::lockNarrows(int lock, int line) const {
  if (kind_ == PageKind::Name && lock == 2)
    return line >= 1 && line <= 5;
  return lock == line;
}

void TFrame7::Initialize(PageKind kind) {
  initializing_ = true;
  kind_ = kind;
  page_ = doc().Navigation().TopPage();
  section_ = doc().Navigation().CurrentSection();
  LineGroup group{};
  const bool known = GroupOf(kind, section_, page_, group);
  EditC->setVisible(false);
  Panel4->setVisible(false);
  Panel5->setVisible(false);
  for (Box &b : boxes_) {
    b.row = known ? LineOf(group, b.number) : nullptr;
    // Rows without a choice list count as absent, so their box and line stay hidden and take no
    // layout row.
    if (b.row && b.row->list == ChoiceListKind::None)
      b.row = nullptr;
    b.line->setText(b.row ? toQString(doc().GetEntry(b.row->value)) : QString());
  }
  doc().Navigation().RecomputeStep();
  for (Box &b : boxes_) {
    b.box->setVisible(b.row != nullptr);
    b.line->setVisible(b.row != nullptr);
    if (!b.row)
      continue;
    fillBox(b);
    if (IsPickLine(b.row->list))
      pickRule(b, false);
    else
      choiceRule(b, false);
  }
  updateLocks();
  const int h = lineHeight();
  // Sized for 4 rows on Company, 6 on Name and all lines otherwise. For example, 4 rows of height
  // 20 give 20 + 80 + 6 + 20 = 126. Company is fixed at that height, so the section tabs below get
  // the rest.
  const int rows = kind == PageKind::Company ? 4 : (kind == PageKind::Name ? 6 : kLines);
  pageHeight_ = kFirstTop + rows * h + (rows - 1) * kPitchExtra + kFirstTop;
  setMinimumHeight(pageHeight_);
  if (kind == PageKind::Company)
    setFixedHeight(pageHeight_);
  layoutRows();
  initializing_ = false;
}

void TFrame7::updateLocks() {
  for (int lock = 1; lock <= kLines; ++lock) {
    const int item = lockItem(lock);
    const TCardItem *it = item ? doc().FindItem(item) : nullptr;
    locks_[static_cast<std::size_t>(lock - 1)]->setVisible(it && it->Hidden);
  }
}

void TFrame7::layoutRows() {
  const int h = lineHeight();
  const QFontMetrics fm(font());
  const int boxWidth = std::max(120, fm.horizontalAdvance(QStringLiteral("Professional Title")) + 40);
  const int lineLeft = kMargin + boxWidth + kBoxGap;
  // Rows are packed: inactive lines take no space, so row counts only active lines.
  int row = 0;
  for (int n = 1; n <= kLines; ++n) {
    Box &b = boxes_[static_cast<std::size_t>(n - 1)];
    if (!b.row)
      continue;
    const int top = kFirstTop + row * (h + kPitchExtra);
    ++row;
    bool narrowed = false;
    for (int lock = 1; lock <= kLines; ++lock)
      if (lockNarrows(lock, n) && !locks_[static_cast<std::size_t>(lock - 1)]->isHidden())
        narrowed = true;
    const int lineWidth = std::max(40, width() - lineLeft - kMargin - (narrowed ? LockButton::kNarrowing : 0));
    b.box->setGeometry(kMargin, top, boxWidth, h);
    b.line->setGeometry(lineLeft, top, lineWidth, h);
    // Each lock sits just after its own line's actual end, narrowed or not.
    locks_[static_cast<std::size_t>(n - 1)]->setGeometry(lineLeft + lineWidth + 4, top, LockButton::kWidth, h);
  }
  // While a box is being customized, the edit and its two square buttons are placed over that box,
  // the edit shortened to leave room for both buttons.
  if (customizing_)
    if (Box *b = boxOf(customizing_)) {
      const QRect r = b->box->geometry();
      EditC->setGeometry(r.left(), r.top(), std::max(20, r.width() - 2 * (h + 2)), h);
      Panel4->setGeometry(EditC->geometry().right() + 3, r.top(), h, h);
      Panel5->setGeometry(Panel4->geometry().right() + 3, r.top(), h, h);
    }
}

void TFrame7::resizeEvent(QResizeEvent *event) {
  EntryLinesFrame::resizeEvent(event);
  layoutRows();
}

void TFrame7::pickRule(Box &b, bool userAction) {
  std::vector<std::string> list;
  for (int i = 0; i < b.box->count(); ++i)
    list.push_back(fromQString(b.box->itemText(i)));
  const int pos = b.box->currentIndex();
  // The box items are copied to plain strings so PickLineRule can decide the line's text and
  // visibility.
  const PickOutcome out = PickLineRule(list, pos, userAction);
  if (userAction) {
    // A user pick stores the 1-based position as the row's choice entry.
    doc().SetEntry(b.row->choice, std::to_string(pos + 1));
    changed();
  }
  if (out.setsText)
    b.line->setText(toQString(out.text));
  b.line->setVisible(out.visible);
  // The box goes back to no selection after each pick, so picking the same item again still
  // changes the index and reaches this rule.
  selectGuarded(b.box, -1);
  if (userAction && out.visible)
    focusLine(b.line);
}

void TFrame7::EditChange(int line) {
  // Loading and inactive rows are ignored; inactive rows have no value to write.
  if (initializing_ || line < 1 || line > kLines || !lineActive(line))
    return;
  const Box &b = boxes_[static_cast<std::size_t>(line - 1)];
  typeLine(b.row->value, b.line->text(), true);
}

void TFrame7::ComboBoxChange(int box) {
  if (guard_ || initializing_)
    return;
  Box *b = boxOf(box);
  if (!b || !b->row)
    return;
  if (IsPickLine(b->row->list))
    pickRule(*b, true);
  else
    choiceRule(*b, true);
}

void TFrame7::LockMouseUp(int line) {
  const int item = lockItem(line);
  // The lock hides and the rows relayout only if restoreItem succeeds.
  if (item && restoreItem(item)) {
    locks_[static_cast<std::size_t>(line - 1)]->setVisible(false);
    layoutRows();
  }
}

} // namespace kelvo::ui
