/*
 * Runs the notepad: a one-column table of kRows rows, where row r edits document entry kFirstItem
 * + r. A QLineEdit cell widget sits on the current row; it is opened and closed on each
 * currentCellChanged. Every text change flows from the editor's textChanged to
 * StringGrid1SetEditText and then to storeRow, which writes both the entry and the item text,
 * marks the document changed and updates the card editor. undoText_ holds the row's text as it was
 * when the row was selected, and skip_ and initializing_ gate which notifications get stored.
 * Initialize must follow construction: it colours the panes, fills the rows and opens the editor
 * on the row remembered in the main window.
 */
#include "ui/editor/notes/TFrame8.h"

#include "core/document/EntryStore.h"
#include "core/document/TUserInfo.h"
#include "ui/common/PanelButton.h"
#include "ui/common/PanelButtonGroup.h"
#include "ui/common/QtText.h"
#include "ui/editor/entries/CardEditorLink.h"
#include "ui/editor/entries/LockButton.h"
#include "ui/editor/entries/TFrame5.h"
#include "ui/shell/TForm1.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextEdit>

namespace kelvo::ui {

namespace {
// Text numbers for main_.lang().GetText and help topics for the card editor's ShowHelp.
constexpr int kTextUndo = 2910;
constexpr int kTextCardHelp = 2911;
constexpr int kTextBannerHelp = 2912;
constexpr int kHelpMoveText = 200;
constexpr int kHelpLock = 3202;
// Layout sizes in pixels: the outer margin, the help pane height, the bottom bar height and the
// bar's gap above the frame's bottom edge.
constexpr int kEdge = 6;
constexpr int kHelpHeight = 42;
constexpr int kBarHeight = 32;
constexpr int kBarBottom = 12;

// Autofill is switched on because a palette colour alone does not make a plain widget paint its
// background.
void paint(QWidget *w, QPalette::ColorRole role, const QColor &c) {
  QPalette p = w->palette();
  p.setColor(role, c);
  w->setPalette(p);
  w->setAutoFillBackground(true);
}
} // namespace

int TFrame8::RememberedRow(const TForm1 &main) {
  const int row = main.notepadRow;
  // A stored row outside 0..99 falls back to 0; for example, 150 gives row 0.
  return row >= 0 && row < kRows ? row : 0;
}

void TFrame8::SetRememberedRow(TForm1 &main, int row) { main.notepadRow = row; }

TFrame8::TFrame8(TForm1 &main, QWidget *parent) : QFrame(parent), main_(main) {
  setObjectName(QStringLiteral("Frame8"));
  group_ = new PanelButtonGroup(this);
  group_->hoverTimer().setObjectName(QStringLiteral("Timer1"));

  HelpPanel = new QTextEdit(this);
  HelpPanel->setObjectName(QStringLiteral("HelpPanel"));
  HelpPanel->setReadOnly(true);
  HelpPanel->setFrameShape(QFrame::NoFrame);
  HelpPanel->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  HelpPanel->setFocusPolicy(Qt::NoFocus);

  StringGrid1 = new QTableWidget(kRows, 1, this);
  StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
  StringGrid1->horizontalHeader()->setVisible(false);
  StringGrid1->verticalHeader()->setVisible(false);
  StringGrid1->horizontalHeader()->setStretchLastSection(true);
  StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers); // the row editor is always open
  StringGrid1->installEventFilter(this);
  // Every row gets an item up front, so later item(r, 0) calls always find one.
  for (int r = 0; r < kRows; ++r)
    StringGrid1->setItem(r, 0, new QTableWidgetItem);
  connect(StringGrid1, &QTableWidget::currentCellChanged, this,
          [this](int row, int, int previous, int) {
            // The old row's editor is closed before the new one opens. openEditor copies the
            // item's text before StringGrid1SelectCell reads it as the undo text.
            if (previous >= 0)
              closeEditor(previous);
            if (row >= 0) {
              openEditor(row);
              StringGrid1SelectCell(row);
            }
          });

