#include "ui/shell/TForm1.h"

#include "core/online/ServiceBaseUrl.h"
#include "core/platform/RegistryKey.h"
#include "core/service/UserName.h"
#include "core/shell/TitleRule.h"
#include "core/shell/WindowPlacement.h"
#include "ui/common/MessageBoxes.h"
#include "ui/common/QtText.h"
#include "ui/service/TFormX.h"
#include "core/document/DesignFile.h"
#include "core/settings/ColourScheme.h"
#include "gfx/QtTextMetrics.h"
#include "ui/appearance/WindowScheme.h"
#include "ui/install/InstallerHost.h"
#include "ui/install/Uninstall.h"
#include "ui/mail/MailHost.h"
#include "ui/online/OnlineSession.h"
#include "ui/shell/MenuTable.h"
#include "ui/shell/TControls1.h"
#include "ui/shell/TPage1.h"
#include "ui/shell/TPage2.h"
#include "ui/shell/TemplateIntake.h"
#include "core/intake/TemplateMacro.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include "core/platform/Environment.h"
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRandomGenerator>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QUrl>
#include <QVBoxLayout>

#include <cstdlib>

namespace kelvo::ui {

namespace {
constexpr int kTimerInterval = 500;
constexpr int kProgramVersion = 530;
} // namespace

TForm1::TForm1(Registry &registry, CommandLine commandLine, QWidget *parent)
    : QMainWindow(parent), registry_(registry), commandLine_(std::move(commandLine)) {
  setObjectName(QStringLiteral("Form1"));
  FormCreate();
}

TForm1::~TForm1() {
  WindowScheme::setStorage(nullptr);
  WindowScheme::setRepaint(nullptr);
  // Pages and the bar go before the document they show.
  delete designPage_;
  designPage_ = nullptr;
  delete deploymentPage_;
  deploymentPage_ = nullptr;
  delete controls_;
  controls_ = nullptr;
  // The settings are written while the text table still exists: the key
  // is named by its text 0.
  WriteSettings();
}

void TForm1::WriteSettings() {
  settings_.hints = showHints;
  settings_.customColours = doc_->customColors;
  settings_.bannerHelpShown = !bannerHelpPending;
  for (std::size_t i = 0; i < kReopenSlotCount; ++i)
    settings_.reopen[i] = reopenList[i + 1];
  // A run for "-uninstall" never used the settings, and writing them now
  // would bring back the key the uninstall removed.
  if (!uninstalled)
    store_->SaveAtEnd(settings_);
}

void TForm1::AttachSecondaryWindow(TFormX *formX) { formX_ = formX; }

std::string TForm1::normalizedUserName() const { return NormalizeUserName(signedInUserName); }

QAction *TForm1::menuItem(const char *name) const {
  auto it = items_.find(name);
  return it == items_.end() ? nullptr : it->second;
}

void TForm1::FormCreate() {
  // 1. Start state.
  pendingStartupAction = 0;
  documentKind = 1;
  currentPage = 1;
  installedMarker = false;
  launchedForSettings = false;
  reopenList.fill({});
  bannerHelpPending = true;
  showHints = true;

  // 2. The command line was parsed by the program entry.
  // 3. The text table comes first: every caption is one of its texts.
  lang_.LoadBuiltInTable();
  lang_.SetUserNameSource([this] { return signedInUserName; });
  setWindowTitle(toQString(lang_.GetText(0)));
  QApplication::setApplicationName(toQString(lang_.GetText(0)));

  // 4. The window's font size.
  fontSize = 10;

  // 5. The card document, then the settings, which may change units,
  // hints, banner help, colours, font size and the reopen list.
  metrics_ = std::make_unique<gfx::QtTextMetrics>();
  doc_ = std::make_unique<TUserInfo>(lang_, *metrics_);
  doc_->designFolder = Environment::fromProcess().documentsFolder();
  doc_->templateFolder = doc_->designFolder;
  doc_->pictureFolder = doc_->designFolder;
  store_ = std::make_unique<SettingsStore>(registry_, lang_.GetText(0));
  settings_ = store_->LoadAll();
  doc_->units = settings_.units;
  doc_->customColors = settings_.customColours;
  // The windows paint from the document's scheme; applying a new one
  // rebuilds the pages in its colours.
  doc_->windowColors = settings_.colours;
  WindowScheme::setStorage(&doc_->windowColors);
  WindowScheme::setRepaint([this] { RebuildWindow(fontSize); });
  // The hooks outlive this window: they reach it through the secondary
  // window they are given, never through a pointer kept here.
  installerHost().units = [](TFormX &formX) { return formX.mainWindow().doc().units; };
  installerHost().setUnits = [](TFormX &formX, int units) { formX.mainWindow().SetUnits(units); };
  installerHost().endProgram = [](TFormX &formX) { formX.mainWindow().EndProgram(); };
  showHints = settings_.hints;
  bannerHelpPending = !settings_.bannerHelpShown;
  if (settings_.fontSize == 8 || settings_.fontSize == 10 || settings_.fontSize == 12)
    fontSize = settings_.fontSize;
  for (std::size_t i = 0; i < kReopenSlotCount; ++i)
    reopenList[i + 1] = settings_.reopen[i];
  // Pages are torn down before the document they show goes away.
  QFont f = font();
  f.setPointSize(fontSize);
  setFont(f);

  buildControls();
  buildMenu();

  // 6. Window > Show hints.
  menuItem("showhints1")->setChecked(showHints);
  // 7. The card's default geometry for the units.
  const bool millimetres = settings_.units >= 2;
  doc_->NewCard();
  doc_->SetGeometry(doc_->DefaultGeometry());
  menuItem("mm1")->setChecked(millimetres);
  menuItem("in1")->setChecked(!millimetres);
  // 8. Tools > Show > Position coordinates.
  menuItem("coords1")->setChecked(true);

  // 9. Session reset, captions, the reopen menu, document state.
  SessionReset();
  SetMenuCaptions();
  RebuildReopenMenu();
  SetDocumentState(false, false);

  // 10. Size and place the window.
  QRect screenRect(0, 0, 1024, 768);
  if (const QScreen *screen = QGuiApplication::primaryScreen())
    screenRect = screen->geometry();
  const WindowRect r = PlaceMainWindow(screenRect.width(), screenRect.height());
  resize(r.width, r.height);
  move(screenRect.left() + r.left, screenRect.top() + r.top);

  // 11. Window > Text.
  menuItem("Small1")->setChecked(fontSize == 8);
  menuItem("Medium1")->setChecked(fontSize == 10);
  menuItem("Large1")->setChecked(fontSize == 12);

  // 13. Template and Tools are enabled; "As the current style" waits for a
  // selected item.
  menuItem("Template1")->setEnabled(true);
  menuItem("Tools1")->setEnabled(true);
  menuItem("asselected1")->setEnabled(false);

  // 14. Uninstall and end; the message tells what was (or was not) removed.
  if (commandLine_.uninstall) {
    UninstallWithMessage(registry_, lang_, this);
    uninstalled = true;
    return;
  }

  // 15. The design page for a card, the navigation bar below it.
  ShowDesignPage(1);
  buildNavigationBar();
  Panel1->setFixedHeight(0);
  // A stored larger text size needs a larger window than the placement's.
  fitToContent();

  // 16, 17. First-run decisions, unless started for settings.
  installedMarker = readInstalledMarker();
  if (commandLine_.settings.empty()) {
    if (!installedMarker)
      pendingStartupAction = 37;
    else if (installedVersionOlder())
      pendingStartupAction = 62;
    Timer1->start();
  }
  // 18. An argument on the command line is handled once the window runs.
  if (commandLine_.anyArgument())
    Timer2->start();
}

void TForm1::buildControls() {
  auto *central = new QWidget(this);
  central->setObjectName(QStringLiteral("Form1Client"));
  auto *column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  Panel5 = new QFrame(central);
  Panel5->setObjectName(QStringLiteral("Panel5"));
  auto *p5 = new QVBoxLayout(Panel5);
  p5->setContentsMargins(0, 0, 0, 0);
  p5->setSpacing(0);

  Splitter1 = new QSplitter(Qt::Vertical, Panel5);
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  Splitter1->setHandleWidth(8);
  Splitter1->setChildrenCollapsible(true);
  Panel3 = new QFrame(Splitter1);
  Panel3->setObjectName(QStringLiteral("Panel3"));
  Panel3->setLayout(new QVBoxLayout);
  Panel3->layout()->setContentsMargins(0, 0, 0, 0);
  Panel1 = new QFrame(Splitter1);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Label1 = new QLabel(Panel1);
  Label1->setObjectName(QStringLiteral("Label1"));
  Splitter1->addWidget(Panel3);
  Splitter1->addWidget(Panel1);
  Splitter1->setStretchFactor(0, 1);
  p5->addWidget(Splitter1);

  Panel2 = new QFrame(central);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  Panel2->setFixedHeight(41);
  Panel2->setLayout(new QVBoxLayout);
  Panel2->layout()->setContentsMargins(0, 0, 0, 0);

  column->addWidget(Panel5, 1);
  column->addWidget(Panel2);
  setCentralWidget(central);

  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setSizeGripEnabled(false);
  StatusPanel0 = new QLabel(StatusBar1);
  StatusPanel0->setObjectName(QStringLiteral("StatusPanel0"));
  StatusBar1->addWidget(StatusPanel0, 1);
  setStatusBar(StatusBar1);

  std::array<QTimer **, 5> timers = {&Timer1, &Timer2, &Timer3, &Timer4, &Timer5};
  for (std::size_t i = 0; i < timers.size(); ++i) {
    auto *t = new QTimer(this);
    t->setObjectName(QStringLiteral("Timer%1").arg(i + 1));
    t->setSingleShot(true);
    t->setInterval(kTimerInterval);
    *timers[i] = t;
  }
  connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
  connect(Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);
  connect(Timer5, &QTimer::timeout, this, [this] { Timer2->start(); });
  // Frees the secondary window's pages after a template page or upload
  // closed it; a page opened since then stays.
  connect(Timer4, &QTimer::timeout, this, [this] {
    if (formX_ && !formX_->isVisible())
      formX_->FreePages();
  });
}

void TForm1::buildMenu() {
  QMenuBar *bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));
  std::map<std::string, QMenu *> menus;
  for (const MenuRow &row : MainMenuRows()) {
    QAction *action = nullptr;
    if (row.submenu) {
      QWidget *parentWidget = row.parent ? static_cast<QWidget *>(menus.at(row.parent)) : bar;
      auto *menu = new QMenu(parentWidget);
      menu->setObjectName(QString::fromLatin1(row.name));
      menus[row.name] = menu;
      action = menu->menuAction();
      if (row.parent)
        menus.at(row.parent)->addMenu(menu);
      else
        bar->addMenu(menu);
    } else {
      action = new QAction(this);
      if (row.parent)
        menus.at(row.parent)->addAction(action);
      else
        bar->addAction(action);
    }
    action->setObjectName(QString::fromLatin1(row.name));
    if (row.shortcut)
      action->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut)));
    items_[row.name] = action;
  }
  // The reopen list's eight entries, filled by the document commands.
  for (int i = 1; i <= 8; ++i) {
    auto *a = new QAction(this);
    a->setObjectName(QStringLiteral("Reopen%1").arg(i));
    a->setVisible(false);
    menus.at("Reopen")->addAction(a);
    items_["Reopen" + std::to_string(i)] = a;
  }
  for (const char *name : {"Small1", "Medium1", "Large1", "stayontop1", "showhints1", "in1", "mm1", "coords1", "colors1"})
    items_.at(name)->setCheckable(true);
  auto group = [this](std::initializer_list<const char *> names) {
    auto *g = new QActionGroup(this);
    for (const char *n : names)
      g->addAction(items_.at(n));
  };
  group({"Small1", "Medium1", "Large1"});
  group({"in1", "mm1"});
  // The two status displays are plain check items: switching one off
  // switches the other on (Tools > Show), which a radio group cannot do.
  items_.at("Export1")->setEnabled(false);
  wireMenu();
}

