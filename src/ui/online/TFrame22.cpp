/*
 * Builds the account registration form: user name, password, re-typed password, Register and a
 * help pane. Each text change runs UpdateRegister, which enables Register and marks its caption
 * from RegisterEnabled. RegisterClick checks the characters, locks the fields and installs a
 * one-shot onRegisterAnswer callback on the session before sending the register command. The
 * answer reaches answered, which shows the signed-in form on success and otherwise unlocks the
 * fields. A frame built while already signed in goes straight to the signed-in form.
 */
#include "ui/online/TFrame22.h"

#include "core/online/AccountRules.h"
#include "core/service/UserName.h"
#include "ui/common/HelpPane.h"
#include "ui/common/HelpTopics.h"
#include "ui/common/MessageBoxes.h"
#include "ui/common/PanelButton.h"
#include "ui/common/QtText.h"
#include "ui/online/OnlineSession.h"
#include "ui/shell/TForm1.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace kelvo::ui {

TFrame22::TFrame22(TForm1 &main, QWidget *parent) : QFrame(parent), main_(main) {
  setObjectName(QStringLiteral("Frame22"));
  auto *grid = new QGridLayout(this);
  auto *label1 = new QLabel(OnlineText(main, 209, "User name"), this);
  Label2 = new QLabel(OnlineText(main, 210, "Password"), this);
  Label3 = new QLabel(OnlineText(main, 214, "Re-type"), this);
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit2 = new QLineEdit(this);
  Edit2->setObjectName(QStringLiteral("Edit2"));
  Edit2->setEchoMode(QLineEdit::Password);
  Edit3 = new QLineEdit(this);
  Edit3->setObjectName(QStringLiteral("Edit3"));
  Edit3->setEchoMode(QLineEdit::Password);
  grid->addWidget(label1, 0, 0);
  grid->addWidget(Edit1, 0, 1);
  grid->addWidget(Label2, 1, 0);
  grid->addWidget(Edit2, 1, 1);
  grid->addWidget(Label3, 2, 0);
  grid->addWidget(Edit3, 2, 1);
  Panel1 = new PanelButton(OnlineText(main, 239, "Register"), this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->fitToCaption(font());
  grid->addWidget(Panel1, 3, 1, Qt::AlignLeft);
  RichEdit1 = new HelpPane(this);
  RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
  grid->addWidget(RichEdit1, 4, 0, 1, 2);
  grid->setRowStretch(4, 1);
  grid->setColumnStretch(1, 1);
  help_ = new HelpTopics(this, RichEdit1);
  help_->define(240, OnlineTexts(main, {240, 241}));
  help_->define(242, OnlineTexts(main, {242, 243}));
  help_->define(244, OnlineTexts(main, {244}));
  help_->define(298, OnlineTexts(main, {298}));
  help_->showOnFocus(Edit1, 240);
  help_->showOnFocus(Edit2, 242);
  help_->showOnFocus(Edit3, 244);
  // Over Register its topic shows also while it is disabled: it says what
  // the button is waiting for.
  help_->addButton(Panel1, 298);
  help_->showOver(Panel1, 298);
  for (QLineEdit *e : {Edit1, Edit2, Edit3}) {
    e->setMaximumWidth(260);
    // Any change in any of the three fields re-evaluates Register.
    connect(e, &QLineEdit::textChanged, this, [this] { UpdateRegister(); });
    e->installEventFilter(this);
  }
  connect(Panel1, &PanelButton::clicked, this, [this] { RegisterClick(); });
  // The name must be longer than two characters here too; otherwise the form starts empty with the
  // focus on the user name.
  if (main.signedInUserName.size() > 2) {
    ShowSignedInForm();
  } else {
    UpdateRegister();
    Edit1->setFocus();
  }
}

void TFrame22::UpdateRegister() {
  const bool on = RegisterEnabled(fromQString(Edit1->text()), fromQString(Edit2->text()), fromQString(Edit3->text()));
  Panel1->setButtonEnabled(on);
  // The caption starts with a tick when Register is enabled and a cross when it is not.
  Panel1->setCaption((on ? QStringLiteral("\u2714 ") : QStringLiteral("\u2716 ")) +
                     OnlineText(main_, 239, "Register"));
}

bool TFrame22::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    auto *edit = qobject_cast<QLineEdit *>(watched);
    // Enter registers only when Register itself would: a re-type that
    // differs must never become the account's password.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && edit && !edit->isReadOnly()) {
      if (Panel1->buttonEnabled())
        RegisterClick();
      // Enter is consumed even when Register is disabled, so it never reaches the edit or the
      // window.
      return true;
    }
  }
  return QFrame::eventFilter(watched, event);
}

void TFrame22::setEditable(bool on) {
  for (QLineEdit *e : {Edit1, Edit2, Edit3})
    e->setReadOnly(!on);
}

void TFrame22::RegisterClick() {
  // This guard also blocks a second request while one is pending, since the fields are read-only
  // then.
  if (!Panel1->buttonEnabled() || Edit1->isReadOnly())
    return;
  const std::string user = fromQString(Edit1->text());
  const std::string password = fromQString(Edit2->text());
  // Letters and digits are checked here, after RegisterEnabled has allowed the click, and failing
  // text leaves the form as it was.
  if (!IsLettersAndDigits(user) || !IsLettersAndDigits(password)) {
    MessageBoxes::warning(this, OnlineText(main_, 0, ""),
                          OnlineText(main_, 993, "Sorry, the user-name and password cannot contain any special characters."));
    return;
  }
  OnlineSession *s = OnlineSession::of(main_);
  // Without a session nothing is sent, and the fields stay editable.
  if (!s)
    return;
  Panel1->setButtonEnabled(false);
  setEditable(false);
  // The callback holds a QPointer, so an answer arriving after this frame is deleted does nothing.
  QPointer<TFrame22> self(this);
  s->onRegisterAnswer = [self](const std::string &answer) {
    if (self)
      self->answered(!answer.empty());
  };
  s->ShowMode(5);
  s->RequestCommand(OnlineSession::kRegister, user, password);
}

void TFrame22::answered(bool accepted) {
  // The callback is cleared first, so later answers no longer reach this frame.
  if (OnlineSession *s = OnlineSession::of(main_))
    s->onRegisterAnswer = nullptr;
  if (accepted) {
    ShowSignedInForm();
    return;
  }
  // On refusal the fields unlock and Register is re-evaluated from the kept text.
  setEditable(true);
  UpdateRegister();
  Edit1->setFocus();
  Edit1->end(false);
}

void TFrame22::ShowSignedInForm() {
  // The field shows the session's signed-in name, not the typed text.
  Edit1->setText(toQString(main_.signedInUserName));
  Edit1->setReadOnly(true);
  QPalette p = Edit1->palette();
  p.setColor(QPalette::Base, main_.SchemeColor(7));
  Edit1->setPalette(p);
  for (QWidget *w : std::initializer_list<QWidget *>{Edit2, Edit3, Label2, Label3, Panel1})
    w->hide();
}

} // namespace kelvo::ui
