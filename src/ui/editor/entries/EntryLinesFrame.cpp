/*
 * Holds the behaviour the entry pages share: building scheme-coloured lines, choice boxes and lock
 * buttons, applying the choice rule, running customize mode, and sending typed text and choices
 * into the document while telling the graphics editor what to redraw. Subclasses build the boxes
 * and answer boxOf(), through which choiceRule() and the accept and cancel handlers reach a box's
 * row and line. Document changes end in changed(), which marks the document modified.
 */
#include "ui/editor/entries/EntryLinesFrame.h"

#include "core/document/EntryPageRules.h"
#include "core/document/TUserInfo.h"
#include "ui/common/PanelButton.h"
#include "ui/common/PanelButtonGroup.h"
#include "ui/common/QtText.h"
#include "ui/editor/entries/CardEditorLink.h"
#include "ui/editor/entries/LockButton.h"
#include "ui/shell/TForm1.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace kelvo::ui {

namespace {
// A Base colour is copied to the Button role as well, so widgets drawn with either role get the
// same colour.
void paint(QWidget *w, QPalette::ColorRole role, const QColor &c) {
  QPalette p = w->palette();
  p.setColor(role, c);
  if (role == QPalette::Base)
    p.setColor(QPalette::Button, c);
  w->setPalette(p);
}
} // namespace

EntryLinesFrame::EntryLinesFrame(TForm1 &main, QWidget *parent) : QFrame(parent), main_(main) {
  setAutoFillBackground(true);
  paint(this, QPalette::Window, main_.SchemeColor(3));
  group_ = new PanelButtonGroup(this);
  group_->hoverTimer().setObjectName(QStringLiteral("Timer1"));
  lineHeight_ = QLineEdit().sizeHint().height();

  EditC = new QLineEdit(this);
  EditC->setObjectName(QStringLiteral("EditC"));
  paint(EditC, QPalette::Base, main_.SchemeColor(5));
  EditC->setVisible(false);
  EditC->installEventFilter(this);
  Panel4 = new PanelButton(QString::fromUtf8("\u2713"), this);
  Panel4->setObjectName(QStringLiteral("Panel4"));
  Panel5 = new PanelButton(QString::fromUtf8("\u2715"), this);
  Panel5->setObjectName(QStringLiteral("Panel5"));
  for (PanelButton *b : {Panel4, Panel5}) {
    paint(b, QPalette::Window, main_.SchemeColor(10));
    b->setVisible(false);
    group_->add(b);
  }
  connect(Panel4, &PanelButton::clicked, this, &EntryLinesFrame::Panel4MouseUp);
  connect(Panel5, &PanelButton::clicked, this, &EntryLinesFrame::Panel5MouseUp);
}

TUserInfo &EntryLinesFrame::doc() { return main_.doc(); }

CardEditorLink *EntryLinesFrame::editor() { return EditorOf(main_); }

void EntryLinesFrame::changed() { main_.SetDocumentState(true, true); }

int EntryLinesFrame::customizingBox() const { return customizing_; }

QLineEdit *EntryLinesFrame::makeLine(int n) {
  auto *e = new QLineEdit(this);
  e->setObjectName(QStringLiteral("Edit%1").arg(n));
  paint(e, QPalette::Base, main_.SchemeColor(5));
  return e;
}

QComboBox *EntryLinesFrame::makeBox(int n) {
  auto *c = new QComboBox(this);
  c->setObjectName(QStringLiteral("ComboBox%1").arg(n));
  paint(c, QPalette::Base, main_.SchemeColor(4));
  return c;
}

LockButton *EntryLinesFrame::makeLock(int n) {
  auto *b = new LockButton(QStringLiteral("Panel%1").arg(n), this);
  paint(b, QPalette::Window, main_.SchemeColor(10));
  group_->add(b);
  return b;
}