void TForm1::SetMenuCaptions() {
  for (const MenuRow &row : MainMenuRows()) {
    QAction *action = items_.at(row.name);
    if (row.caption == 0) {
      if (row.formCaption)
        action->setText(QString::fromLatin1(row.formCaption));
      continue;
    }
    std::string caption = lang_.GetText(row.caption);
    if (row.framed)
      caption = " " + caption + " ";
    action->setText(toQString(caption));
  }
}

void TForm1::wireMenu() {
  auto on = [this](const char *name, auto handler) {
    connect(items_.at(name), &QAction::triggered, this, handler);
  };
  on("Exit1", [this] { Exit1Click(); });
  on("SignOut1", [this] { SignOut1Click(); });
  on("SignOut2", [this] { SignOut1Click(); });
  on("Newaccount1", [this] { Newaccount1Click(); });
  on("Web1", [this] { Web1Click(); });
  on("Check1", [this] { Check1Click(); });
  on("InfoPage1", [this] { InfoPage1Click(); });
  wireFileMenu();
  wireWindowToolsMenus();
  wireTemplateMenu();
  on("SelectTemplate1", [this] { NewFromTemplate(); });

  on("Print1", [this] {
    if (formX_ && !printing)
      formX_->ShowMode(64);
  });
  showModeFromMenu("SelectTemplate2", 63);
  showModeFromMenu("Appearance1", 1);
  showModeFromMenu("SignIn1", 2);
  // A deployment from the menu ends as one: the end takes the menu's
  // branch, whatever an earlier Next left in the flags.
  // Both lead to the deployment of the document open: a card is never
  // uploaded as the banner, nor a banner as the card.
  on("Deploy1", [this] { deployFromMenu(); });
  on("DeployBanner1", [this] { deployFromMenu(); });
  showModeFromMenu("BannerHelp1", 87);
  showModeFromMenu("OutlookExpress2", 11);
  showModeFromMenu("Outlook2", 12);
  showModeFromMenu("DeploymentHelp1", 35);
  showModeFromMenu("GraphicsHelp1", 34);
  showModeFromMenu("newComp1", 84);
  showModeFromMenu("BannerHelp2", 87);
  showModeFromMenu("TutorialGraphics1", 79);
  showModeFromMenu("TutorialEmail1", 80);
  showModeFromMenu("About1", 36);

  const std::pair<const char *, int> account[] = {
      {"OutlookExpress1", 39}, {"Outlook1", 40}, {"totalaccess1", 54}, {"Hotmail1", 56}, {"Yahoo1", 76}};
  for (const auto &[name, mode] : account) {
    const int m = mode;
    on(name, [this, m] { openMailPage(m, 1); });
  }
  const std::pair<const char *, int> banner[] = {
      {"OutlookExpress3", 39}, {"Outlook3", 40}, {"TotalAccess3", 54}, {"Hotmail3", 56}, {"Yahoo3", 76}};
  for (const auto &[name, mode] : banner) {
    const int m = mode;
    on(name, [this, m] { openMailPage(m, 2); });
  }
}

