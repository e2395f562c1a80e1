/*
 * Builds the modify window for mode 39, 40 or 54 and applies the chosen program's signature setup.
 * The window has six check boxes (the first three forced on), the name field, and either Outlook's
 * signature description or EarthLink's identity list. A help pane and the Modify, Cancel and
 * Preview buttons complete it. Help topics follow the mouse and the buttons through HelpTopics.
 * Edits write straight into main-window and MailHost state (signatureDescription, addToReplies,
 * card choice). Panel4Click runs the MailSession setup and saves the choices. It then either warns
 * and closes, or marks the mail page and main window modified and switches to the note mode.
 */
#include "ui/mail/TModify1.h"

#include "core/document/TUserInfo.h"
#include "core/mail/MailPaths.h"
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
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <filesystem>
#include <utility>
#include <vector>

namespace kelvo::ui {

TModify1::TModify1(TFormX &formX, int mode) : formX_(formX), mode_(mode) {
  setObjectName(QStringLiteral("Modify1"));
  TForm1 &main = formX.mainWindow();
  MailHost &host = MailHost::of(main);
  MailSession &session = host.session();

  auto *row = new QHBoxLayout;
  auto *left = new QVBoxLayout;
  CheckBox1 = new QCheckBox(host.text(1005), this);
  CheckBox2 = new QCheckBox(host.text(1006), this);
  CheckBox3 = new QCheckBox(host.text(1007), this);
  CheckBox4 = new QCheckBox(host.text(1008), this);
  CheckBox5 = new QCheckBox(host.text(1555), this);
  CheckBox6 = new QCheckBox(host.text(1556), this);
  // Each box is paired with its help topic; the pair order also gives the object names CheckBox1
  // to CheckBox6.
  const std::pair<QCheckBox *, int> boxes[] = {{CheckBox1, 1015}, {CheckBox2, 1016}, {CheckBox3, 1017},
                                               {CheckBox4, 1018}, {CheckBox5, 1557}, {CheckBox6, 1558}};
  // What shows its help topic under the mouse, hooked up once the help
  // pane exists.
  std::vector<std::pair<QWidget *, int>> hovered;
  int widest = 0;
  int n = 1;
  for (const auto &[box, topic] : boxes) {
    box->setObjectName(QStringLiteral("CheckBox%1").arg(n++));
    hovered.emplace_back(box, topic);
    widest = std::max(widest, box->sizeHint().width());
    left->addWidget(box);
  }
  // The first three boxes are always checked and shown gray; keepFixed undoes any attempt to
  // uncheck them.
  for (QCheckBox *fixed : {CheckBox1, CheckBox2, CheckBox3}) {
    fixed->setChecked(true);
    QPalette p = fixed->palette();
    p.setColor(QPalette::WindowText, Qt::gray);
    p.setColor(QPalette::ButtonText, Qt::gray);
    fixed->setPalette(p);
  }
  // Starts from host.addToReplies, which CheckBox4Click writes back.
  CheckBox4->setChecked(host.addToReplies);

  auto *grid = new QGridLayout;
  auto *nameLabel = new QLabel(host.text(2100), this);
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  hovered.emplace_back(nameLabel, 2101);
  hovered.emplace_back(Edit1, 2101);
  grid->addWidget(nameLabel, 0, 0);
  grid->addWidget(Edit1, 0, 1);
  bool extraRow = false;
  // Mode 40 prefills the description with the signature file's stem, so ".../sig.htm" gives "sig".
  // textEdited fires only on typing, so this setText does not count as an edit.
  if (mode == 40) {
    auto *label = new QLabel(host.text(1009), this);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    hovered.emplace_back(label, 1019);
    hovered.emplace_back(Edit2, 1019);
    Edit2->setText(toQString(std::filesystem::path(session.paths().signatureFilePath).stem().string()));
    grid->addWidget(label, 1, 0);
    grid->addWidget(Edit2, 1, 1);
    connect(Edit2, &QLineEdit::textEdited, this, [this] { Edit2Change(); });
    extraRow = true;
  } else if (mode == 54) {
    const EarthLinkIdentityList identities = session.EarthLinkIdentities();
    if (!identities.names.empty()) {
      auto *label = new QLabel(host.text(3201), this);
      ComboBox1 = new QComboBox(this);
      ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
      for (const std::string &name : identities.names)
        ComboBox1->addItem(toQString(name));
      ComboBox1->setCurrentIndex(identities.defaultIndex);
      grid->addWidget(label, 1, 0);
      grid->addWidget(ComboBox1, 1, 1);
      extraRow = true;
    }
  }
  left->addLayout(grid);
  left->addStretch();

  auto *leftPane = new QWidget(this);
  leftPane->setLayout(left);
  // The left pane is fixed at the widest check box plus 20 px and the layout margins.
  leftPane->setFixedWidth(widest + 20 + left->contentsMargins().left() + left->contentsMargins().right());
  row->addWidget(leftPane);
  RichEdit1 = new HelpPane(this);
  RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
  row->addWidget(RichEdit1, 1);

  // Buttons: Modify as wide as the widest caption, the others as their own.
  Panel4 = new PanelButton(host.text(311), this);
  Panel4->setObjectName(QStringLiteral("Panel4"));
  Panel5 = new PanelButton(host.text(394), this);
  Panel5->setObjectName(QStringLiteral("Panel5"));
  Panel12 = new PanelButton(host.text(1598), this);
  Panel12->setObjectName(QStringLiteral("Panel12"));
  int widestButton = 0;
  // Modify is as wide as the widest of the three bold captions plus 32 px, Cancel is its own
  // caption plus 32, and Preview is not sized here. The height is a bold caption plus 9 px.
  for (int t : {311, 394, 1598})
    widestButton = std::max(widestButton, BoldCaptionSize(*this, host.text(t)).width());
  const int buttonHeight = BoldCaptionSize(*this, host.text(311)).height() + 9;
  Panel4->setFixedSize(widestButton + 32, buttonHeight);
  Panel5->setFixedSize(BoldCaptionSize(*this, host.text(394)).width() + 32, buttonHeight);
  help_ = new HelpTopics(this, RichEdit1);
  for (int topic : {1010, 1596, 1597})
    help_->define(topic, host.text(topic));
  // Each topic is defined before it is tied to the widget that shows it on hover.
  for (const auto &[widget, topic] : hovered) {
    help_->define(topic, host.text(topic));
    help_->showOver(widget, topic);
  }
  help_->setGeneralTopic(1010);
  help_->addButton(Panel4, 1010);
  help_->addButton(Panel5, 1010);
  help_->addButton(Panel12, 1596); // follows the card / icon choice
  auto *bar = new QHBoxLayout;
  bar->addStretch();
  for (PanelButton *b : {Panel4, Panel5, Panel12}) {
    bar->addWidget(b);
    bar->addSpacing(10);
  }
  bar->addStretch();
  auto *box = new QVBoxLayout(this);
  box->addLayout(row, 1);
  box->addLayout(bar);

  connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
  connect(CheckBox2, &QCheckBox::clicked, this, [this] { CheckBox2Click(); });
  connect(CheckBox3, &QCheckBox::clicked, this, [this] { CheckBox3Click(); });
  connect(CheckBox4, &QCheckBox::clicked, this, [this] { CheckBox4Click(); });
  connect(CheckBox5, &QCheckBox::clicked, this, [this] { CheckBox5Click(); });
  connect(CheckBox6, &QCheckBox::clicked, this, [this] { CheckBox6Click(); });
  // textChanged is not emitted when setText keeps the same text, so Edit1Change is also called
  // explicitly below to store the name.
  connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
  connect(Panel4, &PanelButton::clicked, this, [this] { Panel4Click(); });
  connect(Panel5, &PanelButton::clicked, this, [this] { Panel5Click(); });
  connect(Panel12, &PanelButton::clicked, this, [this] { Panel12Click(); });

  // "My name": the card's full name, else the saved description.
  const std::string name = InitialSignatureName(main);
  Edit1->setText(toQString(name));
  Edit1Change();

  // From the banner menu, the card is always shown and the icon box is locked; otherwise the last
  // stored choice is used.
  if (main.mailSetupOrigin == kMailSetupFromBannerMenu) {
    setShowCard(true);
    CheckBox6->setEnabled(false);
  } else {
    setShowCard(main.signatureShowsCard);
  }
  help_->show(1010);
  // The extra row (Outlook description or EarthLink identity) needs the taller height.
  setFixedHeight(extraRow ? kHeightWithIdentities : kHeight);
}

void TModify1::setShowCard(bool showCard) {
  ShowCardChoice(formX_.mainWindow(), showCard, *CheckBox5, *CheckBox6, *Panel12, *this);
}

// Warns, then checks the box again, so boxes 1-3 never stay unchecked.
void TModify1::keepFixed(QCheckBox *box) {
  if (box->isChecked())
    return;
  MailHost &host = MailHost::of(formX_.mainWindow());
  MessageBoxes::warning(this, windowTitle(), host.text(1011));
  box->setChecked(true);
}

void TModify1::CheckBox1Click() { keepFixed(CheckBox1); }
void TModify1::CheckBox2Click() { keepFixed(CheckBox2); }
void TModify1::CheckBox3Click() { keepFixed(CheckBox3); }
void TModify1::CheckBox4Click() { MailHost::of(formX_.mainWindow()).addToReplies = CheckBox4->isChecked(); }
void TModify1::CheckBox5Click() { setShowCard(CheckBox5->isChecked()); }
// The icon box is the inverse of showing the card.
void TModify1::CheckBox6Click() { setShowCard(!CheckBox6->isChecked()); }

void TModify1::Edit1Change() { formX_.mainWindow().signatureDescription = fromQString(Edit1->text()); }
void TModify1::Edit2Change() { descriptionEdited_ = true; }

void TModify1::Panel5Click() { formX_.CloseWindow(); }

void TModify1::Panel12Click() { PreviewCardChoice(formX_.mainWindow(), CheckBox5->isChecked()); }

void TModify1::Panel4Click() {
  TForm1 &main = formX_.mainWindow();
  MailHost &host = MailHost::of(main);
  MailSession &session = host.session();
  // Only the three program modes apply changes; any other mode ignores the button.
  if (mode_ != 39 && mode_ != 40 && mode_ != 54)
    return;
  bool applied = true;
  QString failure;
  const MailProgram program = mode_ == 39 ? kMailOutlookExpress : mode_ == 40 ? kMailOutlook : kMailEarthLink;
  if (!session.ProgramPresent(program)) {
    // Nothing of the program's is here to change: say so and claim no change.
    applied = false;
    failure = toQString(session.ProgramNotSetUpText(program));
  } else if (mode_ == 39) {
    applied = session.SetUpOutlookExpress(host.addToReplies);
    if (!applied)
      failure = toQString(session.TemplateFailureText());
  } else if (mode_ == 40) {
    // The signature file is renamed only after the user typed in the description.
    if (descriptionEdited_ && Edit2)
      session.RenameSignatureFile(fromQString(Edit2->text()));
    applied = session.SetUpOutlook(host.addToReplies);
    if (!applied)
      failure = toQString(session.SignatureFailureText());
  } else {
    std::string identity;
    if (ComboBox1 && ComboBox1->currentIndex() >= 0)
      identity = fromQString(ComboBox1->currentText());
    // The EarthLink setup's result is not checked here, so applied stays true.
    session.SetUpEarthLink(host.addToReplies, identity);
  }
  // Mode and window are copied to locals because showing the note frees this page, and the last
  // line must not read members.
  const int mode = mode_;
  TFormX &formX = formX_;
  formX.hide();
  // The name and the card or icon choice are saved whether or not the setup succeeded.
  main.settingsStore().SaveMailChoices(main.signatureDescription,
                                       main.signatureShowsCard ? SignatureLook::Card : SignatureLook::Icon);
  if (!applied) {
    // The signature could not be written or the program is not set up:
    // nothing was changed, so the page keeps its state and no note claims a
    // change.
    MessageBoxes::show(&main, MessageBoxes::Kind::Warning, windowTitle(), failure, QMessageBox::Cancel);
    formX.CloseWindow();
    return;
  }
  // Marks the mail page modified, which also updates the step header and the main window.
  if (TPage2 *page = main.deploymentPage())
    if (auto *frame = qobject_cast<TFrame24 *>(page->detailFrame()))
      frame->SetModified();
  main.settingsModified = true;
  // Showing the note frees this page.
  formX.ShowMode(mode == 39 ? 51 : mode == 40 ? 52 : 55);
}

} // namespace kelvo::ui
