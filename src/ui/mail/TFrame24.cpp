#include "ui/mail/TFrame24.h"

#include "core/mail/MailPaths.h"
#include "ui/common/HelpPane.h"
#include "ui/common/PanelButton.h"
#include "ui/mail/MailHost.h"
#include "ui/mail/TFrame41.h"
#include "ui/service/TFormX.h"
#include "ui/shell/TForm1.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace kelvo::ui {

namespace {

constexpr int kChoices[6] = {kMailOutlookExpress, kMailOutlook, kMailEarthLink, kMailHotmail, kMailYahoo, kMailOther};

int captionOf(int choice) {
  switch (choice) {
  case kMailOutlookExpress: return 321;
  case kMailOutlook: return 322;
  case kMailEarthLink: return 323;
  case kMailOther: return 324;
  case kMailHotmail: return 325;
  case kMailYahoo: return 326;
  default: return 0;
  }
}

std::vector<int> helpOf(int choice) {
  switch (choice) {
  case kMailOutlookExpress: return {340, 341, 342};
  case kMailOutlook: return {350, 351, 352};
  case kMailEarthLink: return {1298, 352};
  case kMailHotmail: return {1420, 1421};
  case kMailYahoo: return {2420, 2421};
  default: return {};
  }
}

} // namespace

int TFrame24::ChoiceOfButton(int index) { return index >= 0 && index < 6 ? kChoices[index] : kMailNone; }

int TFrame24::ModifyModeOf(int choice) {
  switch (choice) {
  case kMailOutlookExpress: return 39;
  case kMailOutlook: return 40;
  case kMailEarthLink: return 54;
  case kMailOther: return 53;
  case kMailHotmail: return 56;
  case kMailYahoo: return 76;
  default: return 0;
  }
}

TFrame24::TFrame24(TForm1 &main, QWidget *parent) : QFrame(parent), main_(main) {
  setObjectName(QStringLiteral("Frame24"));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, main.SchemeColor(3));
  setPalette(pal);
  MailHost &host = MailHost::of(main);

  auto *row = new QHBoxLayout(this);
  auto *left = new QVBoxLayout;
  auto *group = new QButtonGroup(this);
  for (int i = 0; i < 6; ++i) {
    auto *radio = new QRadioButton(host.text(captionOf(kChoices[i])), this);
    radio->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
    radio->installEventFilter(this);
    group->addButton(radio, i);
    RadioButtons[static_cast<std::size_t>(i)] = radio;
    left->addWidget(radio);
    connect(radio, &QRadioButton::clicked, this, [this, i] { Choose(kChoices[i]); });
  }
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
  left->addStretch();
  left->addWidget(Panel2);
  row->addLayout(left);
  RichEdit1 = new HelpPane(this);
  RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
  row->addWidget(RichEdit1, 1);
  connect(Panel1, &PanelButton::clicked, this, [this] { ModifyClick(); });
  connect(Panel2, &PanelButton::clicked, this, [this] { EditTemplateClick(); });

  const int remembered = host.session().paths().mailProgramChoice;
  for (int i = 0; i < 6; ++i)
    if (kChoices[i] == remembered)
      RadioButtons[static_cast<std::size_t>(i)]->setChecked(true);
  showChoiceHelp(remembered);
  Panel2->setVisible(remembered == kMailOutlookExpress || remembered == kMailOutlook);
  ResetModifyButton();
}

int TFrame24::choice() const { return MailHost::of(main_).session().paths().mailProgramChoice; }

void TFrame24::showChoiceHelp(int choice) {
  QString text;
  for (int number : helpOf(choice)) {
    if (!text.isEmpty())
      text += QLatin1Char(' ');
    text += MailHost::of(main_).text(number);
  }
  RichEdit1->showTopic(choice, text);
}

bool TFrame24::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::Enter && choice() == kMailNone) {
    for (int i = 0; i < 6; ++i)
      if (watched == RadioButtons[static_cast<std::size_t>(i)])
        showChoiceHelp(kChoices[i]);
  }
  return QFrame::eventFilter(watched, event);
}

void TFrame24::Choose(int choice) {
  for (int i = 0; i < 6; ++i)
    if (kChoices[i] == choice)
      RadioButtons[static_cast<std::size_t>(i)]->setChecked(true);
  showChoiceHelp(choice);
  MailHost::of(main_).session().paths().mailProgramChoice = choice;
  ResetModifyButton();
  Panel2->setVisible(choice == kMailOutlookExpress || choice == kMailOutlook);
}

void TFrame24::setCaptionColour(PanelButton *button, bool black) {
  QPalette p = button->captionLabel()->palette();
  p.setColor(QPalette::WindowText, black ? Qt::black : Qt::gray);
  button->captionLabel()->setPalette(p);
}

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
  const int mode = ModifyModeOf(choice());
  if (mode == 0 || modified_)
    return;
  Panel1->setLook(PanelButton::Look::Rest);
  main_.mailSetupOrigin = kMailSetupFromAccountMenu;
  if (main_.formX())
    main_.formX()->ShowMode(mode);
}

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

void TFrame24::EnableTemplateEditing() {
  templateEnabled_ = true;
  setCaptionColour(Panel2, true);
}

} // namespace kelvo::ui