void TForm1::showModeFromMenu(const char *item, int mode) {
  connect(items_.at(item), &QAction::triggered, this, [this, mode] {
    if (formX_)
      formX_->ShowMode(mode);
  });
}

void TForm1::deployFromMenu() {
  if (OnlineSession *online = OnlineSession::of(*this)) {
    online->startedFromBar = false;
    online->startedFromMenu = true;
  }
  ShowDeploymentOptions();
}

void TForm1::ShowDeploymentOptions() {
  if (formX_)
    formX_->ShowMode(documentKind == 2 ? 85 : 67);
}

void TForm1::openMailPage(int mode, int origin) {
  mailSetupOrigin = origin;
  if (formX_)
    formX_->ShowMode(mode);
}

void TForm1::ShowDesignPage(int kind) {
  if (deploymentPage_) {
    deploymentPage_->TearDown();
    delete deploymentPage_;
    deploymentPage_ = nullptr;
  }
  currentPage = 1;
  documentKind = kind;
  if (designPage_) {
    designPage_->TearDown();
    delete designPage_;
  }
  designPage_ = new TPage1(*this, Panel3);
  designPage_->SetKind(kind);
  Panel3->layout()->addWidget(designPage_);
  designPage_->Build(currentPage);
  QPalette strip = Panel1->palette();
  strip.setColor(QPalette::Window, SchemeColor(8));
  Panel1->setPalette(strip);
  Panel1->setAutoFillBackground(true);
  QPalette window = Splitter1->palette();
  window.setColor(QPalette::Window, SchemeColor(1));
  Splitter1->setPalette(window);
  Splitter1->setAutoFillBackground(true);
  if (controls_)
    controls_->RefreshBar();
  UpdateTitle();
}