void EntryLinesFrame::selectGuarded(QComboBox *box, int index) {
  // The previous value is saved and restored rather than cleared, so a call made inside another
  // guarded step leaves that outer guard up.
  const bool was = guard_;
  guard_ = true;
  box->setCurrentIndex(index);
  guard_ = was;
}

void EntryLinesFrame::fillBox(Box &b) {
  const bool was = guard_;
  guard_ = true;
  b.box->clear();
  for (const std::string &entry : doc().ChoiceListOf(*b.row))
    b.box->addItem(toQString(entry));
  b.box->setCurrentIndex(StoredPosition(doc(), b.row->choice, b.box->count()));
  guard_ = was;
}

bool EntryLinesFrame::choiceRule(Box &b, bool userAction) {
  const int count = b.box->count();
  int pos = b.box->currentIndex();
  const int customize = CustomizePosition(b.row->list, count);
  if (customize >= 0 && pos == customize) {
    // Picking the customize entry by hand opens customize mode and skips the rest of the rule;
    // false tells the caller that nothing was stored.
    if (userAction) {
      enterCustomize(b);
      return false;
    }
    selectGuarded(b.box, -1); // a page being built never opens the customize box
    pos = -1;
  }
  // The not-applicable entry counts as no choice: the box shows nothing and the line it labels is
  // emptied.
  if (pos >= 0 && pos == NotApplicablePosition(b.row->list, count)) {
    selectGuarded(b.box, -1);
    pos = -1;
    if (b.line)
      b.line->clear();
  }
  if (userAction) {
    // The choice is stored one-based as text, so no choice (-1) becomes "0" and the first entry
    // becomes "1".
    doc().SetEntry(b.row->choice, std::to_string(pos + 1));
    setTagText(b.row->choice, pos >= 0 ? fromQString(b.box->itemText(pos)) : std::string());
    changed();
  }
  if (b.line) {
    b.line->setVisible(pos >= 0);
    if (userAction && pos >= 0)
      focusLine(b.line);
  }
  return true;
}

void EntryLinesFrame::setTagText(int choiceNumber, const std::string &text) {
  // The tag is found through FoldItemNumber of the choice number; when the document has no such
  // item, nothing changes.
  const int item = FoldItemNumber(choiceNumber);
  if (!doc().FindItem(item))
    return;
  CardEditorLink *ed = editor();
  // The old area is erased before retitling and the item is redrawn after, so a narrower new title
  // leaves no trace of the old one.
  if (ed)
    ed->EraseItemArea(item);
  doc().RetitleTag(choiceNumber, text);
  if (ed)
    ed->RedrawItem(item, false);
}

void EntryLinesFrame::typeLine(int entryNumber, const QString &text, bool createsTags) {
  if (initializing_)
    return;
  const TypedLine r = TypeLine(doc(), entryNumber, fromQString(text), createsTags);
  changed();
  CardEditorLink *ed = editor();
  if (!ed)
    return;
  if (r.tagCreated)
    ed->RedrawItem(r.tagItem, false);
  ed->SelectItem(r.cardItem);
  ed->RedrawItem(r.cardItem, true);
  if (r.tagFollowed) {
    const TCardItem *tag = doc().FindItem(r.tagItem);
    if (tag && tag->Hidden)
      ed->EraseItemArea(r.tagItem);
    else
      ed->RedrawItem(r.tagItem, false);
  }
}

void EntryLinesFrame::focusLine(QLineEdit *line) {
  if (!line || line->isHidden())
    return;
  line->setFocus();
  line->deselect();
  line->setCursorPosition(line->text().size());
}

bool EntryLinesFrame::restoreItem(int cardItem) {
  group_->resetBevels();
  if (!RestoreItem(doc(), cardItem))
    return false;
  changed();
  if (CardEditorLink *ed = editor())
    ed->RepaintCard();
  return true;
}