  Panel2 = new QFrame(this);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  Panel3 = new PanelButton(QString(), Panel2);
  Panel3->setObjectName(QStringLiteral("Panel3"));
  Panel6 = new LockButton(QStringLiteral("Panel6"), Panel2);
  group_->add(Panel3);
  group_->add(Panel6);
  Panel6->installEventFilter(this);
  connect(Panel3, &PanelButton::clicked, this, &TFrame8::Panel3MouseUp);
  connect(Panel6, &PanelButton::clicked, this, &TFrame8::Panel6MouseUp);
}

void TFrame8::Initialize(int mode) {
  mode_ = mode;
  paint(this, QPalette::Window, main_.SchemeColor(3));
  paint(Panel2, QPalette::Window, main_.SchemeColor(9));
  paint(Panel3, QPalette::Window, main_.SchemeColor(10));
  paint(Panel6, QPalette::Window, main_.SchemeColor(10));
  QPalette help = HelpPanel->palette();
  help.setColor(QPalette::Base, main_.SchemeColor(4));
  HelpPanel->setPalette(help);
  Panel3->setCaption(toQString(main_.lang().GetText(kTextUndo)));
  Panel3->setVisible(false);
  Panel6->setVisible(false);
  // Only the card and banner modes show the help pane; any other mode value hides it.
  const bool withHelp = mode == CardNotepad || mode == BannerNotepad;
  HelpPanel->setVisible(withHelp);
  if (withHelp)
    HelpPanel->setPlainText(
        toQString(main_.lang().GetText(mode == CardNotepad ? kTextCardHelp : kTextBannerHelp)));

  // The height of "Wg" covers both ascenders and descenders, and 4 pixels of padding are added.
  const int rowHeight = QFontMetrics(font()).boundingRect(QStringLiteral("Wg")).height() + 4;
  StringGrid1->verticalHeader()->setMinimumSectionSize(rowHeight);
  StringGrid1->verticalHeader()->setDefaultSectionSize(rowHeight);
  layoutPanes();

  const int row = RememberedRow(main_);
  const TCardItem *item = main_.doc().FindItem(kFirstItem + row);
  ShowLock(item && item->Hidden);
  // Guards the fill below: the selection it triggers records the undo text but stores nothing and
  // does not tell the card editor.
  initializing_ = true;
  for (int r = 0; r < kRows; ++r)
    StringGrid1->item(r, 0)->setText(toQString(main_.doc().GetEntry(kFirstItem + r)));
  StringGrid1->setCurrentCell(row, 0);
  if (editorRow_ != row) // the row was current already
    openEditor(row);
  initializing_ = false;
}

// The width comes from the entry pages' pane width; the height is the frame's default.
QSize TFrame8::sizeHint() const { return {TFrame5::PaneWidth(main_, font()), QFrame::sizeHint().height()}; }

// Must be called before the frame goes away, or the next notepad reopens on the previously
// remembered row.
void TFrame8::Release() { SetRememberedRow(main_, currentRow()); }

int TFrame8::currentRow() const {
  const int row = StringGrid1->currentRow();
  // With no current cell (-1) this reports row 0.
  return row < 0 ? 0 : row;
}

void TFrame8::ShowLock(bool shown) { Panel6->setVisible(shown); }

void TFrame8::focusGrid() {
  if (editor_)
    editor_->setFocus();
  else
    StringGrid1->setFocus();
}

void TFrame8::SelectRow(int item) {
  if (item < kFirstItem || item >= kFirstItem + kRows)
    return; // 292 and beyond have no row
  // For example, item 195 maps to row 3.
  const int row = item - kFirstItem;
  if (StringGrid1->currentRow() != row)
    StringGrid1->setCurrentCell(row, 0);
  SetRememberedRow(main_, row);
  // Only the banner notepad refreshes the lock here; the card notepad's lock is set on selection
  // and in Initialize.
  if (mode_ == BannerNotepad) {
    const TCardItem *it = main_.doc().FindItem(item);
    ShowLock(it && it->Hidden);
  }
  focusGrid();
}