void TForm1::ShowDeploymentPage() {
  if (currentPage == 2)
    return;
  if (designPage_) {
    designPage_->TearDown();
    delete designPage_;
    designPage_ = nullptr;
  }
  currentPage = 2;
  deploymentPage_ = new TPage2(*this, Panel3);
  Panel3->layout()->addWidget(deploymentPage_);
  deploymentPage_->Build();
}

void TForm1::BackToDesignPage() {
  if (deploymentPage_) {
    deploymentPage_->TearDown();
    delete deploymentPage_;
    deploymentPage_ = nullptr;
  }
  currentPage = 1;
  if (!designPage_) {
    designPage_ = new TPage1(*this, Panel3);
    designPage_->SetKind(documentKind);
    Panel3->layout()->addWidget(designPage_);
    designPage_->Build(currentPage);
  }
  if (controls_)
    controls_->RefreshBar();
}

void TForm1::buildNavigationBar() {
  delete controls_;
  controls_ = new TControls1(*this, Panel2);
  Panel2->layout()->addWidget(controls_);
  const int buttonHeight = controls_->LayoutBar(Panel2->width() > 0 ? Panel2->width() : width());
  Panel2->setFixedHeight(2 * buttonHeight - 8);
  Panel2->installEventFilter(this);
}

bool TForm1::eventFilter(QObject *watched, QEvent *event) {
  // Resizing the bottom panel lays the navigation bar out again without
  // changing the panel's height.
  if (watched == Panel2 && event->type() == QEvent::Resize && controls_)
    controls_->LayoutBar(Panel2->width());
  return QMainWindow::eventFilter(watched, event);
}