void EntryLinesFrame::watchLine(QLineEdit *line, std::function<int()> cardItem) {
  // The callback is asked for the item at each focus-in rather than storing a number, so it
  // follows later changes to the document.
  lineItems_[line] = std::move(cardItem);
  line->installEventFilter(this);
}

void EntryLinesFrame::enterCustomize(Box &b) {
  const QRect r = b.box->geometry();
  const int h = r.height();
  // The custom label is stored under the negative of the choice's entry number.
  EditC->setText(toQString(doc().GetEntry(-b.row->choice)));
  // The label box takes the combo box's place, minus room for two square buttons of the box's
  // height with 2-pixel gaps, and is at least 20 wide: a 200 by 22 box gives a 152-wide label box.
  EditC->setGeometry(r.left(), r.top(), std::max(20, r.width() - 2 * (h + 2)), h);
  Panel4->setGeometry(EditC->geometry().right() + 3, r.top(), h, h);
  Panel5->setGeometry(Panel4->geometry().right() + 3, r.top(), h, h);
  b.box->setVisible(false);
  group_->resetBevels();
  EditC->setVisible(true);
  EditC->raise();
  EditC->setFocus();
  EditC->deselect();
  EditC->setCursorPosition(EditC->text().size());
  Panel4->setVisible(true);
  Panel5->setVisible(true);
  customizing_ = b.number;
}

void EntryLinesFrame::leaveCustomize() {
  EditC->setVisible(false);
  Panel4->setVisible(false);
  Panel5->setVisible(false);
  if (Box *b = boxOf(customizing_))
    b->box->setVisible(true);
  customizing_ = 0;
}

void EntryLinesFrame::Panel4MouseUp() {
  Box *b = boxOf(customizing_);
  if (!b) {
    leaveCustomize();
    return;
  }
  doc().SetEntry(-b->row->choice, fromQString(EditC->text()));
  const std::string label = doc().GetEntry(-b->row->choice);
  fillBox(*b);
  // The custom label is taken to sit third from the end of the refilled list: with 10 entries it
  // is index 7, stored as "8".
  const int pos = b->box->count() - 3;
  selectGuarded(b->box, pos);
  doc().SetEntry(b->row->choice, std::to_string(pos + 1));
  changed();
  customizeAccepted(*b, label);
  leaveCustomize();
}

void EntryLinesFrame::customizeAccepted(Box &b, const std::string &label) {
  setTagText(b.row->choice, label);
  if (b.line) {
    b.line->setVisible(true);
    focusLine(b.line);
  }
}

void EntryLinesFrame::Panel5MouseUp() {
  // The box is looked up before leaveCustomize() clears customizing_; its selection then goes back
  // to the stored choice, so the customize entry does not stay selected.
  Box *b = boxOf(customizing_);
  leaveCustomize();
  if (b)
    selectGuarded(b->box, StoredPosition(doc(), b->row->choice, b->box->count()));
}

bool EntryLinesFrame::eventFilter(QObject *watched, QEvent *event) {
  if (watched == EditC && event->type() == QEvent::KeyPress) {
    auto *key = static_cast<QKeyEvent *>(event);
    // Return and Enter in the label box accept it as the tick button does, and the key is
    // consumed.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      Panel4MouseUp();
      return true;
    }
  }
  auto it = lineItems_.find(watched);
  if (it != lineItems_.end()) {
    // Entering a watched line selects and redraws its card item only once the document is
    // modified; leaving it repaints the whole card unless initializing_ is set.
    if (event->type() == QEvent::FocusIn && doc().modified) {
      if (CardEditorLink *ed = editor()) {
        const int item = it->second();
        ed->SelectItem(item);
        ed->RedrawItem(item, true);
      }
    } else if (event->type() == QEvent::FocusOut && !initializing_) {
      if (CardEditorLink *ed = editor())
        ed->RepaintCard();
    }
  }
  return QFrame::eventFilter(watched, event);
}

} // namespace kelvo::ui
