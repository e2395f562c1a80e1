/*
 * Builds the about box once, in its constructor: a header with the program icon and four labels, a
 * read-only text listing the licence and each shipped library, and a bottom bar with a Close
 * button. The version comes from install::kVersionId, the library rows from ShippedLibraries and
 * the service address from OnlineSession. Clicks on that address are handed to
 * OnlineSession::openUrl.
 */
#include "ui/help/Tabout1.h"

#include "ui/help/HelpButtonBar.h"

#include "core/install/InstallNames.h"
#include "core/text/TLang.h"
#include "ui/common/PanelButton.h"
#include "ui/common/PanelButtonGroup.h"
#include "ui/common/QtText.h"
#include "ui/help/HelpPictures.h"
#include "ui/help/PictureButton.h"
#include "ui/help/ShippedLicences.h"
#include "ui/install/ProgramIcon.h"
#include "ui/online/OnlineSession.h"
#include "ui/service/TFormX.h"
#include "ui/shell/TForm1.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QTextEdit>
#include <QVBoxLayout>

namespace kelvo::ui {

namespace {

// The memo is kWidth - 32 = 528 wide, which fills the width inside the body's 16-pixel side
// margins.
constexpr int kWidth = 560;
constexpr int kLicenceHeight = 260;


// Every inserted string is HTML-escaped, so a name containing < or & shows as plain text. Each
// library becomes one table row: its name, a grey line saying what it is used for, and its
// licence.
QString licenceHtml(const QString &product) {
  QString html = QStringLiteral("<p><b>%1</b> is licensed to you under the Software License Agreement that was "
                                "shown when it was installed. It is provided \"as is\", without warranty of any "
                                "kind.</p><p>It is built with these libraries, each under its own licence:</p>"
                                "<table cellspacing='0' cellpadding='3'>")
                     .arg(product.toHtmlEscaped());
  for (const ShippedLibrary &lib : ShippedLibraries()) {
    html += QStringLiteral("<tr><td><b>%1</b><br><span style='color:#555'>%2</span></td><td>%3</td></tr>")
                .arg(QString::fromUtf8(lib.name).toHtmlEscaped(), QString::fromUtf8(lib.use).toHtmlEscaped(),
                     QString::fromUtf8(lib.licence).toHtmlEscaped());
  }
  html += QStringLiteral("</table><p>The texts of these licences come with the libraries' packages "
                         "(/usr/share/doc/&lt;package&gt;/copyright on Debian).</p>");
  return html;
}

} // namespace

QString Tabout1::VersionText() {
  // The hundreds give the major part, and the remainder is padded to two digits: 507 gives "5.07"
  // and 1012 gives "10.12".
  return QStringLiteral("%1.%2").arg(install::kVersionId / 100).arg(install::kVersionId % 100, 2, 10, QLatin1Char('0'));
}

Tabout1::Tabout1(TFormX &formX) : formX_(formX) {
  setObjectName(QStringLiteral("about1"));
  TForm1 &main = formX.mainWindow();
  const TLang &lang = main.lang();
  const QString product = toQString(lang.GetText(0));
  PaintGround(*this, main.SchemeColor(3));

  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto *body = new QVBoxLayout;
  body->setContentsMargins(16, 14, 16, 12);
  body->setSpacing(6);
  outer->addLayout(body, 1);

  auto *head = new QHBoxLayout;
  head->setSpacing(14);
  auto *icon = new QLabel(this);
  icon->setObjectName(QStringLiteral("Image1"));
  // The icon is scaled to fit within 64 by 64 while keeping its proportions.
  icon->setPixmap(QPixmap::fromImage(ProgramIcon().scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  head->addWidget(icon, 0, Qt::AlignTop);
  auto *titles = new QVBoxLayout;
  titles->setSpacing(2);
  Label1 = new QLabel(product, this);
  Label1->setObjectName(QStringLiteral("Label1"));
  QFont big = font();
  big.setBold(true);
  big.setPointSizeF(big.pointSizeF() * 1.6);
  Label1->setFont(big);
  Label2 = new QLabel(QStringLiteral("Version ") + VersionText(), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  // The year is read from the clock when the box is built.
  Label3 = new QLabel(QStringLiteral("Copyright \u00A9 %1 %2. All rights reserved.")
                          .arg(QDate::currentDate().year())
                          .arg(QString::fromLatin1(install::kCompanyFolder)),
                      this);
  Label3->setObjectName(QStringLiteral("Label3"));
  const QString url = toQString(OnlineSession::of(formX).baseUrl());
  // The address is escaped both in the link target and in its visible text.
  Label4 = new QLabel(QStringLiteral("Service: <a href=\"%1\">%2</a>").arg(url.toHtmlEscaped(), url.toHtmlEscaped()),
                      this);
  Label4->setObjectName(QStringLiteral("Label4"));
  Label4->setTextFormat(Qt::RichText);
  // With browser interaction the label emits linkActivated instead of opening the link itself, and
  // the connection below relies on that.
  Label4->setTextInteractionFlags(Qt::TextBrowserInteraction);
  // The address opens through the program's shell, like every other link.
  connect(Label4, &QLabel::linkActivated, this,
          [this](const QString &link) { OnlineSession::of(formX_).openUrl(fromQString(link)); });
  for (QLabel *l : {Label1, Label2, Label3, Label4})
    titles->addWidget(l);
  head->addLayout(titles, 1);
  body->addLayout(head);

  Memo1 = new QTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  // The licence text can be scrolled but not edited, and it never takes keyboard focus.
  Memo1->setFocusPolicy(Qt::NoFocus);
  Memo1->setFixedSize(kWidth - 32, kLicenceHeight);
  QPalette memo = Memo1->palette();
  memo.setColor(QPalette::Base, main.SchemeColor(4));
  Memo1->setPalette(memo);
  Memo1->setHtml(licenceHtml(product));
  body->addSpacing(6);
  body->addWidget(Memo1);

  // AddButtonBar returns the bar's row layout; that layout's parent widget is the bar frame, which
  // becomes the Close button's parent.
  QHBoxLayout *bar = AddButtonBar(*this, *outer, main);
  group_ = new PanelButtonGroup(this);
  auto *close = new PictureButton(toQString(lang.GetText(601)), MakeHelpPicture(HelpPicture::Close), bar->parentWidget());
  close->setObjectName(QStringLiteral("CloseButton"));
  // Set up with the main window, this box's font and group_, as the tutorials' bar buttons are.
  SetUpBarButton(*close, main, font(), *group_);
  CloseButton = close;
  bar->addWidget(close);
  bar->addStretch(1);
  connect(CloseButton, &PanelButton::clicked, this, [this] { formX_.CloseWindow(); });
  // Only the width is fixed; the height follows the layout.
  setFixedWidth(kWidth);
}

} // namespace kelvo::ui
