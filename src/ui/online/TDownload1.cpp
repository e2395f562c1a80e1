/*
 * Builds the sign-in page. Its fields are filled from the remembered sign-in in the settings
 * store. Both the Sign In button and Enter in either field lead to signIn, which hides the window
 * and passes the user name, password and remember choice to OnlineSession::StartSignIn. Reset
 * clears the fields and the stored name and password but keeps the remember choice.
 */
#include "ui/online/TDownload1.h"

#include "core/online/AccountRules.h"
#include "ui/common/PanelButton.h"
#include "ui/common/QtText.h"
#include "ui/online/OnlineSession.h"
#include "ui/service/TFormX.h"
#include "ui/shell/TForm1.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace kelvo::ui {

TDownload1::TDownload1(TFormX &formX) : formX_(formX) {
  setObjectName(QStringLiteral("Download1"));
  TForm1 &main = formX.mainWindow();
  auto *grid = new QGridLayout(this);
  grid->addWidget(new QLabel(OnlineText(main, 209, "User name"), this), 0, 0);
  grid->addWidget(new QLabel(OnlineText(main, 210, "Password"), this), 1, 0);
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit2 = new QLineEdit(this);
  Edit2->setObjectName(QStringLiteral("Edit2"));
  Edit2->setEchoMode(QLineEdit::Password);
  Edit1->setMinimumWidth(200);
  grid->addWidget(Edit1, 0, 1);
  grid->addWidget(Edit2, 1, 1);
  CheckBox1 = new QCheckBox(OnlineText(main, 1410, "Remember password"), this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  grid->addWidget(CheckBox1, 2, 1);
  auto *row = new QHBoxLayout;
  Panel1 = new PanelButton(OnlineText(main, 212, "Sign In"), this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel2 = new PanelButton(OnlineText(main, 140, "Reset"), this);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  Panel3 = new PanelButton(OnlineText(main, 141, "Close"), this);
  Panel3->setObjectName(QStringLiteral("Panel3"));
  for (PanelButton *b : {Panel1, Panel2, Panel3}) {
    b->fitToCaption(font());
    row->addWidget(b);
  }
  grid->addLayout(row, 3, 0, 1, 2);
  connect(Panel1, &PanelButton::clicked, this, [this] { SignInClick(); });
  connect(Panel2, &PanelButton::clicked, this, [this] { ResetClick(); });
  connect(Panel3, &PanelButton::clicked, this, [this] { CloseClick(); });
  Edit1->installEventFilter(this);
  Edit2->installEventFilter(this);

  // The stored password is shown only when remembering is on; otherwise the field starts empty.
  const RememberedSignIn r = main.settingsStore().ReadRememberedSignIn();
  Edit1->setText(toQString(r.userName));
  Edit2->setText(r.remember ? toQString(r.password) : QString());
  CheckBox1->setChecked(r.remember);
  // end(false) puts the cursor after the last character without selecting anything.
  Edit2->end(false);
  // With a known user name, typing can start straight in the password field.
  if (!Edit1->text().isEmpty())
    Edit2->setFocus();
}

void TDownload1::signIn(bool updateRememberChoice) {
  TForm1 &main = formX_.mainWindow();
  OnlineSession &s = OnlineSession::of(formX_);
  const std::string user = fromQString(Edit1->text());
  const std::string password = fromQString(Edit2->text());
  const bool remember = CheckBox1->isChecked();
  // The window hides before the sign-in request starts.
  formX_.hide();
  // Only the Sign In button updates the session's remember choice; the Enter path keeps the
  // previous one.
  if (updateRememberChoice)
    s.rememberPassword = remember;
  // Turning remembering off takes effect at once; a password is remembered
  // only after the service accepted it.
  if (!remember)
    main.settingsStore().WriteRememberedSignIn(user, {}, false);
  // The remember flag goes along, so the session can store the password once it is accepted.
  s.StartSignIn(user, password, remember);
}

void TDownload1::SignInClick() { signIn(true); }

void TDownload1::ResetClick() {
  Edit1->clear();
  Edit2->clear();
  OnlineSession::of(formX_).rememberPassword = CheckBox1->isChecked();
  // Both the stored name and password are emptied, but the remember flag is kept as checked.
  formX_.mainWindow().settingsStore().WriteRememberedSignIn({}, {}, CheckBox1->isChecked());
}

void TDownload1::CloseClick() { OnlineSession::of(formX_).CloseWindow(false); }

bool TDownload1::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // Enter signs in only when SignInLengthsOk accepts both texts, and the key is consumed
      // either way, so the edit never sees it.
      if (SignInLengthsOk(fromQString(Edit1->text()), fromQString(Edit2->text())))
        signIn(false);
      return true;
    }
  }
  return QFrame::eventFilter(watched, event);
}

} // namespace kelvo::ui
