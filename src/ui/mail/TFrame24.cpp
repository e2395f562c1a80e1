/*
 * Builds the mail-program page and keeps its controls in step with the stored choice. The page has
 * a preflight warning and radio buttons for the desktop programs found on this computer, the six
 * fixed programs and webmail. The buttons sit in a scroll area beside a help pane, with the Modify
 * settings and Edit template buttons below them. Every radio button is registered through
 * addChoice in choices_, which maps buttons to choice ids for lookup, hover help and clicks. The
 * selected choice is kept in the session paths' mailProgramChoice, not in the frame, so choice()
 * reads it back each time. Choose, ResetModifyButton and SetModified change the Modify button's
 * caption, look and colour; SetModified also marks the main window and the step header as
 * modified.
 */
#include "ui/mail/TFrame24.h"

#include "core/mail/MailPaths.h"
#include "core/mail/MailTexts.h"
#include "core/mail/ServiceAddressCheck.h"
#include "ui/common/HelpPane.h"
#include "ui/common/PanelButton.h"
#include "ui/common/QtText.h"
#include "ui/mail/MailHost.h"
#include "ui/mail/TFrame41.h"
#include "ui/mail/TModifyDesktop.h"
#include "ui/service/TFormX.h"
#include "ui/shell/TForm1.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace kelvo::ui {

namespace {

// Pixel width that a found program's location is elided to in its label.
constexpr int kLocationWidth = 300;

// The order of the six fixed radio buttons from top to bottom, indexed 0..5 by ChoiceOfButton and
// the constructor. Webmail is not among them and gets its own button.
constexpr int kChoices[6] = {kMailOutlookExpress, kMailOutlook, kMailEarthLink, kMailHotmail, kMailYahoo, kMailOther};

// Text id of a choice's caption. Any other choice gives 0; found programs never come here because
// their buttons use the program's own name.
int captionOf(int choice) {
  switch (choice) {
  case kMailOutlookExpress: return 321;
  case kMailOutlook: return 322;
  case kMailEarthLink: return 323;
  case kMailOther: return 324;
  case kMailHotmail: return 325;
  case kMailYahoo: return 326;
  case kMailWebmail: return kTextWebmail;
  default: return 0;
  }
}

// Text ids joined in order, with spaces between them, to make a choice's help. kMailOther, found
// programs and anything else get none here; found programs get their text in showChoiceHelp.
std::vector<int> helpOf(int choice) {
  switch (choice) {
  case kMailOutlookExpress: return {340, 341, 342};
  case kMailOutlook: return {350, 351, 352};
  case kMailEarthLink: return {1298, 352};
  case kMailHotmail: return {1420, 1421};
  case kMailYahoo: return {2420, 2421};
  case kMailWebmail: return {kTextWebmailHelp};
  default: return {};
  }
}

// "Name <address>" lines of a found program's identities.
QString identityLines(const FoundMailProgram &program, const QString &none) {
  // Each identity becomes "Name <address>", or just "<address>" when the name is blank.
  // simplified() trims and collapses whitespace, so a name of " Sales   Team " shows as "Sales
  // Team".
  QStringList lines;
  for (const MailIdentity &identity : program.identities) {
    const QString name = toQString(identity.name).simplified();
    const QString address = QLatin1Char('<') + toQString(identity.address).simplified() + QLatin1Char('>');
    lines << (name.isEmpty() ? address : name + QLatin1Char(' ') + address);
  }
  // A program with no identities shows the caller's "none" text, so its label always has a second
  // line.
  if (lines.isEmpty())
    lines << none;
  return lines.join(QLatin1Char('\n'));
}

// A location below the home folder is shown from "~".
QString shortLocation(const std::string &location) {
  const QString path = toQString(location);
  // The test includes the slash, so with HOME=/home/u the path /home/u/mail/x becomes ~/mail/x
  // while /home/u2/x stays whole. A path equal to HOME, or an empty HOME, leaves the path
  // unchanged.
  const QString home = qEnvironmentVariable("HOME");
  if (!home.isEmpty() && path.startsWith(home + QLatin1Char('/')))
    return QLatin1Char('~') + path.mid(home.size());
  return path;
}

} // namespace

// Index 0 gives Outlook Express, 5 gives Other, and anything outside 0..5 gives kMailNone.
int TFrame24::ChoiceOfButton(int index) { return index >= 0 && index < 6 ? kChoices[index] : kMailNone; }

