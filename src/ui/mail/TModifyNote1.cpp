/*
 * Shows a read-only plain-text note for one mode, with a close button and, where NoteCanPrint
 * allows, a print button. NoteText builds the text from the language, the mode, the session's
 * server address, the signed-in user name and a freshly produced signature, and the text is
 * rebuilt on every resize. For modes where NoteCopiesHtml holds, the signature is also put on the
 * clipboard once, when the window is made.
 */
#include "ui/mail/TModifyNote1.h"

#include "ui/common/PanelButton.h"
#include "ui/common/PanelButtonGroup.h"
#include "ui/common/QtText.h"
#include "ui/mail/MailHost.h"
#include "ui/mail/NoteText.h"
#include "ui/mail/SignatureClipboard.h"
#include "ui/mail/TextPrinter.h"
#include "ui/service/TFormX.h"
#include "ui/shell/TForm1.h"

#include <QHBoxLayout>
#include <QTextEdit>
#include <QVBoxLayout>

namespace kelvo::ui {

TModifyNote1::TModifyNote1(TFormX &formX, int mode) : formX_(formX), mode_(mode) {
  setObjectName(QStringLiteral("ModifyNote1"));
  TForm1 &main = formX.mainWindow();
  MailHost &host = MailHost::of(main);
  auto *box = new QVBoxLayout(this);
  RichEdit1 = new QTextEdit(this);
  RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
  RichEdit1->setReadOnly(true);
  RichEdit1->setAcceptRichText(false);
  RichEdit1->setFont(main.font());
  QPalette p = RichEdit1->palette();
  p.setColor(QPalette::Base, main.SchemeColor(4));
  RichEdit1->setPalette(p);
  box->addWidget(RichEdit1, 1);

  auto *bar = new QHBoxLayout;
  bar->addStretch();
  group_ = new PanelButtonGroup(this);
  Panel4 = new PanelButton(host.text(601), this);
  Panel4->setObjectName(QStringLiteral("Panel4"));
  Panel5 = new PanelButton(host.text(2805), this);
  Panel5->setObjectName(QStringLiteral("Panel5"));
  QFont bold = font();
  bold.setBold(true);
  for (PanelButton *b : {Panel4, Panel5}) {
    // Each button is sized from its bold caption: the caption width plus 32 and the caption height
    // plus 9.
    const QSize caption = QFontMetrics(bold).size(Qt::TextSingleLine, b->caption());
    b->setFixedSize(caption.width() + 32, caption.height() + 9);
    group_->add(b);
    bar->addWidget(b);
    bar->addSpacing(10);
  }
  bar->addStretch();
  box->addLayout(bar);
  Panel5->setVisible(NoteCanPrint(mode));
  connect(Panel4, &PanelButton::clicked, this, [this] { Panel4MouseUp(); });
  connect(Panel5, &PanelButton::clicked, this, [this] { Panel5MouseUp(); });

  setNoteText();
  // Copied only once, at construction; resizing rebuilds the text but does not copy again.
  if (NoteCopiesHtml(mode))
    CopySignatureToClipboard(toQString(host.session().ProduceSignature()));
  setMinimumSize(520, 380);
}

void TModifyNote1::setNoteText() {
  TForm1 &main = formX_.mainWindow();
  MailHost &host = MailHost::of(main);
  MailSession &session = host.session();
  NoteInputs in;
  in.serverUrl = session.options().serverUrl;
  in.userName = main.signedInUserName;
  in.html = session.ProduceSignature();
  RichEdit1->setPlainText(toQString(NoteText(main.lang(), mode_, in)));
}

void TModifyNote1::resizeEvent(QResizeEvent *event) {
  QFrame::resizeEvent(event);
  // The base class handles the resize first, and then the note text is replaced using current
  // session data.
  setNoteText();
}

void TModifyNote1::Panel4MouseUp() { formX_.CloseWindow(); }

void TModifyNote1::Panel5MouseUp() {
  const int name = NoteNameNumber(mode_);
  // A mode without a name number (0) prints under an empty title.
  TextPrinter::print(this, *RichEdit1->document(), name ? MailHost::of(formX_.mainWindow()).text(name) : QString());
}

} // namespace kelvo::ui
