/*
 * Edits, as plain text, either the template file (mode 11) or the signature files (any other mode)
 * of the mail session. The constructor loads the session's window text, falls back to a freshly
 * produced signature when that text is blank, and offers to replace text that lacks the card. Save
 * stores the edited text in the session paths, hides the window, writes the file or files and
 * shows the same mode again through the secondary window. Save as works only for mode 11: it
 * writes to a chosen file and re-registers it. When the window is destroyed, the mail page that
 * was open at construction may edit the template again.
 */
#include "ui/mail/TTemplate1.h"

#include "ui/common/FileDialogs.h"
#include "ui/common/MessageBoxes.h"
#include "ui/common/PanelButton.h"
#include "ui/common/QtText.h"
#include "ui/mail/MailHost.h"
#include "ui/mail/TFrame24.h"
#include "ui/service/TFormX.h"
#include "ui/shell/TForm1.h"
#include "ui/shell/TPage2.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QTextEdit>
#include <QVBoxLayout>

#include <filesystem>

namespace kelvo::ui {

namespace {

// Null when there is no deployment page or its detail frame is not a TFrame24.
TFrame24 *mailPage(TForm1 &main) {
  TPage2 *page = main.deploymentPage();
  return page ? qobject_cast<TFrame24 *>(page->detailFrame()) : nullptr;
}

// Only space, tab, CR and LF count as blank; an empty string is blank, since no character is found
// in it.
bool blank(const std::string &text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

// The edit shows lines ending in a line feed; the files keep CR LF.
std::string editedText(const QTextEdit &edit) {
  QString text = edit.toPlainText();
  // Example: "a\nb" becomes "a\r\nb".
  text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return fromQString(text);
}

} // namespace

QString TTemplate1::CaptionOf(TFormX &formX, int mode) {
  const MailPaths &paths = MailHost::of(formX.mainWindow()).session().paths();
  // Only mode 11 means the template; any other mode names the signature file. Only the name part
  // is kept, so "dir/Sig.txt" gives "Sig.txt".
  const std::string &path = mode == 11 ? paths.templateFilePath : paths.signatureFilePath;
  return toQString(std::filesystem::path(path).filename().string());
}

TTemplate1::TTemplate1(TFormX &formX, int mode) : formX_(formX), mode_(mode) {
  setObjectName(QStringLiteral("Template1"));
  TForm1 &main = formX.mainWindow();
  MailHost &host = MailHost::of(main);
  MailSession &session = host.session();
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, main.SchemeColor(3));
  setPalette(pal);

  auto *box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  RichEdit1 = new QTextEdit(this);
  RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
  RichEdit1->setAcceptRichText(false);
  RichEdit1->setFont(main.font());
  box->addWidget(RichEdit1, 1);

  auto *bar = new QFrame(this);
  bar->setAutoFillBackground(true);
  QPalette bp = bar->palette();
  bp.setColor(QPalette::Window, main.SchemeColor(9));
  bar->setPalette(bp);
  auto *row = new QHBoxLayout(bar);
  Panel1 = new PanelButton(host.text(392), bar);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel2 = new PanelButton(host.text(393), bar);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  Panel3 = new PanelButton(host.text(394), bar);
  Panel3->setObjectName(QStringLiteral("Panel3"));
  QFont bold = font();
  bold.setBold(true);
  const QFontMetrics fm(bold);
  row->addStretch();
  for (PanelButton *b : {Panel1, Panel2, Panel3}) {
    // The width is the bold caption advance plus 32 and the height is the bold line height plus 9;
    // the bar adds 16 to that height.
    b->setFixedSize(fm.horizontalAdvance(b->caption()) + 32, fm.height() + 9);
    QPalette p = b->palette();
    p.setColor(QPalette::Window, main.SchemeColor(10));
    b->setPalette(p);
    row->addWidget(b);
    row->addSpacing(10);
  }
  row->addStretch();
  bar->setFixedHeight(fm.height() + 9 + 16);
  box->addWidget(bar);
  // Save as is offered only for the template.
  Panel2->setVisible(outlookExpress());
  connect(Panel1, &PanelButton::clicked, this, [this] { SaveClick(); });
  connect(Panel2, &PanelButton::clicked, this, [this] { SaveAsClick(); });
  connect(Panel3, &PanelButton::clicked, this, [this] { CancelClick(); });

