#pragma once
// The secondary window's service side: the pending request, the commands
// of the request channel, the answers (sign-in, registration, image
// results, the highlight chain) with their 500 ms timers, and the account
// and deployment state kept between pages (remember choice, current card
// image, highlight image list, the two start flags). One session belongs to
// each secondary window; pages reach it with OnlineSession::of().

#include "core/online/HighlightPlan.h"
#include "core/platform/Shell.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvo::ui {

class ServiceChannel;
class TForm1;
class TFormX;

class OnlineSession : public QObject {
  Q_OBJECT
public:
  // Request kinds (the pending request's values).
  enum Kind {
    kNone = 0,
    kRegister = 1,
    kSignIn = 2,
    kCardImage = 3,
    kInfo = 4,
    kTemplateImage = 45,
    kTemplateInfo = 46,
    kBannerImage = 86
  };

  explicit OnlineSession(TFormX &formX);
  ~OnlineSession() override;

  // The session of a secondary window (created on first use).
  static OnlineSession &of(TFormX &formX);
  // The session of the main window's secondary window; nullptr without one.
  static OnlineSession *of(TForm1 &main);

  TForm1 &main();
  TFormX &formX() { return formX_; }
  ServiceChannel &channel() { return *channel_; }
  std::string baseUrl();
  std::string mapSiteUrl();

  // The desktop's "open" (tests put a recording shell here).
  Shell &shell() { return *shell_; }
  void setShell(Shell *shell) { shell_ = shell ? shell : ownShell_.get(); }
  // Opens a web address; false (nothing opened) for an empty one.
  bool openUrl(const std::string &url);

  // ---- secondary window operations
  // Shows the mode; showing any mode drops the request still pending
  // (DropRequest), so its late answer cannot act on the new page.
  void ShowMode(int mode);
  // Hides the window and shows `mode` 500 ms later; 68 and 86 then send the
  // card or banner image.
  void DeferMode(int mode);
  // Hides the window; with stopRequest the running request is ended.
  void CloseWindow(bool stopRequest);

  // ---- requests
  // With `remember` the sign-in page's choice is written to the settings once
  // the service accepted the pair, never before: a mistyped password must not
  // replace the one remembered.
  void StartSignIn(const std::string &userName, const std::string &password,
                   std::optional<bool> remember = std::nullopt);
  bool RequestCommand(int kind, const std::string &userName, const std::string &password);
  void RequestCardImage();
  void RequestCardInfo();
  void RequestBannerImage();
  void RequestBannerInfo();
  // The private template: the card as it looks now (marked like the card
  // image), answered by the main window's TemplateUploadChecked; then the
  // design as a template file, pictures included, answered by
  // TemplateUploadDone. False when the request was not sent.
  bool RequestTemplateImage();
  bool RequestTemplateInfo();
  int pending() const { return pending_; }
  // Ends the running request and forgets it (Stop and Cancel).
  void StopRequest();
  // Forgets the request and the chain steps still waiting on their timers.
  void DropRequest();

  // ---- account
  void SignInFailed(bool cannotVerify);
  void SignedIn();
  bool rememberPassword = true;
  // The account detail waits for the registration answer here.
  std::function<void(const std::string &answer)> onRegisterAnswer;

  // ---- deployment state (the current card image is the main window's)
  HighlightImages highlights;
  int emailWebIndex = 0;
  int addressIndex = 0;
  bool startedFromBar = false;
  bool startedFromMenu = false;

  // Timers (named as on the window).
  QTimer Timer2;        // 1000 ms: sign-in start
  QTimer ActionTimer;   // 500 ms: deferred switch
  QTimer Timer4;        // 500 ms: next e-mail/Web highlight
  QTimer fr31_Timer2;   // 500 ms: card info after an accepted image
  QTimer fr31_Timer3;   // 500 ms: free the pages
  QTimer fr86_Timer2;   // 500 ms: banner info after an accepted image

private:
  bool send(int kind, const std::string &url, const std::vector<std::uint8_t> *body, int firstGaugeBefore);
  bool sendUpload(int kind, const std::string &url, const std::vector<std::uint8_t> &body);
  void answer(const std::string &text);
  void progress(qint64 received, qint64 total);
  void signInResult(const std::string &text);
  void imageResult(int kind, const std::string &text);
  void infoOrHighlightAnswer(const std::string &text);
  void sendNextHighlight();
  void endChain();
  void cardDeployed();
  // A deployment that did not complete: the error message, and for a card
  // Step 2 no longer shows the card deployed. A request refused before it
  // was sent leaves the account as it was (`sent` false).
  void deploymentFailed(bool banner, bool sent = true);
  std::string userName() const;
  std::string password() const;
  void setFirstGauge(int value);

  TFormX &formX_;
  std::unique_ptr<ServiceChannel> channel_;
  std::unique_ptr<Shell> ownShell_;
  Shell *shell_ = nullptr;
  int pending_ = kNone;
  int deferredMode_ = 0;
  std::optional<bool> signInRemember_;
  int nextHighlightEntry_ = 0;
  bool bannerChain_ = false;
  std::string signInUser_;
  std::string signInPassword_;
};

// Message texts of the online pages: a text of the table with a wording to
// fall back on, and two texts joined by a line feed and a carriage return.
QString OnlineText(TForm1 &main, int number, const char *fallback);
// Help topics: the texts joined by a blank (texts missing from the table
// are left out).
QString OnlineTexts(TForm1 &main, std::initializer_list<int> numbers);
// Sets the navigation step and refreshes the navigation bar.
void SetStepAndRefresh(TForm1 &main, int step);

QString JoinedMessage(TForm1 &main, int first, const char *firstFallback, int second, const char *secondFallback);

} // namespace kelvo::ui