void TFrame8::openEditor(int row) {
  // Opening on the row that already has the editor is a no-op, so a repeated selection does not
  // replace the editor.
  if (editor_ && editorRow_ == row)
    return;
  editor_ = new QLineEdit(StringGrid1);
  editor_->setObjectName(QStringLiteral("StringGrid1Editor"));
  editor_->setFrame(false);
  // The text is set before textChanged is connected, so loading the row's text stores nothing.
  editor_->setText(StringGrid1->item(row, 0)->text());
  editor_->installEventFilter(this);
  editorRow_ = row;
  // The lambda captures the row, so each edit goes to the row the editor was opened on; the item
  // text is mirrored before the store.
  connect(editor_, &QLineEdit::textChanged, this, [this, row](const QString &text) {
    StringGrid1->item(row, 0)->setText(text);
    StringGrid1SetEditText(row, text);
  });
  // setCellWidget hands ownership of the editor to the table.
  StringGrid1->setCellWidget(row, 0, editor_);
  StringGrid1->scrollToItem(StringGrid1->item(row, 0));
}

void TFrame8::closeEditor(int row) {
  if (!editor_ || editorRow_ != row)
    return;
  // Focus is read before removal; otherwise deleting the focused editor would leave no widget with
  // focus, and the grid takes it instead.
  const bool hadFocus = editor_->hasFocus();
  // The filter is removed and the pointer cleared first, so no event reaches the filter for an
  // editor being deleted.
  editor_->removeEventFilter(this);
  editor_ = nullptr;
  editorRow_ = -1;
  StringGrid1->removeCellWidget(row, 0); // deletes the editor
  if (hadFocus)
    StringGrid1->setFocus();
}

void TFrame8::StringGrid1SelectCell(int row) {
  // The row's text at selection time is what Undo brings back; a fresh selection has nothing to
  // undo, so the button is hidden.
  undoText_ = StringGrid1->item(row, 0)->text();
  Panel3->setVisible(false);
  SetRememberedRow(main_, row);
  if (initializing_)
    return;
  const int number = kFirstItem + row;
  if (CardEditorLink *ed = EditorOf(main_)) {
    ed->SelectItem(number);
    ed->RedrawItem(number, true);
    // Set after the card editor is told of the selection, so the next text notification that only
    // repeats the row's text is not stored.
    skip_ = true;
  }
  const TCardItem *item = main_.doc().FindItem(number);
  ShowLock(item && item->Hidden);
}

// Writes the text both as the entry and as the item's text, marks the document changed, and points
// the card editor at the item.
void TFrame8::storeRow(int row, const QString &text) {
  const int number = kFirstItem + row;
  TUserInfo &doc = main_.doc();
  doc.SetEntry(number, fromQString(text));
  doc.SetItemText(number, fromQString(text));
  main_.SetDocumentState(true, true);
  if (CardEditorLink *ed = EditorOf(main_)) {
    ed->SelectItem(number);
    ed->RedrawItem(number, true);
    ed->ShowHelp(kHelpMoveText);
  }
}

void TFrame8::StringGrid1SetEditText(int row, const QString &text) {
  const bool hasItem = main_.doc().FindItem(kFirstItem + row) != nullptr;
  // Blank or whitespace-only text on a row with no item stores nothing; for example, typing spaces
  // into an empty row creates no item.
  if (Trim(fromQString(text)).empty() && !hasItem) {
    skip_ = false; // an empty row never creates an item
    return;
  }
  if (skip_) {
    skip_ = false;
    // Only a notification that repeats the row's text is skipped: a change
    // made without a key (pasted or dropped with the mouse) is an edit.
    if (text == undoText_)
      return;
  }
  if (initializing_)
    return;
  storeRow(row, text);
  // The Undo button shows only while the current row differs from its text at selection. Typing
  // back to the original hides it again.
  if (row == StringGrid1->currentRow())
    Panel3->setVisible(text != undoText_);
}

void TFrame8::Undo(bool focus) {
  const int row = currentRow();
  skip_ = false;
  if (editor_ && editorRow_ == row) {
    // The blocker stops the editor's textChanged from storing; the store is done once below, under
    // the same empty-row rule as StringGrid1SetEditText.
    const QSignalBlocker block(editor_);
    editor_->setText(undoText_);
  }
  StringGrid1->item(row, 0)->setText(undoText_);
  if (!Trim(fromQString(undoText_)).empty() || main_.doc().FindItem(kFirstItem + row))
    storeRow(row, undoText_);
  Panel3->setVisible(false);
  if (focus)
    focusGrid();
}

