/*
 * Builds the page for one desktop mail program found by the core. The mode picks an entry of
 * kPrograms, and the program's data, including its identities, is copied from MailHost's chosen
 * program when the page is made. The constructor lays out the fixed check boxes, the name field,
 * one box per identity, the help pane and four buttons, and binds each widget to a hover help
 * topic. The name and the card-or-icon choice go straight into the main window as the user changes
 * them. Modify settings saves them and hands the checked addresses to the desktop setup, and
 * Restore asks the same setup to restore the program.
 */
#include "ui/mail/TModifyDesktop.h"

#include "core/document/TUserInfo.h"
#include "core/mail/MailTexts.h"
#include "ui/common/HelpPane.h"
#include "ui/common/HelpTopics.h"
#include "ui/common/MessageBoxes.h"
#include "ui/common/PanelButton.h"
#include "ui/common/QtText.h"
#include "ui/mail/MailHost.h"
#include "ui/mail/SignatureChoices.h"
#include "ui/mail/TFrame24.h"
#include "ui/service/TFormX.h"
#include "ui/shell/TForm1.h"
#include "ui/shell/TPage2.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <utility>

namespace kelvo::ui {

namespace {

// Page modes and the program names they stand for; ModeOf and CaptionOf both search this table,
// and kModes in the class lists the same three modes.
constexpr std::pair<int, const char *> kPrograms[] = {{91, "Thunderbird"}, {92, "Evolution"}, {93, "KMail"}};

// Sets both WindowText and ButtonText to grey so the label looks grey whichever of the two roles
// the style uses for a check box's text.
void greyed(QCheckBox *box) {
  QPalette p = box->palette();
  p.setColor(QPalette::WindowText, Qt::gray);
  p.setColor(QPalette::ButtonText, Qt::gray);
  box->setPalette(p);
}

// Null when there is no deployment page or its detail frame is not a TFrame24, so callers check
// before telling the page anything.
TFrame24 *mailPageOf(TForm1 &main) {
  if (TPage2 *page = main.deploymentPage())
    return qobject_cast<TFrame24 *>(page->detailFrame());
  return nullptr;
}

} // namespace

// Exact, case-sensitive match on the program name: "KMail" gives 93, while "kmail" or an unknown
// program gives 0.
int TModifyDesktop::ModeOf(const std::string &program) {
  for (const auto &[mode, name] : kPrograms)
    if (program == name)
      return mode;
  return 0;
}

// When the chosen program belongs to this mode its name is returned; it equals the table name,
// since ModeOf matches exactly. Otherwise the table supplies the name, and a mode outside the
// table gives an empty caption.
QString TModifyDesktop::CaptionOf(TFormX &formX, int mode) {
  const FoundMailProgram &chosen = MailHost::of(formX.mainWindow()).chosenProgram;
  if (ModeOf(chosen.program) == mode)
    return toQString(chosen.program);
  for (const auto &[m, name] : kPrograms)
    if (m == mode)
      return QString::fromLatin1(name);
  return {};
}

// program_ is a copy taken now, so later changes to the host's chosen program do not reach this
// page; chosenAddresses indexes this copy.
TModifyDesktop::TModifyDesktop(TFormX &formX, int mode)
    : formX_(formX), mode_(mode), program_(MailHost::of(formX.mainWindow()).chosenProgram) {
  setObjectName(QStringLiteral("ModifyDesktop"));
  TForm1 &main = formX.mainWindow();
  MailHost &host = MailHost::of(main);

  auto *row = new QHBoxLayout;
  auto *left = new QVBoxLayout;
  CheckBox1 = new QCheckBox(host.text(1005), this);
  CheckBox2 = new QCheckBox(host.text(1006), this);
  CheckBox3 = new QCheckBox(host.text(1007), this);
  CheckBox5 = new QCheckBox(host.text(1555), this);
  CheckBox6 = new QCheckBox(host.text(1556), this);
  // Each box with its hover help topic; this order sets both the layout order and the object names
  // given below.
  const std::pair<QCheckBox *, int> boxes[] = {
      {CheckBox1, 1015}, {CheckBox2, 1016}, {CheckBox3, 1017}, {CheckBox5, 1557}, {CheckBox6, 1558}};
  std::vector<std::pair<QWidget *, int>> hovered;
  int n = 1;
  for (const auto &[box, topic] : boxes) {
    // n runs from 1 to 5, and 4 and 5 map to 5 and 6, so the object names CheckBox1, 2, 3, 5 and 6
    // match the member names.
    box->setObjectName(QStringLiteral("CheckBox%1").arg(n == 4 ? 5 : n == 5 ? 6 : n));
    ++n;
    hovered.emplace_back(box, topic);
    left->addWidget(box);
  }
  // The setup always makes these settings: shown checked and grey, and
  // they cannot be unchecked.
  for (QCheckBox *fixed : {CheckBox1, CheckBox2, CheckBox3}) {
    fixed->setChecked(true);
    fixed->setEnabled(false);
    greyed(fixed);
  }

  auto *grid = new QGridLayout;
  auto *nameLabel = new QLabel(host.text(2100), this);
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  // The label and the edit share topic 2101, so hovering either one shows the same help.
  hovered.emplace_back(nameLabel, 2101);
  hovered.emplace_back(Edit1, 2101);
  grid->addWidget(nameLabel, 0, 0);
  grid->addWidget(Edit1, 0, 1);
  left->addLayout(grid);

  auto *identitiesLabel = new QLabel(host.text(kTextIdentitiesLabel), this);
  identitiesLabel->setObjectName(QStringLiteral("IdentitiesLabel"));
  hovered.emplace_back(identitiesLabel, kTextIdentitiesHelp);
  left->addSpacing(6);
  left->addWidget(identitiesLabel);
  // One box per identity, in the identities' order and all checked; chosenAddresses relies on box
  // i belonging to identity i. The caption is the simplified name, a space and the address in
  // angle brackets, or only the bracketed address when the name is empty or all blank.
  for (std::size_t i = 0; i < program_.identities.size(); ++i) {
    const MailIdentity &identity = program_.identities[i];
    const QString name = toQString(identity.name).simplified();
    const QString address = QLatin1Char('<') + toQString(identity.address).simplified() + QLatin1Char('>');
    auto *box = new QCheckBox(name.isEmpty() ? address : name + QLatin1Char(' ') + address, this);
    box->setObjectName(QStringLiteral("IdentityBox%1").arg(i + 1));
    box->setChecked(true);
    hovered.emplace_back(box, kTextIdentitiesHelp);
    IdentityBoxes.push_back(box);
    left->addWidget(box);
  }
  // With no identities a plain label replaces the list, and Modify settings then runs with an
  // empty address list.
  if (program_.identities.empty())
    left->addWidget(new QLabel(host.text(kTextNoIdentities), this));
  left->addStretch();
  row->addLayout(left);
  RichEdit1 = new HelpPane(this);
  RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
  RichEdit1->setMinimumWidth(260);
  row->addWidget(RichEdit1, 1);

  Panel4 = new PanelButton(host.text(311), this);
  Panel4->setObjectName(QStringLiteral("Panel4"));
  Panel6 = new PanelButton(host.text(kTextRestorePrevious), this);
  Panel6->setObjectName(QStringLiteral("Panel6"));
  Panel5 = new PanelButton(host.text(394), this);
  Panel5->setObjectName(QStringLiteral("Panel5"));
  Panel12 = new PanelButton(host.text(1598), this);
  Panel12->setObjectName(QStringLiteral("Panel12"));
  // All fixed buttons share one height, the bold caption height of text 311 plus 9 pixels; each
  // width is that button's own bold caption width plus 32. Panel12 is not in the list and gets no
  // fixed size here.
  const int buttonHeight = BoldCaptionSize(*this, host.text(311)).height() + 9;
  for (const auto &[button, text] : {std::pair{Panel4, 311}, std::pair{Panel6, kTextRestorePrevious},
                                     std::pair{Panel5, 394}})
    button->setFixedSize(BoldCaptionSize(*this, host.text(text)).width() + 32, buttonHeight);

  help_ = new HelpTopics(this, RichEdit1);
  // These topics are used only by buttons and as the general help; the hover topics are defined in
  // the next loop.
  for (int topic : {kTextDesktopHelp, kTextRestoreHelp, 1596, 1597})
    help_->define(topic, host.text(topic));
  // Each topic is defined before its widget is bound to it; a topic shared by several widgets is
  // defined once per widget.
  for (const auto &[widget, topic] : hovered) {
    help_->define(topic, host.text(topic));
    help_->showOver(widget, topic);
  }
  help_->setGeneralTopic(kTextDesktopHelp);
  help_->addButton(Panel4, kTextDesktopHelp);
  help_->addButton(Panel6, kTextRestoreHelp);
  help_->addButton(Panel5, kTextDesktopHelp);
  help_->addButton(Panel12, 1596);
  auto *bar = new QHBoxLayout;
  bar->addStretch();
  for (PanelButton *b : {Panel4, Panel6, Panel5, Panel12}) {
    bar->addWidget(b);
    bar->addSpacing(10);
  }
  bar->addStretch();
  auto *box = new QVBoxLayout(this);
  box->addLayout(row, 1);
  box->addLayout(bar);

  // The two boxes are one choice seen from both sides: checking Show my card asks for the card,
  // and checking Show icon asks for no card. clicked fires only on user action, so setting the
  // boxes from code does not come back here.
  connect(CheckBox5, &QCheckBox::clicked, this, [this] { setShowCard(CheckBox5->isChecked()); });
  connect(CheckBox6, &QCheckBox::clicked, this, [this] { setShowCard(!CheckBox6->isChecked()); });
  // Every edit of the name is written at once to the main window's signature description, which
  // Modify settings later saves.
  connect(Edit1, &QLineEdit::textChanged, this,
          [this] { formX_.mainWindow().signatureDescription = fromQString(Edit1->text()); });
  connect(Panel4, &PanelButton::clicked, this, [this] { Panel4Click(); });
  connect(Panel5, &PanelButton::clicked, this, [this] { Panel5Click(); });
  connect(Panel6, &PanelButton::clicked, this, [this] { Panel6Click(); });
  connect(Panel12, &PanelButton::clicked, this, [this] { Panel12Click(); });

  // "My name": the card's full name, else the saved description.
  const std::string name = InitialSignatureName(main);
  Edit1->setText(toQString(name));
  // Set here as well, because when the name is empty setText changes nothing and no textChanged
  // reaches the handler above.
  main.signatureDescription = name;

  // Opened from the banner menu, the card is forced on and Show icon cannot be chosen; otherwise
  // the main window's last choice is shown.
  if (main.mailSetupOrigin == kMailSetupFromBannerMenu) {
    setShowCard(true);
    CheckBox6->setEnabled(false);
  } else {
    setShowCard(main.signatureShowsCard);
  }
  // Restore is enabled only when the desktop setup reports that it can restore this program.
  refreshRestore();
  help_->show(kTextDesktopHelp);
  setMinimumWidth(640);
}

std::vector<std::string> TModifyDesktop::chosenAddresses() const {
  std::vector<std::string> addresses;
  // Stops at the shorter of the box list and the identity copy; the result keeps identity order
  // and is empty when nothing is checked.
  for (std::size_t i = 0; i < IdentityBoxes.size() && i < program_.identities.size(); ++i)
    if (IdentityBoxes[i]->isChecked())
      addresses.push_back(program_.identities[i].address);
  return addresses;
}

void TModifyDesktop::setShowCard(bool showCard) {
  // Both boxes, the preview button and this page are passed on, so the choice and its display
  // change together.
  ShowCardChoice(formX_.mainWindow(), showCard, *CheckBox5, *CheckBox6, *Panel12, *this);
}

void TModifyDesktop::refreshRestore() {
  const bool can = MailHost::of(formX_.mainWindow()).desktopSetup().canRestore(program_);
  Panel6->setButtonEnabled(can);
  // The caption colour follows the enabled state: black when restore is possible, grey otherwise.
  QPalette p = Panel6->captionLabel()->palette();
  p.setColor(QPalette::WindowText, can ? Qt::black : Qt::gray);
  Panel6->captionLabel()->setPalette(p);
}

void TModifyDesktop::Panel5Click() { formX_.CloseWindow(); }

// Previews whatever Show my card currently shows.
void TModifyDesktop::Panel12Click() { PreviewCardChoice(formX_.mainWindow(), CheckBox5->isChecked()); }

void TModifyDesktop::Panel4Click() {
  TForm1 &main = formX_.mainWindow();
  MailHost &host = MailHost::of(main);
  const QString title = formX_.windowTitle();
  const std::vector<std::string> addresses = chosenAddresses();
  // Refuses only when identities exist and none is checked; a program without identities goes on
  // with an empty list.
  if (!program_.identities.empty() && addresses.empty()) {
    MessageBoxes::warning(this, title, host.text(kTextNoIdentityChecked));
    return;
  }
  // The name and the card-or-icon choice are saved before setup runs, so they stay saved even when
  // the setup then fails.
  main.settingsStore().SaveMailChoices(main.signatureDescription,
                                       main.signatureShowsCard ? SignatureLook::Card : SignatureLook::Icon);
  const DesktopSetupResult result =
      host.desktopSetup().setUp(program_, addresses, host.session().ProduceSignature());
  if (!result.ok) {
    // Nothing was changed (the program is running, or a file is not
    // understood): the page stays so the user can try again.
    MessageBoxes::warning(this, title, toQString(result.message));
    refreshRestore();
    return;
  }
  // Kept in a local so that the calls made after the window is hidden and closed do not go through
  // this page's members.
  TFormX &formX = formX_;
  formX.hide();
  // On success the mail page is marked modified and the main window's settings are flagged; the
  // result message is then shown over the main window before this window closes.
  if (TFrame24 *page = mailPageOf(main))
    page->SetModified();
  main.settingsModified = true;
  MessageBoxes::information(&main, title, toQString(result.message));
  formX.CloseWindow();
}

void TModifyDesktop::Panel6Click() {
  TForm1 &main = formX_.mainWindow();
  MailHost &host = MailHost::of(main);
  const QString title = formX_.windowTitle();
  // Does nothing when the setup reports that no restore is possible; the button's state is not
  // relied on.
  if (!host.desktopSetup().canRestore(program_))
    return;
  const DesktopSetupResult result = host.desktopSetup().restore(program_);
  if (!result.ok) {
    MessageBoxes::warning(this, title, toQString(result.message));
    refreshRestore();
    return;
  }
  // After a restore the page's modify button is reset rather than the page being marked modified,
  // and this window stays open with Restore re-evaluated.
  if (TFrame24 *page = mailPageOf(main))
    page->ResetModifyButton();
  MessageBoxes::information(this, title, toQString(result.message));
  refreshRestore();
}

} // namespace kelvo::ui
