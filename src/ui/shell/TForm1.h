#pragma once
// The main window: owns the text table, the card document, the pages and
// the navigation bar, builds the main menu, and runs the program's start
// (command line, first-run decisions) and end (save-changes prompt).

#include "core/platform/Registry.h"
#include "core/document/TUserInfo.h"
#include "core/editor/PicturePlacement.h"
#include "core/graphics/PrintSettings.h"
#include "core/settings/Settings.h"
#include "core/shell/ReopenList.h"
#include "core/settings/SettingsStore.h"
#include "core/shell/CommandLine.h"
#include "core/text/TLang.h"

#include <QColor>
#include <QMainWindow>
#include <functional>
#include <QTimer>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QSplitter;
class QStatusBar;

namespace kelvo::ui {

class TControls1;
class TFormX;
class TPage1;
class TPage2;
class TemplateIntake;

class TForm1 : public QMainWindow {
  Q_OBJECT
public:
  // Runs the creation sequence with the parsed command line. The registry
  // outlives the window.
  TForm1(Registry &registry, CommandLine commandLine, QWidget *parent = nullptr);
  ~TForm1() override;

  // The secondary window is created right after the main window.
  void AttachSecondaryWindow(TFormX *formX);
  TFormX *formX() const { return formX_; }

  TLang &lang() { return lang_; }
  Registry &registry() { return registry_; }
  SettingsStore &settingsStore() { return *store_; }
  Settings &settings() { return settings_; }
  const TLang &lang() const { return lang_; }

  // Operations other windows call.
  void ShowDesignPage(int kind);
  void ShowDeploymentPage();
  void BackToDesignPage();
  void SetDocumentState(bool modified, bool saveAsAllowed);
  void SetCurrentFile(const std::string &path);
  void UpdateTitle();
  void SetSignedInMenus(bool signedIn);
  void SessionReset();
  bool SaveChangesPrompt();
  // Told by the secondary window when it closed its page.
  void SecondaryPageClosed();
  // Writes the settings the window holds (hints, banner help, reopen list,
  // custom colours) at once, so that they survive a program that ends
  // without its normal end.
  void WriteSettings();

  // The navigation step (1..10 on the design page, 10..14 on the
  // deployment page).
  int NavigationStep() const { return doc_->Navigation().Step(); }
  void SetNavigationStep(int step);
  // The entry pages: rebuilt after a step change, or moved one step.
  void RebuildEntryPages();
  void StepEntryPages(int direction);
  // Deployment steps; the online and mail code fills the hooks.
  void ShowAccountStep();
  void AccountStepNext();
  void ShowMailStep();
  void MailStepNext();
  // The deployment options of the open document: the card's (mode 67), or
  // for a banner ad the banner deployment (mode 85), so that the card road
  // never uploads a banner.
  void ShowDeploymentOptions();
  struct StepHooks {
    std::function<void(TForm1 &)> showAccountStep;
    std::function<void(TForm1 &)> accountStepNext;
    std::function<void(TForm1 &)> showMailStep;
    std::function<void(TForm1 &)> mailStepNext;
    std::function<void(TForm1 &)> rebuildEntryPages;
    // The account step's new-account choice (My Account > New account).
    std::function<void(TForm1 &)> chooseNewAccount;
    // The graphics editor: repaint the card, make the selected item's
    // style the default, refresh its hint pane.
    std::function<void(TForm1 &)> repaintCard;
    std::function<void(TForm1 &)> saveDefaultStyle;
    std::function<void(TForm1 &)> refreshHints;
  };
  static StepHooks &stepHooks();

  // A colour of the window scheme, slot 1..10.
  QColor SchemeColor(int slot) const;

  TPage1 *designPage() const { return designPage_; }
  TPage2 *deploymentPage() const { return deploymentPage_; }
  TControls1 *navigationBar() const { return controls_; }

  // Main-window state.
  int documentKind = 1; // 1 card, 2 banner ad
  int currentPage = 1;  // 1 design page, 2 deployment page
  int pendingStartupAction = 0;
  bool installedMarker = false;
  bool launchedForSettings = false;
  bool bannerHelpPending = true;
  bool showHints = true;
  ReopenSlots reopenList{}; // slots 1..8; slot 0 is scratch
  // The picture being inserted or rescaled: as loaded, scaled, and its
  // file. Shared by the editor, the insert-picture page and Resize
  // background; it outlives both pages.
  editor::WorkPicture workPicture;
  std::string signedInUserName;
  std::string signedInPassword;
  int mailSetupOrigin = 1;
  bool signatureShowsCard = true;
  std::string signatureDescription;
  // The print page's settings, kept while the program runs (never stored).
  PrintSettings printSettings;
  // True while a print run draws the sheet: the print page is not opened
  // over the run's progress page, whose Cancel must stay within reach.
  bool printing = false;
  int fontSize = 10;
  int savedEntryStep = 1;
  // The notepad's current row, kept across re-creations of the notepad;
  // back to the first row for every new or opened design.
  int notepadRow = 0;
  bool deployedSinceStartup = false;
  bool settingsModified = false;
  // The current card image (GIF bytes): made when the editor closes and
  // when the deployment preview is drawn; what the deployment uploads.
  std::vector<std::uint8_t> cardImage;
  // Started with "-uninstall": the uninstall ran; the program ends at once.
  bool uninstalled = false;