TForm1::StepHooks &TForm1::stepHooks() {
  static StepHooks hooks;
  return hooks;
}

void TForm1::SetNavigationStep(int step) {
  // Steps of the design page also choose the entry page and section.
  if (step >= 1 && step <= 10)
    doc_->Navigation().GoToStep(step);
  doc_->Navigation().SetStep(step);
}

void TForm1::RebuildEntryPages() {
  if (stepHooks().rebuildEntryPages)
    stepHooks().rebuildEntryPages(*this);
}

void TForm1::StepEntryPages(int direction) {
  if (direction > 0)
    doc_->NextStep();
  else
    doc_->PreviousStep();
  RebuildEntryPages();
}

void TForm1::ShowAccountStep() {
  if (stepHooks().showAccountStep)
    stepHooks().showAccountStep(*this);
  else if (deploymentPage_)
    deploymentPage_->ShowAccountDetail(0);
}

void TForm1::AccountStepNext() {
  if (stepHooks().accountStepNext)
    stepHooks().accountStepNext(*this);
  else
    ShowAccountStep();
}

void TForm1::ShowMailStep() {
  if (stepHooks().showMailStep)
    stepHooks().showMailStep(*this);
  else if (deploymentPage_)
    deploymentPage_->ShowMailDetail();
}

void TForm1::MailStepNext() {
  if (stepHooks().mailStepNext)
    stepHooks().mailStepNext(*this);
}

QColor TForm1::SchemeColor(int slot) const {
  return WindowScheme::color(slot);
}

void TForm1::SetDocumentState(bool modified, bool saveAsAllowed) {
  doc_->modified = modified;
  items_.at("Save1")->setEnabled(modified);
  items_.at("Close1")->setEnabled(modified);
  items_.at("SaveAs1")->setEnabled(modified || saveAsAllowed);
  // Background commands need a background picture on the card.
  const bool hasBackground = doc_->FindItem(899) != nullptr;
  items_.at("clrb1")->setEnabled(hasBackground);
  items_.at("rszb1")->setEnabled(hasBackground);
  items_.at("Background1")->setEnabled(hasBackground);
}

void TForm1::SetCurrentFile(const std::string &path) {
  doc_->currentFile = path;
  UpdateTitle();
}