void TFrame8::Panel3MouseUp() {
  // Button bevels are reset before acting, so the group shows no pressed look after the click.
  group_->resetBevels();
  Undo(false);
}

void TFrame8::Panel6MouseUp() {
  group_->resetBevels();
  const int number = kFirstItem + currentRow();
  TCardItem *item = main_.doc().FindItem(number);
  // Acts only when the current row's item exists and is hidden; otherwise the click does nothing.
  if (!item || !item->Hidden)
    return;
  main_.doc().SetItemHidden(number, false);
  ShowLock(false);
  main_.SetDocumentState(true, true);
  if (CardEditorLink *ed = EditorOf(main_))
    ed->RedrawItem(number, !skip_);
}

bool TFrame8::eventFilter(QObject *watched, QEvent *event) {
  // Hovering the lock shows its help, and the event still passes on to the button.
  if (watched == Panel6 && event->type() == QEvent::Enter) {
    if (CardEditorLink *ed = EditorOf(main_))
      ed->ShowHelp(kHelpLock);
  }
  if ((watched == editor_ || watched == StringGrid1) &&
      (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
    auto *key = static_cast<QKeyEvent *>(event);
    // Ctrl+Z is tested as well as the platform's standard undo sequence, so it works where the two
    // differ.
    const bool undo = key->matches(QKeySequence::Undo) ||
                      (key->key() == Qt::Key_Z && (key->modifiers() & Qt::ControlModifier));
    // Accepting the shortcut override makes Qt deliver the key as a KeyPress, which the branch
    // below turns into Undo.
    if (event->type() == QEvent::ShortcutOverride) {
      if (undo) {
        event->accept(); // ours, not the line editor's own undo
        return true;
      }
      return QFrame::eventFilter(watched, event);
    }
    skip_ = false; // any key typed into the grid
    if (undo) {
      Undo(true);
      return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // Enter moves to the next row and wraps around, so row 99 goes to row 0.
      const int next = (currentRow() + 1) % kRows;
      StringGrid1->setCurrentCell(next, 0);
      focusGrid();
      return true;
    }
  }
  return QFrame::eventFilter(watched, event);
}

void TFrame8::resizeEvent(QResizeEvent *event) {
  QFrame::resizeEvent(event);
  layoutPanes();
}

// Lays the panes out from the frame's size. For example, a height of 400 puts the bar's top at
// 356. With help shown, the grid starts at 54 and is 356 - 6 - 54 = 296 high.
void TFrame8::layoutPanes() {
  const int w = width();
  const int h = height();
  const int barTop = h - kBarBottom - kBarHeight;
  // std::max keeps widths and heights non-negative when the frame is smaller than its margins.
  Panel2->setGeometry(kEdge, barTop, std::max(0, w - 2 * kEdge), kBarHeight);
  QFont bold = Panel3->font();
  bold.setBold(true);
  const QFontMetrics m(bold);
  // The button's width follows its bold caption, so a longer undo text widens it and moves the
  // lock to the right.
  const int bw = m.horizontalAdvance(Panel3->caption()) + 16;
  const int bh = m.height() + 7;
  // Centres the buttons vertically in the bar, one pixel lower.
  const int top = (kBarHeight - bh) / 2 + 1;
  Panel3->setGeometry(8, top, bw, bh);
  Panel6->setGeometry(2 * 8 + bw, top, LockButton::kWidth, bh);
  const int gridTop = HelpPanel->isHidden() ? kEdge : kEdge + kHelpHeight + kEdge;
  if (!HelpPanel->isHidden())
    HelpPanel->setGeometry(kEdge, kEdge, std::max(0, w - 2 * kEdge), kHelpHeight);
  StringGrid1->setGeometry(kEdge, gridTop, std::max(0, w - 2 * kEdge), std::max(0, barTop - kEdge - gridTop));
}

} // namespace kelvo::ui
