/*
 * Builds the licence page of the secondary window: a read-only text box with the agreement above a
 * strip of two panel buttons, coloured from window scheme slots. The constructor also sets the
 * window's title and removes its title-bar buttons, after saving the flags the window had.
 * hideEvent puts those flags back once the window is hidden. Accepting hides the window and defers
 * a switch to the installer mode; declining sets the main window's installed marker and closes the
 * window.
 */
#include "ui/install/Tlicense1.h"

#include "ui/common/ButtonStrip.h"

#include "ui/appearance/WindowScheme.h"
#include "ui/common/PanelButton.h"
#include "ui/common/PanelButtonGroup.h"
#include "ui/install/InstallTexts.h"
#include "ui/service/TFormX.h"
#include "ui/shell/TForm1.h"

#include <QHBoxLayout>
#include <QTextEdit>
#include <QVBoxLayout>

namespace kelvo::ui {

namespace {


// The agreement, paragraph by paragraph; %1 is the product title.
constexpr const char *kAgreement[] = {
    "SOFTWARE LICENSE AGREEMENT",
    "Please read this agreement before you use %1 (\"the software\"). By choosing \"I accept\" you agree to "
    "it. If you do not agree, choose \"I do not accept\"; the software then stays where it is and is not "
    "installed.",
    "1. Use. You may install and use the software on the computers you use, for making, printing and "
    "sharing your own business cards and banner ads.",
    "2. Copies. You may copy the software for backup and to set it up on your other computers. You may "
    "give the unchanged installation file to others under this same agreement.",
    "3. Your content. The cards, banner ads, templates and files you make are yours. When you deploy a "
    "card or a banner ad, the software sends its image and the information on it to the card service so "
    "that it can be shown to the people you write to; you decide what goes on it.",
    "4. Changes to your system. When installed, the software adds a program folder, shortcuts, file "
    "types and settings for the current user. \"-uninstall\" removes them again.",
    "5. No warranty. The software is provided \"as is\", without warranty of any kind. The makers are not "
    "liable for any damage or loss that comes from using it, including lost data, as far as the law allows.",
    "6. End. This agreement ends if you do not keep to it; you then remove the software.",
};

} // namespace

// Each paragraph has every "%1" replaced by the product title, and the paragraphs are joined with
// a blank line between them, so the eight entries give seven "\n\n" separators.
QString Tlicense1::AgreementText(const QString &productTitle) {
  QStringList paragraphs;
  for (const char *p : kAgreement)
    paragraphs << QString::fromUtf8(p).replace(QStringLiteral("%1"), productTitle);
  return paragraphs.join(QStringLiteral("\n\n"));
}

// The flags are saved here, before the constructor's last step changes them, so hideEvent can
// restore the window's own flags.
Tlicense1::Tlicense1(TFormX &formX) : formX_(formX), previousFlags_(formX.windowFlags()) {
  setObjectName(QStringLiteral("license1"));
  setFont(formX.mainWindow().font());
  const TLang &lang = formX.mainWindow().lang();

  Memo1 = new QTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  Memo1->setFrameShape(QFrame::NoFrame);
  // Text 0 of the install texts is the product title, which fills the "%1" places of the
  // agreement.
  Memo1->setPlainText(AgreementText(installText(lang, 0)));
  Memo1->setMinimumSize(440, 300);

  Panel7 = new QFrame(this);
  Panel7->setObjectName(QStringLiteral("Panel7"));
  Panel4 = new PanelButton(installText(lang, 1000), Panel7);
  Panel4->setObjectName(QStringLiteral("Panel4"));
  Panel5 = new PanelButton(installText(lang, 1001), Panel7);
  Panel5->setObjectName(QStringLiteral("Panel5"));
  // The buttons are sized to their captions before the strip is laid out, and the strip's height
  // is derived from the sized Panel4 plus kButtonStripExtra.
  Panel4->fitToCaption(font());
  Panel5->fitToCaption(font());
  LayOutButtonStrip(*Panel7, {Panel4, Panel5});
  Panel7->setFixedHeight(Panel4->height() + kButtonStripExtra);

  // With zero margins and spacing the button strip spans the page edge to edge; the body gets
  // stretch 1, so the agreement takes all extra height.
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto *body = new QVBoxLayout;
  body->setContentsMargins(8, 8, 8, 8);
  body->addWidget(Memo1);
  column->addLayout(body, 1);
  column->addWidget(Panel7);

  WindowScheme::fillSlot(this, 3);
  WindowScheme::fillSlot(Memo1, 4);
  // A QTextEdit paints its text on its viewport, so the viewport needs the same slot as the box
  // itself.
  WindowScheme::fillSlot(Memo1->viewport(), 4);
  WindowScheme::fillSlot(Panel7, 9);
  WindowScheme::fillSlot(Panel4, 10);
  WindowScheme::fillSlot(Panel5, 10);

  // Both buttons are added to one group, whose hover timer is named Timer1.
  buttons = new PanelButtonGroup(this);
  buttons->hoverTimer().setObjectName(QStringLiteral("Timer1"));
  buttons->add(Panel4);
  buttons->add(Panel5);
  connect(Panel4, &PanelButton::clicked, this, &Tlicense1::Panel4Click);
  connect(Panel5, &PanelButton::clicked, this, &Tlicense1::Panel5Click);

  formX.setWindowTitle(installText(lang, 999));
  // No title-bar buttons: the agreement is answered with the page's buttons.
  formX.setWindowFlags(TFormX::kWindowKind | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

// The page is also hidden while its window stays up; restoring then is skipped, since
// QWidget::setWindowFlags hides a shown window. The comparison avoids resetting flags that are
// already the saved ones.
void Tlicense1::hideEvent(QHideEvent *event) {
  QFrame::hideEvent(event);
  // The window's other pages have their title-bar buttons again.
  if (formX_.windowFlags() != previousFlags_ && !formX_.isVisible())
    formX_.setWindowFlags(previousFlags_);
}

// Hiding first lets hideEvent restore the title-bar buttons before DeferMode brings in the
// installer page.
void Tlicense1::Panel4Click() {
  formX_.hide();
  formX_.DeferMode(kInstallerMode);
}

// No mode follows: the marker is set on the main window, and the secondary window is then closed.
void Tlicense1::Panel5Click() {
  formX_.mainWindow().installedMarker = true;
  formX_.CloseWindow();
}

// The factory builds a fresh page each time the window enters mode 37.
void RegisterLicensePage() {
  TFormX::RegisterPage(Tlicense1::kMode, [](TFormX &formX) { return new Tlicense1(formX); });
}

} // namespace kelvo::ui