void TForm1::UpdateTitle() {
  TitleState state;
  state.bannerAd = documentKind == 2;
  state.currentFile = doc_->currentFile;
  state.userNameTyped = signedInUserName;
  setWindowTitle(toQString(BuildTitle(lang_, state)));
}

void TForm1::SetSignedInMenus(bool signedIn) {
  items_.at("SignIn1")->setEnabled(!signedIn);
  items_.at("SignOut1")->setEnabled(signedIn);
  items_.at("Newaccount1")->setEnabled(!signedIn);
  items_.at("Deployment1")->setEnabled(signedIn);
  items_.at("NewBanner1")->setEnabled(true);
  items_.at("DeployBanner1")->setEnabled(signedIn);
  items_.at("Setupemail1")->setEnabled(signedIn);
  items_.at("Modifications1")->setEnabled(signedIn);
  items_.at("Signature1")->setEnabled(signedIn);
  QAction *barSignOut = items_.at("SignOut2");
  barSignOut->setText(signedIn ? toQString(" " + lang_.GetText(195) + " ") : QString());
  barSignOut->setVisible(signedIn);
  barSignOut->setEnabled(signedIn);
  items_.at("DeployTp1")->setEnabled(signedIn);
  items_.at("showTemplate1")->setEnabled(signedIn);
  UpdateTitle();
}

void TForm1::SessionReset() {
  signatureShowsCard = store_->ReadShowCard() == SignatureLook::Card;
  signedInUserName.clear();
  signedInPassword.clear();
  SetSignedInMenus(false);
  signatureDescription.clear();
  printSettings.Reset(doc_->units);
  settingsModified = false;
  // The card deployed and its picture belong to the account signed out of:
  // the next user's Step 2 starts at "Deploy the card".
  deployedSinceStartup = false;
  cardImage.clear();
  // What the service sent at sign-in belongs to the account signed out of.
  doc_->LoadProfileBlock({});
  if (OnlineSession *online = OnlineSession::of(*this))
    online->rememberPassword = true;
  MailHost::of(*this).Reset();
}

void TForm1::SecondaryPageClosed() {
  if (launchedForSettings) {
    exiting_ = true;
    close();
  }
}

std::string TForm1::uninstallKeyPath() const {
  return "\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + lang_.GetText(0);
}

bool TForm1::readInstalledMarker() const {
  const auto key = RegistryKey::openRead(registry_, RegistryRoot::LocalMachine, uninstallKeyPath());
  if (!key)
    return false;
  const auto id = key->readString("SoftwareID");
  return id && *id == "2384597";
}

bool TForm1::installedVersionOlder() const {
  const auto key = RegistryKey::openRead(registry_, RegistryRoot::LocalMachine, uninstallKeyPath());
  if (!key)
    return false;
  const auto version = key->readInt("VersionID");
  return version && *version != 0 && *version < kProgramVersion;
}

std::string TForm1::serviceBaseUrl() const {
  return ServiceBaseUrl(registry_, store_->KeyPath());
}

void TForm1::openUrl(const std::string &url) {
  // Through the online session's shell, which tells the user the address
  // when no browser could open it.
  if (OnlineSession *online = OnlineSession::of(*this))
    online->openUrl(url);
}

void TForm1::Web1Click() { openUrl(serviceBaseUrl()); }

void TForm1::Check1Click() {
  const int r = static_cast<int>(QRandomGenerator::global()->bounded(99999));
  openUrl(serviceBaseUrl() + "?card=" + normalizedUserName() + "&refresh=" + std::to_string(r));
}

void TForm1::InfoPage1Click() { openUrl(serviceBaseUrl() + "?info=" + normalizedUserName()); }

void TForm1::SignOut1Click() {
  SessionReset();
  if (formX_) {
    formX_->hide();
    formX_->FreePages();
  }
  if (currentPage == 2)
    BackToDesignPage();
}

void TForm1::Newaccount1Click() {
  if (signedInUserName.size() > 2)
    return;
  if (currentPage == 2)
    BackToDesignPage();
  SessionReset();
  ShowDeploymentPage();
  SetNavigationStep(10);
  if (stepHooks().chooseNewAccount)
    stepHooks().chooseNewAccount(*this);
  if (controls_)
    controls_->RefreshBar();
}

