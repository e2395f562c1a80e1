#pragma once
// What the line-list page (TFrame7) and the address page (TFrame6) share:
// the initializing and programmatic-change guards, the colours, the choice
// rule, customize mode with its box and accept/cancel buttons, the typing
// path into the document, tag retitling, lock buttons, and the calls into
// the graphics editor. The frames keep no data: every change goes into the
// card document at once and marks it modified.

#include "core/document/EntryNumbering.h"

#include <QFrame>
#include <functional>
#include <map>
#include <string>

class QComboBox;
class QLineEdit;

namespace kelvo {
class TUserInfo;
}

namespace kelvo::ui {

class CardEditorLink;
class LockButton;
class PanelButton;
class PanelButtonGroup;
class TForm1;

class EntryLinesFrame : public QFrame {
  Q_OBJECT
public:
  EntryLinesFrame(TForm1 &main, QWidget *parent);

  PageKind kind() const { return kind_; }
  bool initializing() const { return initializing_; }
  // The box being customized, 0 when none.
  int customizingBox() const;

  // Customize mode: the label box, its accept and cancel buttons.
  QLineEdit *EditC = nullptr;
  PanelButton *Panel4 = nullptr;
  PanelButton *Panel5 = nullptr;

  void Panel4MouseUp();
  void Panel5MouseUp();

protected:
  // A choice box with the line it labels (none for the country label box).
  struct Box {
    int number = 0; // ComboBox<number>
    QComboBox *box = nullptr;
    QLineEdit *line = nullptr;
    const EntryLine *row = nullptr;
  };

  TUserInfo &doc();
  CardEditorLink *editor();
  void changed();

  QLineEdit *makeLine(int n);
  QComboBox *makeBox(int n);
  LockButton *makeLock(int n);
  int lineHeight() const { return lineHeight_; }

  // Fills the box's list and selects the stored choice (guarded).
  void fillBox(Box &b);
  void selectGuarded(QComboBox *box, int index);
  // The choice rule of a box. Returns false when it entered customize mode.
  bool choiceRule(Box &b, bool userAction);
  // The label of a tag changed: its right edge stays put.
  void setTagText(int choiceNumber, const std::string &text);
  // The typing path of a line.
  void typeLine(int entryNumber, const QString &text, bool createsTags);
  void focusLine(QLineEdit *line);
  // Lock button released: brings the item back; true when it did.
  bool restoreItem(int cardItem);
  // Entering and leaving a line.
  void watchLine(QLineEdit *line, std::function<int()> cardItem);

  void enterCustomize(Box &b);
  void leaveCustomize();
  // After the custom label was stored and selected: the line is shown and
  // focused. The address page's country label box does its own.
  virtual void customizeAccepted(Box &b, const std::string &label);
  // The box with this number, for customize mode.
  virtual Box *boxOf(int number) = 0;

  bool eventFilter(QObject *watched, QEvent *event) override;

  TForm1 &main_;
  PageKind kind_ = PageKind::Section;
  int section_ = 1;
  int page_ = 1;
  bool initializing_ = false;
  bool guard_ = false;
  int customizing_ = 0;
  PanelButtonGroup *group_ = nullptr;

private:
  int lineHeight_ = 20;
  std::map<QObject *, std::function<int()>> lineItems_;
};

} // namespace kelvo::ui