// Mode ids are passed to the secondary window's ShowMode. Returning 0 makes ModifyClick do
// nothing, unless a found program supplies its own mode there.
int TFrame24::ModifyModeOf(int choice) {
  switch (choice) {
  case kMailOutlookExpress: return 39;
  case kMailOutlook: return 40;
  case kMailEarthLink: return 54;
  case kMailOther: return 53;
  case kMailHotmail: return 56;
  case kMailYahoo: return 76;
  case kMailWebmail: return kWebmailNoteMode;
  default: return 0;
  }
}

TFrame24::TFrame24(TForm1 &main, QWidget *parent) : QFrame(parent), main_(main) {
  setObjectName(QStringLiteral("Frame24"));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, main.SchemeColor(3));
  setPalette(pal);
  // discover() must run before host.discovered() is read below for the found buttons.
  MailHost &host = MailHost::of(main);
  host.discover();

  auto *outer = new QVBoxLayout(this);
  Preflight = new QLabel(this);
  Preflight->setObjectName(QStringLiteral("Preflight"));
  Preflight->setWordWrap(true);
  {
    QPalette p = Preflight->palette();
    // Dark red text for the warning. The label is hidden when the preflight text is empty, so it
    // takes no space.
    p.setColor(QPalette::WindowText, QColor(0x99, 0x00, 0x00));
    Preflight->setPalette(p);
  }
  const QString preflight = toQString(ServicePreflightText(main.lang(), host.serviceBaseUrl()));
  Preflight->setText(preflight);
  Preflight->setVisible(!preflight.isEmpty());
  outer->addWidget(Preflight);

  auto *row = new QHBoxLayout;
  outer->addLayout(row, 1);
  auto *left = new QVBoxLayout;
  // One exclusive group holds the found, fixed and webmail buttons, so only one of them is checked
  // at a time.
  auto *group = new QButtonGroup(this);
  group->setExclusive(true);

  // The programs found on this computer first, each with its identities.
  const std::vector<FoundMailProgram> &found = host.discovered().programs;
  if (!found.empty()) {
    auto *heading = new QLabel(host.text(kTextFoundPrograms), this);
    heading->setObjectName(QStringLiteral("FoundHeading"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    left->addWidget(heading);
  }
  // Found program i gets choice id kMailFoundProgram + i, so the ids follow discovery order. The
  // tool tip shows the location unshortened.
  for (std::size_t i = 0; i < found.size(); ++i) {
    const FoundMailProgram &program = found[i];
    auto *radio = new QRadioButton(toQString(program.program), this);
    radio->setObjectName(QStringLiteral("FoundButton%1").arg(i + 1));
    radio->setToolTip(toQString(program.location));
    group->addButton(radio);
    FoundButtons.push_back(radio);
    left->addWidget(radio);
    // A long location is shortened in the middle; the button's tool tip
    // and the help text give it whole.
    const QString location =
        QFontMetrics(font()).elidedText(shortLocation(program.location), Qt::ElideMiddle, kLocationWidth);
    auto *label =
        new QLabel(location + QLatin1Char('\n') + identityLines(program, host.text(kTextNoIdentities)), this);
    label->setObjectName(QStringLiteral("FoundLabel%1").arg(i + 1));
    // Indents the label by the radio indicator's width plus 6 px, so its text lines up with the
    // button caption.
    label->setIndent(radio->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) + 6);
    // Plain text, so the "<address>" parts are never read as HTML tags.
    label->setTextFormat(Qt::PlainText);
    FoundLabels.push_back(label);
    left->addWidget(label);
    addChoice(radio, kMailFoundProgram + static_cast<int>(i));
  }
  if (!found.empty())
    left->addSpacing(8);

  // The six fixed buttons are stored in RadioButtons in kChoices order.
  for (int i = 0; i < 6; ++i) {
    auto *radio = new QRadioButton(host.text(captionOf(kChoices[i])), this);
    radio->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
    group->addButton(radio);
    RadioButtons[static_cast<std::size_t>(i)] = radio;
    left->addWidget(radio);
    addChoice(radio, kChoices[i]);
  }
  RadioButton7 = new QRadioButton(host.text(captionOf(kMailWebmail)), this);
  RadioButton7->setObjectName(QStringLiteral("RadioButton7"));
  group->addButton(RadioButton7);
  left->addWidget(RadioButton7);
  addChoice(RadioButton7, kMailWebmail);

  Panel1 = new PanelButton(host.text(311), this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel2 = new PanelButton(host.text(331), this);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  QFont bold = font();
  bold.setBold(true);
  const QFontMetrics fm(bold);
  // Wide enough for "Settings modified" as well, which the button shows later.
  const int width = std::max({fm.horizontalAdvance(host.text(311)), fm.horizontalAdvance(host.text(312)),
                              fm.horizontalAdvance(host.text(331))}) + 16;
  for (PanelButton *b : {Panel1, Panel2})
    b->setFixedSize(width, fm.height() + 7);
  left->addSpacing(8);
  left->addWidget(Panel1);
  // The stretch pushes Edit template to the bottom of the column.
  left->addStretch();
  left->addWidget(Panel2);
  // The choices scroll when the page is lower than they need (several found
  // programs with their identities), instead of squeezing their labels.
  auto *choices = new QWidget;
  choices->setObjectName(QStringLiteral("Choices"));
  choices->setLayout(left);
  auto *scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("ChoicesScroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setWidget(choices);
  // Both backgrounds stay transparent, so the frame's scheme colour shows through the scroll area.
  scroll->viewport()->setAutoFillBackground(false);
  choices->setAutoFillBackground(false);
  // The choices take what they need up to three fifths of the row; the help
  // pane keeps the rest, and a long identity line scrolls sideways.
  scroll->setMinimumWidth(std::min(choices->sizeHint().width(), RadioButton7->sizeHint().width() + 24) +
                          scroll->verticalScrollBar()->sizeHint().width());
  row->addWidget(scroll, 3);
  RichEdit1 = new HelpPane(this);
  RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
  row->addWidget(RichEdit1, 2);
  connect(Panel1, &PanelButton::clicked, this, [this] { ModifyClick(); });
  connect(Panel2, &PanelButton::clicked, this, [this] { EditTemplateClick(); });

  // A stored choice with no button here, such as a found-program id past the programs found this
  // time, is reset to kMailNone in the session itself.
  int remembered = host.session().paths().mailProgramChoice;
  if (!buttonOf(remembered))
    remembered = host.session().paths().mailProgramChoice = kMailNone;
  if (QRadioButton *radio = buttonOf(remembered))
    radio->setChecked(true);
  // Help is shown even for kMailNone; helpOf then gives no text.
  showChoiceHelp(remembered);
  // Edit template exists only for Outlook Express and Outlook, here and in Choose.
  Panel2->setVisible(remembered == kMailOutlookExpress || remembered == kMailOutlook);
  ResetModifyButton();
}

// Each choice is watched for hover help, recorded for buttonOf, and calls Choose with its captured
// id when clicked.
void TFrame24::addChoice(QRadioButton *radio, int choice) {
  radio->installEventFilter(this);
  choices_.emplace_back(radio, choice);
  connect(radio, &QRadioButton::clicked, this, [this, choice] { Choose(choice); });
}

// A linear search that returns the first button with this id, or nullptr when no button was
// registered for it.
QRadioButton *TFrame24::buttonOf(int choice) const {
  for (const auto &[radio, c] : choices_)
    if (c == choice)
      return radio;
  return nullptr;
}

// Read from the session every time, so a choice stored elsewhere is seen here too.
int TFrame24::choice() const { return MailHost::of(main_).session().paths().mailProgramChoice; }

// A found-program choice is bounds-checked against the current list. Its help is the name, full
// location, identities and general found-program text. Any helpOf texts are then appended,
// separated by spaces.
void TFrame24::showChoiceHelp(int choice) {
  MailHost &host = MailHost::of(main_);
  QString text;
  const auto &found = host.discovered().programs;
  if (choice >= kMailFoundProgram && static_cast<std::size_t>(choice - kMailFoundProgram) < found.size()) {
    const FoundMailProgram &program = found[static_cast<std::size_t>(choice - kMailFoundProgram)];
    text = toQString(program.program) + QLatin1Char('\n') + toQString(program.location) + QStringLiteral("\n\n") +
           identityLines(program, host.text(kTextNoIdentities)) + QStringLiteral("\n\n") +
           host.text(kTextFoundProgramHelp);
  }
  for (int number : helpOf(choice)) {
    if (!text.isEmpty())
      text += QLatin1Char(' ');
    text += host.text(number);
  }
  // The topic is keyed by the choice id.
  RichEdit1->showTopic(choice, text);
}

bool TFrame24::eventFilter(QObject *watched, QEvent *event) {
  // Hover help applies only while nothing is chosen, so passing over a button never replaces the
  // chosen choice's help. The event is always passed on.
  if (event->type() == QEvent::Enter && choice() == kMailNone) {
    for (const auto &[radio, c] : choices_)
      if (watched == radio)
        showChoiceHelp(c);
  }
  return QFrame::eventFilter(watched, event);
}

void TFrame24::Choose(int choice) {
  if (QRadioButton *radio = buttonOf(choice))
    radio->setChecked(true);
  showChoiceHelp(choice);
  // The choice must be stored before ResetModifyButton, because that method reads it back through
  // choice() to decide whether to activate the button.
  MailHost::of(main_).session().paths().mailProgramChoice = choice;
  ResetModifyButton();
  Panel2->setVisible(choice == kMailOutlookExpress || choice == kMailOutlook);
}

void TFrame24::setCaptionColour(PanelButton *button, bool black) {
  QPalette p = button->captionLabel()->palette();
  // Black marks an active caption and gray an inactive one.
  p.setColor(QPalette::WindowText, black ? Qt::black : Qt::gray);
  button->captionLabel()->setPalette(p);
}

// Clears the modified state. With no choice, only the caption turns gray, and the look, colour and
// enabled state are left as they were.
void TFrame24::ResetModifyButton() {
  modified_ = false;
  const bool chosen = choice() != kMailNone;
  setCaptionColour(Panel1, chosen);
  if (!chosen)
    return;
  Panel1->setCaption(MailHost::of(main_).text(311));
  Panel1->setLook(PanelButton::Look::Rest);
  QPalette p = Panel1->palette();
  p.setColor(QPalette::Window, main_.SchemeColor(6));
  Panel1->setPalette(p);
  Panel1->setButtonEnabled(true);
}

// Shows the modified caption in the pressed look with scheme colour 7. It also sets the main
// window's settingsModified and mirrors the state in the step header, if that header exists.
void TFrame24::SetModified() {
  modified_ = true;
  Panel1->setCaption(MailHost::of(main_).text(312));
  Panel1->setLook(PanelButton::Look::Pressed);
  QPalette p = Panel1->palette();
  p.setColor(QPalette::Window, main_.SchemeColor(7));
  Panel1->setPalette(p);
  main_.settingsModified = true;
  if (TFrame41 *header = TFrame41::of(main_))
    header->SetModified();
}

void TFrame24::ModifyClick() {
  const int c = choice();
  int mode = ModifyModeOf(c);
  MailHost &host = MailHost::of(main_);
  const auto &found = host.discovered().programs;
  // For a found program, the program is copied into host.chosenProgram, and TModifyDesktop decides
  // the mode from its name.
  if (c >= kMailFoundProgram && static_cast<std::size_t>(c - kMailFoundProgram) < found.size()) {
    host.chosenProgram = found[static_cast<std::size_t>(c - kMailFoundProgram)];
    mode = TModifyDesktop::ModeOf(host.chosenProgram.program);
  }
  // Nothing opens for a mode of 0, or once the page shows modified until ResetModifyButton clears
  // it.
  if (mode == 0 || modified_)
    return;
  Panel1->setLook(PanelButton::Look::Rest);
  // The origin is recorded before ShowMode opens the window.
  main_.mailSetupOrigin = kMailSetupFromAccountMenu;
  if (main_.formX())
    main_.formX()->ShowMode(mode);
}

// Works once until EnableTemplateEditing is called. The caption is grayed while the template
// window is out. Mode 11 is for Outlook Express and 12 for Outlook.
void TFrame24::EditTemplateClick() {
  if (!templateEnabled_)
    return;
  const int c = choice();
  if (c != kMailOutlookExpress && c != kMailOutlook)
    return;
  templateEnabled_ = false;
  setCaptionColour(Panel2, false);
  if (main_.formX())
    main_.formX()->ShowMode(c == kMailOutlookExpress ? 11 : 12);
}

// Called when the secondary window releases the template window; both the click and the black
// caption come back.
void TFrame24::EnableTemplateEditing() {
  templateEnabled_ = true;
  setCaptionColour(Panel2, true);
}

} // namespace kelvo::ui