void TForm1::Timer1Timer() {
  Timer1->stop();
  if (formX_ && pendingStartupAction != 0)
    formX_->ShowMode(pendingStartupAction);
}

void TForm1::Timer2Timer() {
  Timer2->stop();
  switch (ChooseStartIntake(commandLine_)) {
  case StartIntake::Settings: {
    const SettingsArgument arg = ParseSettingsArgument(commandLine_.settings);
    if (arg.mode == 39 || arg.mode == 40) {
      signedInUserName = arg.userName;
      // Only a page that actually opens makes the program end with it;
      // otherwise closing any later page would end the program and lose
      // the design without the save-changes prompt.
      if (arg.opensPage() && formX_) {
        formX_->ShowMode(arg.mode);
        launchedForSettings = formX_->mode() == arg.mode;
      } else {
        signedInUserName.clear();
      }
    }
    break;
  }
  case StartIntake::Open: {
    // A file that cannot be read leaves the empty card, without a word.
    const std::string path = commandLine_.openFile;
    const QFileInfo info(toQString(path));
    if (info.exists() && ReadDesignFile(*doc_, path, false)) {
      doc_->designFolder = fromQString(info.absolutePath());
      notepadRow = 0;
      const QString ext = info.suffix().trimmed().toLower();
      ShowDesignPage(ext == QStringLiteral("ad") ? 2 : 1);
      SetDocumentState(false, true);
      SetCurrentFile(path);
      SetDocumentState(false, true);
      AddToReopenList(fromQString(info.absoluteFilePath()));
    } else if (info.exists()) {
      keepFailedRead();
    }
    break;
  }
  case StartIntake::Template: {
    // A template that cannot be read leaves the design as the read left it
    // and says nothing: it came from the browser, not from a command the
    // user gave in this window.
    const std::string path = commandLine_.templateFile;
    if (!QFileInfo::exists(toQString(path)) || !ReadDesignFile(*doc_, path, true))
      break;
    if (currentPage == 1 && designPage_ && designPage_->rightFrame()) {
      if (stepHooks().repaintCard)
        stepHooks().repaintCard(*this);
      // The template brings its own choices and labels of the entry lines.
      RebuildEntryPages();
    } else {
      documentKind = 1;
      ShowDesignPage(1);
    }
    // The card now looks as the template says: that is a change the
    // save-changes prompt must not pass over.
    SetDocumentState(true, true);
    break;
  }
  case StartIntake::None:
    break;
  }
  commandLine_ = CommandLine{commandLine_.uninstall, {}, {}, {}};
}

void TForm1::ZorbTemplateExecuteMacro(const std::vector<std::string> &lines) {
  // A start-up argument or an earlier template is still being taken in.
  if (Timer2->isActive() || lines.empty())
    return;
  const std::string path = MacroFilePath(lines.front());
  if (path.empty() || !QFileInfo::exists(toQString(path)))
    return;
  commandLine_.templateFile = path;
  Timer5->start();
  // The user asked for this template in another program: show where it lands.
  if (isMinimized())
    showNormal();
  raise();
  activateWindow();
}

bool TForm1::StartTemplateIntake(const std::string &socketPath) {
  if (!intake_)
    intake_ = new TemplateIntake([this](const std::vector<std::string> &lines) { ZorbTemplateExecuteMacro(lines); },
                                 this);
  return intake_->listen(socketPath);
}

bool TForm1::closeRequested() {
  if (!SaveChangesPrompt())
    return false;
  if (installedMarker)
    return true;
  if (formX_)
    formX_->ShowMode(32);
  return !TFormX::HasPage(32);
}

void TForm1::EndProgram() {
  exiting_ = true;
  close();
}

void TForm1::Exit1Click() {
  if (closeRequested()) {
    exiting_ = true;
    close();
  }
}

void TForm1::closeEvent(QCloseEvent *event) {
  if (exiting_ || closeRequested()) {
    if (formX_)
      formX_->hide();
    event->accept();
    QApplication::quit();
    return;
  }
  event->ignore();
}

} // namespace kelvo::ui