  std::string normalizedUserName() const;
  bool modified() const { return doc_->modified; }
  const std::string &currentFile() const { return doc_->currentFile; }
  TUserInfo &doc() { return *doc_; }

  // File menu (document commands).
  void NewBlankCard();
  // File > New > Card > Select Template: the save-changes prompt, then the
  // template selection page.
  void NewFromTemplate();
  void NewBanner();
  void OpenDesign();
  void ReopenDesign(int slot);
  bool SaveDesign();
  bool SaveDesignAs();
  void CloseDesign();
  void AddToReopenList(const std::string &path);
  void RebuildReopenMenu();

  // Window and Tools menus.
  void RebuildWindow(int size);
  void SetStayOnTop(bool on);
  void ToggleShowHints();
  void SnapClick();
  void ClearBackground();
  void ResizeBackground();
  // The units of the card (also the installer's choice); Tools > Units goes
  // through UnitsClick, which also marks a changed card size as an edit.
  void SetUnits(int units);
  // Ends the program without asking anything more (the installer's end).
  void EndProgram();
  void UnitsClick(int units);
  void ShowSelectClick(bool coordinates);
  // Reads a design file as File > Open does after its dialog; false (with
  // the error box) when it could not be read.
  bool OpenDesignFile(const std::string &path);

  // Menu items by objectName (actions; submenus are reached through their
  // menuAction, which carries the same objectName).
  QAction *menuItem(const char *name) const;

  // Controls of the main window, named as on the form.
  QFrame *Panel5 = nullptr;
  QFrame *Panel3 = nullptr;
  QSplitter *Splitter1 = nullptr;
  QFrame *Panel1 = nullptr;
  QLabel *Label1 = nullptr;
  QFrame *Panel2 = nullptr;
  QStatusBar *StatusBar1 = nullptr;
  QLabel *StatusPanel0 = nullptr;
  QTimer *Timer1 = nullptr;
  QTimer *Timer2 = nullptr;
  QTimer *Timer3 = nullptr;
  QTimer *Timer4 = nullptr;
  QTimer *Timer5 = nullptr;

  // Menu and timer handlers.
  void Exit1Click();
  void SignOut1Click();
  void Newaccount1Click();
  void Web1Click();
  void Check1Click();
  void InfoPage1Click();
  void Timer1Timer();
  void Timer2Timer();

  // Template intake. A macro names a template file; the file is read as a
  // template 500 ms later (Timer5, then Timer2). Dropped while Timer2 runs,
  // and when it names no existing file.
  void ZorbTemplateExecuteMacro(const std::vector<std::string> &lines);
  // Starts taking macros on the user's local socket; false when another
  // program of this user already takes them there.
  bool StartTemplateIntake(const std::string &socketPath);
  TemplateIntake *templateIntake() const { return intake_; }

  // Template > Deploy Private Template: the size mode (1601, 1602, 1603)
  // goes into item 902, then the card picture is uploaded (mode 45).
  void DeployPrivateTemplate(int sizeMode);
  // The picture's answer: accepted when it starts with the signed-in user
  // (the design follows 500 ms later, Timer3), otherwise text 1540.
  void TemplateUploadChecked(const std::string &answer);
  // The design's answer: the window closes and its pages go (Timer4).
  void TemplateUploadDone(const std::string &answer);
  // Template > Show Private Template: the user's template page in the browser.
  void ShowPrivateTemplate();
  // The template file the intake will read (empty when none is pending).
  const std::string &pendingTemplateFile() const { return commandLine_.templateFile; }

protected:
  void closeEvent(QCloseEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void FormCreate();
  void buildControls();
  void buildNavigationBar();
  // Grows the window (never shrinks it) to what its pages ask for, within
  // the screen's free area.
  void fitToContent();
  void buildMenu();
  void SetMenuCaptions();
  void wireMenu();
  void wireFileMenu();
  void wireWindowToolsMenus();
  void wireTemplateMenu();
  // Writes the design; on failure tells the user and keeps the design.
  bool writeDesign(const std::string &path);
  // Clears the design after the save-changes prompt said go on.
  void discardDesign();
  // After a design file could not be read: no file name, Save As allowed.
  void keepFailedRead();
  std::string existingFolder(const std::string &folder) const;
  void showModeFromMenu(const char *item, int mode);
  void openMailPage(int mode, int origin);
  // My Account > Card Deployment > Deploy the card, Banner Ad > Deploy:
  // the deployment page of the document open (card or banner ad).
  void deployFromMenu();
  std::string uninstallKeyPath() const;
  bool readInstalledMarker() const;
  bool installedVersionOlder() const;
  void openUrl(const std::string &url);
  std::string serviceBaseUrl() const;
  // Asks the user; true = go on.
  bool closeRequested();

  Registry &registry_;
  TLang lang_;
  std::unique_ptr<TextMetrics> metrics_;
  std::unique_ptr<TUserInfo> doc_;
  std::unique_ptr<SettingsStore> store_;
  Settings settings_;
  CommandLine commandLine_;
  TFormX *formX_ = nullptr;
  std::map<std::string, QAction *> items_;
  bool exiting_ = false;
  TPage1 *designPage_ = nullptr;
  TPage2 *deploymentPage_ = nullptr;
  TControls1 *controls_ = nullptr;
  TemplateIntake *intake_ = nullptr;
};

} // namespace kelvo::ui
