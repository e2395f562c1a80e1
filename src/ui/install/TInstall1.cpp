/*
 * Builds the installer page that TFormX shows for modes 32, 38 and 62: two shortcut check boxes, a
 * units group of two boxes kept opposite, a help pane and two bar buttons. The constructor lays
 * out the widgets and wires hover help and clicks, then InitInstallerPage fills texts, colours and
 * check states from the language and the host hooks. The first button installs with the chosen
 * options and then finishes; the second only finishes. In mode 32 finishing ends the program; in
 * the other modes it switches the window to the tutorial mode.
 */
#include "ui/install/TInstall1.h"

#include "ui/common/ButtonStrip.h"

#include "ui/appearance/WindowScheme.h"
#include "ui/common/HelpPane.h"
#include "ui/common/HoverTopics.h"
#include "ui/common/MessageBoxes.h"
#include "ui/common/PanelButton.h"
#include "ui/common/PanelButtonGroup.h"
#include "ui/common/QtText.h"
#include "ui/install/InstallTexts.h"
#include "ui/install/InstallerHost.h"
#include "ui/install/ProgramIcon.h"
#include "ui/service/TFormX.h"
#include "ui/shell/TForm1.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace kelvo::ui {

TInstall1::TInstall1(TFormX &formX, int mode) : formX_(formX), mode_(mode) {
  setObjectName(QStringLiteral("Install1"));
  setFont(formX.mainWindow().font());

  memo1 = new HelpPane(this);
  memo1->setObjectName(QStringLiteral("memo1"));
  memo1->setFixedSize(330, 96);
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setPixmap(QPixmap::fromImage(ProgramIcon()));
  Image1->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  CheckBox1 = new QCheckBox(Panel1);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  CheckBox2 = new QCheckBox(Panel1);
  CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
  auto *p1 = new QVBoxLayout(Panel1);
  p1->addWidget(CheckBox1);
  p1->addWidget(CheckBox2);
  p1->addStretch();

  GroupBox1 = new QGroupBox(this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  CheckBox3 = new QCheckBox(GroupBox1);
  CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
  CheckBox4 = new QCheckBox(GroupBox1);
  CheckBox4->setObjectName(QStringLiteral("CheckBox4"));
  auto *g1 = new QVBoxLayout(GroupBox1);
  g1->addWidget(CheckBox3);
  g1->addWidget(CheckBox4);

  Panel7 = new QFrame(this);
  Panel7->setObjectName(QStringLiteral("Panel7"));
  Panel4 = new PanelButton(QString(), Panel7);
  Panel4->setObjectName(QStringLiteral("Panel4"));
  Panel5 = new PanelButton(QString(), Panel7);
  Panel5->setObjectName(QStringLiteral("Panel5"));
  LayOutButtonStrip(*Panel7, {Panel4, Panel5});

  auto *top = new QHBoxLayout;
  top->addWidget(Image1);
  top->addWidget(memo1, 1);
  auto *middle = new QHBoxLayout;
  middle->addWidget(Panel1, 1);
  middle->addWidget(GroupBox1);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  auto *body = new QVBoxLayout;
  body->setContentsMargins(8, 8, 8, 0);
  body->addLayout(top);
  body->addLayout(middle);
  column->addLayout(body);
  column->addWidget(Panel7);

  buttons = new PanelButtonGroup(this);
  buttons->hoverTimer().setObjectName(QStringLiteral("Timer1"));
  buttons->add(Panel4);
  buttons->add(Panel5);
  // The button group and the hover watcher both get help text from topicText through this one
  // lambda.
  auto text = [this](int topic) { return topicText(topic); };
  buttons->setHelpPane(memo1, text);
  buttons->setGeneralTopic(kGeneralTopic);
  hover_ = new HoverTopics(*buttons, memo1, text, this);
  hover_->watch(GroupBox1, kUnitsTopic);
  hover_->watch(this);

  connect(Panel4, &PanelButton::clicked, this, &TInstall1::Panel4Click);
  connect(Panel5, &PanelButton::clicked, this, &TInstall1::Panel5Click);
  connect(CheckBox3, &QCheckBox::clicked, this, &TInstall1::CheckBox3Click);
  connect(CheckBox4, &QCheckBox::clicked, this, &TInstall1::CheckBox4Click);

  InitInstallerPage(mode);
}

QString TInstall1::topicText(int topic) const {
  const TLang &lang = formX_.mainWindow().lang();
  // The units topic always shows its own row; any other topic shows the general text, which mode
  // 62 prefixes with one more row and a space.
  if (topic == kUnitsTopic)
    return installText(lang, 1752);
  if (mode_ == 62)
    return installText(lang, 1561) + QLatin1Char(' ') + installText(lang, 1560);
  return installText(lang, 1560);
}

void TInstall1::InitInstallerPage(int mode) {
  mode_ = mode;
  const TLang &lang = formX_.mainWindow().lang();
  formX_.setWindowTitle(installText(lang, 595));
  // Changing the flags of a shown window hides it, so only when they differ.
  const Qt::WindowFlags flags = TFormX::kWindowKind | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                Qt::WindowCloseButtonHint;
  if (formX_.windowFlags() != flags)
    formX_.setWindowFlags(flags);

  WindowScheme::fillSlot(this, 3);
  WindowScheme::fillSlot(memo1, 4);
  WindowScheme::fillSlot(memo1->viewport(), 4);
  WindowScheme::fillSlot(Panel7, 9);
  WindowScheme::fillSlot(Panel4, 10);
  WindowScheme::fillSlot(Panel5, 10);

  CheckBox1->setText(installText(lang, 591));
  CheckBox2->setText(installText(lang, 592));
  // Both shortcut boxes start checked each time the page is initialised.
  CheckBox1->setChecked(true);
  CheckBox2->setChecked(true);
  GroupBox1->setTitle(QLatin1Char(' ') + installText(lang, 1751) + QLatin1Char(' '));
  CheckBox3->setText(installText(lang, 1742));
  CheckBox4->setText(installText(lang, 1743));
  // Any units value of 2 or more counts as millimetres, so exactly one of the two boxes ends up
  // checked.
  const bool millimetres = installerHost().units(formX_) >= 2;
  CheckBox3->setChecked(!millimetres);
  CheckBox4->setChecked(millimetres);

  // Mode 32 has its own pair of captions; modes 38 and 62 share the other pair.
  Panel4->setCaption(installText(lang, mode == 32 ? 593 : 1002));
  Panel5->setCaption(installText(lang, mode == 32 ? 594 : 1003));
  Panel4->setHelpTopic(kGeneralTopic);
  Panel5->setHelpTopic(kGeneralTopic);
  Panel4->fitToCaption(font());
  Panel5->fitToCaption(font());
  // The bar's height follows the first button's height after fitToCaption, plus the strip's extra
  // room.
  Panel7->setFixedHeight(Panel4->height() + kButtonStripExtra);

  memo1->forgetTopic();
  memo1->showTopic(kGeneralTopic, topicText(kGeneralTopic));
}

// A click on one box sets the other to the opposite state and applies the choice at once through
// the host. For example, unchecking box 3 checks box 4 and sets units 2.
void TInstall1::CheckBox3Click(bool checked) {
  CheckBox4->setChecked(!checked);
  installerHost().setUnits(formX_, checked ? 1 : 2);
}

void TInstall1::CheckBox4Click(bool checked) {
  CheckBox3->setChecked(!checked);
  installerHost().setUnits(formX_, checked ? 2 : 1);
}

install::InstallResult TInstall1::Install() {
  TForm1 &main = formX_.mainWindow();
  const TLang &lang = main.lang();
  InstallerHost &host = installerHost();
  const Environment environment = host.environment();
  install::Installer installer(main.registry(), environment, lang.GetText(0));
  // The lambda keeps a reference to the process-wide host, which outlives the installer; an empty
  // refreshDesktop hook skips the refresh.
  installer.refreshDesktop = [&host](const install::DesktopFolders &d) {
    if (host.refreshDesktop)
      host.refreshDesktop(d.mimeRoot, d.applications);
  };
  install::InstallOptions options;
  options.runningProgram = host.runningProgram();
  options.desktopShortcut = CheckBox1->isChecked();
  options.startMenuShortcut = CheckBox2->isChecked();
  // Units are read from the boxes as they stand: 2 when box 4 is checked, otherwise 1.
  options.units = CheckBox4->isChecked() ? 2 : 1;
  const QByteArray icon = ProgramIconPng();
  // The PNG bytes are copied into the options' string by pointer and length.
  options.iconPng.assign(icon.constData(), static_cast<std::size_t>(icon.size()));
  options.cookieDomain = host.cookieDomain();
  install::InstallResult result = installer.Install(options);

  const QString title = installText(lang, 595);
  // A failed program copy shows an error listing each problem on its own line; failing to record
  // the uninstall only warns. One install can show both messages.
  if (result.programCopyFailed) {
    QString detail;
    for (const std::string &p : result.problems)
      detail += QLatin1String("\n") + QString::fromStdString(p);
    MessageBoxes::error(this, title, installText(lang, kTextCopyFailed) + detail);
  }
  if (result.uninstallKeysFailed)
    MessageBoxes::warning(this, title, installText(lang, kTextNotRecorded));
  return result;
}

// The window is hidden before the program ends or the mode changes; the marker is set only when
// asked.
void TInstall1::finish(bool setMarker) {
  formX_.hide();
  if (setMarker)
    formX_.mainWindow().installedMarker = true;
  if (mode_ == 32) {
    installerHost().endProgram(formX_);
  } else {
    formX_.DeferMode(kTutorialMode);
  }
}

void TInstall1::Panel4Click() {
  // Install reports its problems in message boxes itself; finish then runs with the marker set,
  // whatever the result.
  Install();
  finish(true);
}

// The second button installs nothing; it sets the marker only in mode 32, where finishing also
// ends the program.
void TInstall1::Panel5Click() { finish(mode_ == 32); }

// Registers one factory per mode, and each factory passes its captured mode to the page it
// creates.
void RegisterInstallerPage() {
  for (int mode : {32, 38, 62})
    TFormX::RegisterPage(mode, [mode](TFormX &formX) { return new TInstall1(formX, mode); });
}

} // namespace kelvo::ui