  std::string text = session.TemplateWindowText(outlookExpress());
  // A blank stored text is replaced by the produced signature before the card check below runs.
  if (blank(text))
    text = session.ProduceSignature();
  RichEdit1->setPlainText(toQString(text));
  // If the text does not include the card, the user may replace it with a new signature; answering
  // No keeps the loaded text.
  if (!session.TemplateIncludesCard(text)) {
    const auto answer = MessageBoxes::show(this, MessageBoxes::Kind::Question, CaptionOf(formX, mode),
                                           host.text(1030) + QLatin1Char('\n') + host.text(1031),
                                           QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes)
      RichEdit1->setPlainText(toQString(session.ProduceSignature()));
  }
  setMinimumSize(560, 360);
  // Taken last and held as a QPointer, so the destructor sees null if the page is already gone.
  page_ = mailPage(main);
}

TTemplate1::~TTemplate1() {
  // The window released its content: the page may edit the template again.
  if (page_)
    page_->EnableTemplateEditing();
}

void TTemplate1::reopen() { formX_.ShowMode(mode_); }

void TTemplate1::SaveClick() {
  TForm1 &main = formX_.mainWindow();
  MailHost &host = MailHost::of(main);
  MailSession &session = host.session();
  // What the user edited is what gets written.
  const std::string text = editedText(*RichEdit1);
  // The mode and the window are kept in locals so the steps after hide do not read this page's
  // members.
  const int mode = mode_;
  TFormX &formX = formX_;
  // The session keeps the edited text for the mode even when the write below fails.
  if (outlookExpress())
    session.paths().templateText = text;
  else
    session.paths().signatureText = text;
  formX.hide();
  // The page is released and its modify button reset before the write, so this happens whatever
  // the write's result.
  if (TFrame24 *page = mailPage(main)) {
    page->EnableTemplateEditing();
    page->ResetModifyButton();
  }
  const bool written = mode == 11 ? session.WriteTemplateFile(text) : session.WriteSignatureFiles(text);
  if (!written)
    MessageBoxes::show(&main, MessageBoxes::Kind::Warning, CaptionOf(formX, mode),
                       toQString(mode == 11 ? session.TemplateFailureText() : session.SignatureFailureText()),
                       QMessageBox::Cancel);
  // The same mode is shown again after the write, whether it failed or not.
  formX.ShowMode(mode);
}

void TTemplate1::SaveAsClick() {
  // Does nothing outside mode 11, even when called directly.
  if (!outlookExpress())
    return;
  TForm1 &main = formX_.mainWindow();
  MailSession &session = MailHost::of(main).session();
  FileDialogs::Request request;
  request.save = true;
  request.title = CaptionOf(formX_, mode_);
  request.folder = toQString(session.paths().templateFilePath);
  request.filter = QStringLiteral("HTML files (*.html)|*.html");
  request.defaultExtension = QStringLiteral("html");
  const QString chosen = FileDialogs::run(this, request);
  // An empty result leaves both the text and the path untouched.
  if (chosen.isEmpty())
    return;
  const std::string text = editedText(*RichEdit1);
  session.paths().templateText = text;
  // The new path replaces the old one before the write and stays even if the write fails; only a
  // successful write is re-registered.
  session.paths().templateFilePath = fromQString(chosen);
  if (session.WriteTemplateFile(text))
    session.ReRegisterTemplateFile();
  else
    MessageBoxes::show(&main, MessageBoxes::Kind::Warning, CaptionOf(formX_, mode_),
                       toQString(session.TemplateFailureText()), QMessageBox::Cancel);
  // The mode is shown again whether or not the write worked.
  reopen();
}

void TTemplate1::CancelClick() { formX_.CloseWindow(); }

} // namespace kelvo::ui
