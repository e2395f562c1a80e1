/*
 * Drives the secondary window's exchanges with the online service. Each request sets pending_ to
 * its kind and goes out through the ServiceChannel; its answer comes back through answer(), which
 * dispatches on pending_ and clears it or keeps it for the next step. A deployment is a chain: an
 * image upload, a 500 ms timer, the layout upload, then one highlight upload per entry that
 * NextHighlightEntry yields. Every answer must start with the user name before the next step runs.
 * Showing any mode calls DropRequest, so every timer handler shows its mode before it sends its
 * request.
 */
#include "ui/online/OnlineSession.h"

#include "core/document/DesignFile.h"
#include "core/graphics/CardImage.h"
#include "core/online/AccountRules.h"
#include "core/online/ServiceBaseUrl.h"
#include "core/service/Hex.h"
#include "core/service/ServiceAnswer.h"
#include "core/service/ServiceRequest.h"
#include "core/service/UserName.h"
#include "gfx/BitmapImage.h"
#include "gfx/CardRenderer.h"
#include "gfx/QtShell.h"
#include "ui/common/LangText.h"
#include "ui/common/MessageBoxes.h"
#include "ui/common/QtText.h"
#include "ui/online/ServiceChannel.h"
#include "ui/online/TFrame21.h"
#include "ui/online/TFrame31.h"
#include "ui/progress/TProgress1.h"
#include "ui/service/TFormX.h"
#include "ui/shell/TForm1.h"
#include "ui/shell/TControls1.h"
#include "ui/shell/TPage2.h"

#include <QProgressBar>
#include <QRandomGenerator>
#include <random>
#include <utility>

namespace kelvo::ui {

namespace {

// Delay between an answer and the next page or request of a chain; Timer2 alone uses 1000 ms.
constexpr int kChainMilliseconds = 500;

// Strips only blanks, not tabs, from both ends: "  ab " gives "ab" (b = 2, last = 3, length 2),
// and an empty or all-blank string gives an empty one.
std::string trimmed(const std::string &s) {
  const std::size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos)
    return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Only configures the timer; each one is started where its step begins, and starting a running
// timer restarts its interval.
void oneShot(QTimer &timer, int ms) {
  timer.setSingleShot(true);
  timer.setInterval(ms);
}

} // namespace

QString OnlineText(TForm1 &main, int number, const char *fallback) { return textOr(main.lang(), number, fallback); }

QString OnlineTexts(TForm1 &main, std::initializer_list<int> numbers) {
  QStringList parts;
  // With an empty fallback a number missing from the table yields an empty text, which is skipped
  // so the join leaves no doubled blank.
  for (int n : numbers)
    if (QString t = OnlineText(main, n, ""); !t.isEmpty())
      parts << t;
  return parts.join(QLatin1Char(' '));
}

QString JoinedMessage(TForm1 &main, int first, const char *firstFallback, int second, const char *secondFallback) {
  return OnlineText(main, first, firstFallback) + QStringLiteral("\n\r") + OnlineText(main, second, secondFallback);
}

void SetStepAndRefresh(TForm1 &main, int step) {
  main.SetNavigationStep(step);
  // The navigation bar may be missing; the step is set in any case.
  if (main.navigationBar())
    main.navigationBar()->RefreshBar();
}

OnlineSession::OnlineSession(TFormX &formX)
    : QObject(&formX), formX_(formX), channel_(std::make_unique<ServiceChannel>()),
      ownShell_(std::make_unique<gfx::QtShell>()), shell_(ownShell_.get()) {
  // of() looks for this name among the window's direct children; as a child of formX the session
  // is deleted with the window.
  setObjectName(QStringLiteral("OnlineSession"));
  // Answers and progress of the channel are routed here; both handlers ignore anything that
  // arrives while no request is pending.
  channel_->onAnswer = [this](const std::string &text) { answer(text); };
  channel_->onProgress = [this](qint64 received, qint64 total) { progress(received, total); };
  oneShot(Timer2, 1000);
  oneShot(ActionTimer, kChainMilliseconds);
  oneShot(Timer4, kChainMilliseconds);
  oneShot(fr31_Timer2, kChainMilliseconds);
  oneShot(fr31_Timer3, kChainMilliseconds);
  oneShot(fr86_Timer2, kChainMilliseconds);
  // Whoever shows a mode (a page, the menu, the chain itself) replaces
  // what the hidden browser was loading.
  connect(&formX_, &TFormX::modeShowing, this, [this] { DropRequest(); });

  // Sign-in, 1000 ms after StartSignIn: mode 7 is shown before the request, since showing a mode
  // drops whatever is pending. A pair with wrong lengths never reaches the service and is reported
  // as an incorrect combination.
  connect(&Timer2, &QTimer::timeout, this, [this] {
    formX_.FreePages();
    if (SignInLengthsOk(signInUser_, signInPassword_)) {
      ShowMode(7);
      RequestCommand(kSignIn, signInUser_, signInPassword_);
    } else {
      formX_.hide();
      pending_ = kNone;
      SignInFailed(false);
    }
  });
  connect(&ActionTimer, &QTimer::timeout, this, [this] {
    // The mode is copied and cleared first, because ShowMode triggers DropRequest and a later
    // DeferMode may store a new one.
    const int mode = deferredMode_;
    deferredMode_ = 0;
    ShowMode(mode);
    // Only modes 68 and 86 carry an upload, sent after ShowMode so that the switch cannot drop it.
    if (mode == 68)
      RequestCardImage();
    else if (mode == 86)
      RequestBannerImage();
  });
  connect(&Timer4, &QTimer::timeout, this, [this] { sendNextHighlight(); });
  // Card info step after an accepted card image: mode 9 first, then the layout upload, whose
  // answer goes to infoOrHighlightAnswer.
  connect(&fr31_Timer2, &QTimer::timeout, this, [this] {
    ShowMode(9);
    RequestCardInfo();
  });
  // Frees the pages 500 ms after a chain ends or fails.
  connect(&fr31_Timer3, &QTimer::timeout, this, [this] { formX_.FreePages(); });
  connect(&fr86_Timer2, &QTimer::timeout, this, [this] {
    ShowMode(9);
    RequestBannerInfo();
  });
}

OnlineSession::~OnlineSession() = default;

// Repeated calls return the same session, found by object name or created with formX as its
// parent.
OnlineSession &OnlineSession::of(TFormX &formX) {
  if (auto *s = formX.findChild<OnlineSession *>(QStringLiteral("OnlineSession"), Qt::FindDirectChildrenOnly))
    return *s;
  return *new OnlineSession(formX);
}

OnlineSession *OnlineSession::of(TForm1 &main) { return main.formX() ? &of(*main.formX()) : nullptr; }

TForm1 &OnlineSession::main() { return formX_.mainWindow(); }

std::string OnlineSession::baseUrl() {
  return ServiceBaseUrl(main().registry(), main().settingsStore().KeyPath());
}

std::string OnlineSession::mapSiteUrl() { return MapSiteUrl(main().registry(), main().settingsStore().KeyPath()); }

// An empty address returns false with no message. A shell that fails shows a warning holding the
// address and also returns false, so true means only that the shell opened it.
bool OnlineSession::openUrl(const std::string &url) {
  if (url.empty())
    return false;
  if (shell_->openUrl(url))
    return true;
  // Without a web browser nothing would happen at all: give the user the
  // address to copy.
  MessageBoxes::Shown message{MessageBoxes::Kind::Warning, OnlineText(main(), 0, ""),
                              OnlineText(main(), 2560,
                                         "No web browser could open this address. You can copy it into your web browser:"),
                              toQString(url)};
  MessageBoxes::show(&main(), message, QMessageBox::Ok);
  return false;
}

std::string OnlineSession::userName() const { return formX_.mainWindow().signedInUserName; }
// Only the password is trimmed here; the stored user name was already trimmed when the sign-in or
// registration was accepted.
std::string OnlineSession::password() const { return trimmed(formX_.mainWindow().signedInPassword); }

void OnlineSession::ShowMode(int mode) { formX_.ShowMode(mode); }

// StopRequest already stops Timer4. The other timers are stopped here so that no chain step or
// deferred switch fires after the new mode is shown.
void OnlineSession::DropRequest() {
  StopRequest();
  for (QTimer *t : {&Timer2, &ActionTimer, &fr31_Timer2, &fr31_Timer3, &fr86_Timer2})
    t->stop();
  deferredMode_ = 0;
  nextHighlightEntry_ = 0;
}

// A second call before the timer fires replaces the mode and restarts the 500 ms.
void OnlineSession::DeferMode(int mode) {
  formX_.hide();
  deferredMode_ = mode;
  ActionTimer.start();
}

void OnlineSession::CloseWindow(bool stopRequest) {
  formX_.hide();
  if (stopRequest)
    StopRequest();
  // The sign-in button of Step 2 is reset whether or not the request is stopped.
  if (TFrame21 *step = TFrame21::of(main()))
    step->ResetSignInButton();
  formX_.CloseWindow();
}

void OnlineSession::StopRequest() {
  // The channel's stop gives no answer, so clearing pending_ here is what frees the session for
  // the next request.
  channel_->stop();
  pending_ = kNone;
  Timer4.stop();
}

void OnlineSession::setFirstGauge(int value) {
  if (TProgress1 *p = TProgress1::of(formX_))
    p->progressBar1->setValue(value);
}

void OnlineSession::progress(qint64 received, qint64 total) {
  if (pending_ == kNone)
    return;
  if (TProgress1 *p = TProgress1::of(formX_)) {
    // An unknown total (0 or less) makes the maximum follow the bytes received, at least 1: total
    // -1 with 0 received gives maximum 1 and value 0. Both values are capped to fit an int.
    const qint64 max = total > 0 ? total : std::max<qint64>(received, 1);
    p->progressBar2->setMaximum(static_cast<int>(std::min<qint64>(max, INT32_MAX)));
    p->progressBar2->setValue(static_cast<int>(std::min<qint64>(received, max)));
  }
}

bool OnlineSession::send(int kind, const std::string &url, const std::vector<std::uint8_t> *body, int firstGaugeBefore) {
  // pending_ is set before navigating, so even a start that fails is tied to this kind.
  pending_ = kind;
  if (firstGaugeBefore > 0)
    setFirstGauge(firstGaugeBefore);
  std::optional<QByteArray> bytes;
  // Without a body the channel makes a GET; with one, the bytes are copied into a QByteArray for
  // the POST.
  if (body)
    bytes = QByteArray(reinterpret_cast<const char *>(body->data()), static_cast<qsizetype>(body->size()));
  const bool started = channel_->navigate(url, bytes);
  if (!started) {
    // A request that cannot start is answered as a failure right away, so
    // the pending request never stays set without a transfer.
    QTimer::singleShot(0, this, [this, kind] {
      // The deferred failure acts only if this kind is still pending and no transfer started
      // meanwhile; a StopRequest or DropRequest in between cancels it.
      if (pending_ == kind && !channel_->busy())
        answer(std::string());
    });
    return false;
  }
  // A full first gauge marks the request as sent; the second gauge follows the transfer through
  // progress().
  setFirstGauge(100);
  return true;
}

bool OnlineSession::sendUpload(int kind, const std::string &url, const std::vector<std::uint8_t> &body) {
  return send(kind, url, &body, 0);
}

// Only stores the pair; the Timer2 handler checks it and sends it 1000 ms later, and a second call
// within that time restarts the delay with the new pair.
void OnlineSession::StartSignIn(const std::string &userName, const std::string &password,
                                std::optional<bool> remember) {
  signInUser_ = userName;
  signInPassword_ = password;
  signInRemember_ = remember;
  Timer2.start();
}

bool OnlineSession::RequestCommand(int kind, const std::string &userName, const std::string &password) {
  // These refusals leave pending_ unset, so no answer follows: a request already pending, a kind
  // other than register or sign-in, or a normalized name shorter than kMinUserNameLength.
  if (pending_ != kNone || (kind != kRegister && kind != kSignIn))
    return false;
  if (NormalizeUserName(userName).size() < kMinUserNameLength)
    return false;
  signInUser_ = userName;
  signInPassword_ = password;
  // A random number below kMaxCacheBuster goes into the command URL with the trimmed password; the
  // first gauge shows 50 before sending.
  const int r = static_cast<int>(QRandomGenerator::global()->bounded(kMaxCacheBuster));
  const auto command = kind == kRegister ? ServiceCommand::Register : ServiceCommand::SignIn;
  return send(kind, CommandUrl(baseUrl(), command, userName, trimmed(password), 0, r), nullptr, 50);
}

void OnlineSession::RequestCardImage() {
  std::vector<std::uint8_t> &cardImage = main().cardImage;
  // These early returns send nothing and show nothing.
  if (pending_ != kNone || main().normalizedUserName().size() < kMinUserNameLength || cardImage.empty())
    return;
  // The document open is a banner ad: its picture must never become the
  // card that every mail shows.
  if (main().documentKind == 2) {
    deploymentFailed(false, false);
    return;
  }
  std::mt19937 rng(QRandomGenerator::global()->generate());
  std::string error;
  const auto marked = MarkCardImage(cardImage, main().normalizedUserName(), ServiceHostName(baseUrl()), rng, &error);
  if (!marked) {
    deploymentFailed(false, false);
    return;
  }
  // The marked image replaces the main window's card image, so every later use sees the marked
  // bytes.
  cardImage = *marked;
  // bannerChain_ tells infoOrHighlightAnswer and endChain which chain is running.
  bannerChain_ = false;
  sendUpload(kCardImage, CommandUrl(baseUrl(), ServiceCommand::CardImage, userName(), password()), cardImage);
}

void OnlineSession::RequestBannerImage() {
  const std::vector<std::uint8_t> &cardImage = main().cardImage;
  if (pending_ != kNone || main().normalizedUserName().size() < kMinUserNameLength || cardImage.empty())
    return;
  // The document open is a card: its picture must never become the banner.
  if (main().documentKind != 2) {
    deploymentFailed(true, false);
    return;
  }
  // Only the crop is uploaded; the main window's image stays as it was.
  const auto cropped = CropBannerImage(cardImage);
  if (!cropped) {
    deploymentFailed(true, false);
    return;
  }
  bannerChain_ = true;
  sendUpload(kBannerImage, CommandUrl(baseUrl(), ServiceCommand::BannerImage, userName(), password()), *cropped);
}

void OnlineSession::RequestCardInfo() {
  if (pending_ != kNone || main().normalizedUserName().size() < kMinUserNameLength)
    return;
  if (main().documentKind == 2) {
    deploymentFailed(false);
    return;
  }
  // The highlight indices restart at 0, so the highlight chain that follows the layout answer
  // begins from the start.
  emailWebIndex = 0;
  addressIndex = 0;
  bannerChain_ = false;
  // Shares kind kInfo with the highlight uploads; both answers go to infoOrHighlightAnswer.
  sendUpload(kInfo, CommandUrl(baseUrl(), ServiceCommand::CardInfo, userName(), password()),
             BuildLayoutBlock(main().doc()));
}

void OnlineSession::RequestBannerInfo() {
  if (pending_ != kNone || main().normalizedUserName().size() < kMinUserNameLength)
    return;
  if (main().documentKind != 2) {
    deploymentFailed(true, false);
    return;
  }
  bannerChain_ = true;
  sendUpload(kInfo, CommandUrl(baseUrl(), ServiceCommand::BannerInfo, userName(), password()),
             BuildLayoutBlock(main().doc()));
}

bool OnlineSession::RequestTemplateImage() {
  if (pending_ != kNone)
    return false;
  TForm1 &m = main();
  // Drawn now, without the editor's selection: the card image kept from the
  // editor or the preview may show an older design than the one uploaded
  // beside it, or be missing altogether.
  std::vector<bool> selected;
  // Flags are saved by position and restored in the same order, so the item list must not change
  // between the two loops.
  for (const auto &item : m.doc().Items()) {
    selected.push_back(item->Selected);
    item->Selected = false;
  }
  QImage card;
  gfx::RenderCard(m.doc(), card);
  std::size_t i = 0;
  for (const auto &item : m.doc().Items())
    item->Selected = selected[i++];
  const std::vector<std::uint8_t> gif = gfx::CardImageOf(card);
  std::mt19937 rng(QRandomGenerator::global()->generate());
  // An empty GIF skips the marking and counts as a failure.
  const auto marked = gif.empty() ? std::nullopt
                                  : MarkCardImage(gif, m.normalizedUserName(), ServiceHostName(baseUrl()), rng, nullptr);
  if (!marked || m.normalizedUserName().size() < kMinUserNameLength) {
    // Answered as a refusal, so the user hears of it and the pages go.
    pending_ = kTemplateImage;
    // The empty answer reaches TemplateUploadChecked on a later event loop pass, unless another
    // request has taken pending_ by then.
    QTimer::singleShot(0, this, [this] {
      if (pending_ == kTemplateImage)
        answer(std::string());
    });
    return false;
  }
  return sendUpload(kTemplateImage, CommandUrl(baseUrl(), ServiceCommand::TemplateImage, userName(), password()),
                    *marked);
}

bool OnlineSession::RequestTemplateInfo() {
  if (pending_ != kNone || main().normalizedUserName().size() < kMinUserNameLength)
    return false;
  return sendUpload(kTemplateInfo, CommandUrl(baseUrl(), ServiceCommand::TemplateInfo, userName(), password()),
                    BuildDesignBytes(main().doc(), true));
}

void OnlineSession::answer(const std::string &text) {
  if (pending_ == kNone)
    return;
  // The second gauge is filled for every answer, failing ones included.
  if (TProgress1 *p = TProgress1::of(formX_))
    p->progressBar2->setValue(p->progressBar2->maximum());
  switch (pending_) {
  case kRegister: {
    // pending_ is cleared before the message and the callback, so either may start a new request.
    pending_ = kNone;
    formX_.hide();
    const bool accepted = AnswerStartsWithUser(text, signInUser_);
    if (!accepted) {
      // A refusal answer means the name is taken; any other failure, an empty answer included,
      // gets the connection message.
      const QString message = IsRefusalAnswer(text)
                                  ? JoinedMessage(main(), 253, "Sorry, such a user name is already registered.", 254,
                                                  "Please try another name.")
                                  : JoinedMessage(main(), 992,
                                                  "Sorry, the software cannot register your user name / password combination.",
                                                  991, "Please make sure you are connected to the Internet and try again.");
      MessageBoxes::warning(&main(), OnlineText(main(), 0, ""), message);
    } else {
      TForm1 &m = main();
      m.signedInUserName = trimmed(signInUser_);
      m.signedInPassword = trimmed(signInPassword_);
      // The part after the user name is hex pairs, decoded to the bytes of the profile block.
      const std::string block = HexPairsToBytes(AnswerPayload(text, signInUser_));
      m.doc().LoadProfileBlock(std::span(reinterpret_cast<const std::uint8_t *>(block.data()), block.size()));
      // Registration remembers the pair according to rememberPassword, not the one-time choice of
      // StartSignIn.
      m.settingsStore().WriteRememberedSignIn(signInUser_, signInPassword_, rememberPassword);
    }
    if (onRegisterAnswer)
      onRegisterAnswer(accepted ? text : std::string());
    if (accepted)
      SignedIn();
    break;
  }
  case kSignIn:
    // These handlers clear pending_ themselves, or keep it for the next step of the chain.
    signInResult(text);
    break;
  case kCardImage:
  case kBannerImage:
    imageResult(pending_, text);
    break;
  case kInfo:
    // On success pending_ stays kInfo across the Timer4 wait, so no other request can start and
    // sendNextHighlight's check passes.
    infoOrHighlightAnswer(text);
    break;
  case kTemplateImage:
    pending_ = kNone;
    main().TemplateUploadChecked(text);
    break;
  case kTemplateInfo:
    pending_ = kNone;
    main().TemplateUploadDone(text);
    break;
  default:
    pending_ = kNone;
    break;
  }
}

void OnlineSession::signInResult(const std::string &text) {
  formX_.hide();
  pending_ = kNone;
  formX_.FreePages();
  // The remember choice is taken and cleared whatever the result, so it applies to this attempt
  // only.
  const std::optional<bool> remember = std::exchange(signInRemember_, std::nullopt);
  if (!AnswerStartsWithUser(text, signInUser_)) {
    // A refusal answer means a wrong pair; any other failure, an empty answer from the channel
    // included, means the pair could not be checked.
    SignInFailed(!IsRefusalAnswer(text));
    return;
  }
  TForm1 &m = main();
  m.signedInUserName = trimmed(signInUser_);
  m.signedInPassword = trimmed(signInPassword_);
  if (remember)
    m.settingsStore().WriteRememberedSignIn(signInUser_, signInPassword_, *remember);
  const std::string block = HexPairsToBytes(AnswerPayload(text, signInUser_));
  // The block check's result is not needed: the records read are kept.
  m.doc().LoadProfileBlock(std::span(reinterpret_cast<const std::uint8_t *>(block.data()), block.size()));
  SignedIn();
}

void OnlineSession::deploymentFailed(bool banner, bool sent) {
  pending_ = kNone;
  // Timer4 and the next entry are reset so that no further upload of the failed chain goes out.
  Timer4.stop();
  nextHighlightEntry_ = 0;
  formX_.hide();
  TForm1 &m = main();
  // The start flags belong to the deployment that just ended.
  startedFromBar = false;
  startedFromMenu = false;
  if (!banner) {
    // What the account holds now is not the card of a complete deployment.
    if (sent) {
      m.deployedSinceStartup = false;
      if (TFrame21 *steps = TFrame21::of(m); steps && steps->deploymentView())
        steps->deploymentView()->Refresh();
    }
  }
  MessageBoxes::show(&m, MessageBoxes::Kind::Error, OnlineText(m, 0, ""),
                     banner ? OnlineText(m, 3007, "Error deploying the banner.")
                            : OnlineText(m, 307, "Error deploying the card."),
                     QMessageBox::Cancel);
  // The pages are freed 500 ms later, as after a completed chain.
  fr31_Timer3.start();
}

void OnlineSession::imageResult(int kind, const std::string &text) {
  if (!AnswerStartsWithUser(text, userName())) {
    // The failure counts as sent, so a card's deployed mark is cleared.
    deploymentFailed(kind == kBannerImage);
    return;
  }
  // pending_ is free during the 500 ms wait, so the info request's own pending check passes.
  pending_ = kNone;
  if (kind == kCardImage)
    fr31_Timer2.start();
  else
    fr86_Timer2.start();
}

void OnlineSession::infoOrHighlightAnswer(const std::string &text) {
  // Every upload of the chain is checked as the image is: a refused layout
  // or highlight image would leave the service with a card whose links do
  // not match while the user is told it was deployed.
  if (!AnswerStartsWithUser(text, userName())) {
    deploymentFailed(bannerChain_);
    return;
  }
  // A banner has no highlight images; what the list holds belongs to the
  // card of an earlier visit to the options page.
  if (bannerChain_) {
    endChain();
    return;
  }
  // 0 means no entry is left, and the chain ends.
  nextHighlightEntry_ = NextHighlightEntry(emailWebIndex, addressIndex, highlights);
  if (nextHighlightEntry_ == 0) {
    endChain();
    return;
  }
  if (TProgress1 *p = TProgress1::of(formX_)) {
    p->progressBar1->setValue(0);
    p->progressBar2->setValue(0);
  }
  Timer4.start();
}

void OnlineSession::sendNextHighlight() {
  // Nothing is sent unless the chain still waits: a DropRequest or a failure in between clears one
  // of these.
  if (pending_ != kInfo || nextHighlightEntry_ == 0)
    return;
  const int entry = nextHighlightEntry_;
  // Cleared before sending, so a second timeout cannot send the same entry twice.
  nextHighlightEntry_ = 0;
  const int n = HighlightNumberOfLink(LinkOfHighlightEntry(entry));
  setFirstGauge(50);
  // The entry indexes highlights directly. The answer returns to infoOrHighlightAnswer as kInfo,
  // which asks NextHighlightEntry again.
  const std::vector<std::uint8_t> body = highlights[static_cast<std::size_t>(entry)];
  send(kInfo, CommandUrl(baseUrl(), ServiceCommand::Highlight, userName(), password(), n), &body, 50);
}

void OnlineSession::endChain() {
  formX_.hide();
  pending_ = kNone;
  fr31_Timer3.start();
  // Only a card deployment marks the card deployed; a banner's chain ends
  // without touching Step 2, only its start flags are done with.
  if (bannerChain_) {
    startedFromBar = false;
    startedFromMenu = false;
  } else {
    cardDeployed();
  }
}

void OnlineSession::cardDeployed() {
  // Step 2 is looked up now: it goes with the deployment page, which may
  // have been freed (Home, Back, sign-out) while the uploads ran.
  TForm1 &m = main();
  if (TFrame21 *steps = TFrame21::of(m); steps && steps->deploymentView()) {
    // With Step 2 present, CardDeployed handles the deployed state; the code below sets it
    // directly.
    steps->deploymentView()->CardDeployed();
    return;
  }
  // Deployed from the menu on the design page: the card is in the account
  // all the same, and the start flags belong to this deployment.
  m.deployedSinceStartup = true;
  startedFromBar = false;
  startedFromMenu = false;
}

void OnlineSession::SignInFailed(bool cannotVerify) {
  TForm1 &m = main();
  if (TFrame21 *step = TFrame21::of(m))
    step->ResetSignInButton();
  // Credentials and profile block are cleared and the signed-in menus turned off before the
  // message, so no account stays shown.
  m.signedInUserName.clear();
  m.signedInPassword.clear();
  m.doc().LoadProfileBlock({});
  m.SetSignedInMenus(false);
  const QString message =
      cannotVerify ? JoinedMessage(m, 990, "Sorry, the software cannot verify your user name / password combination.", 991,
                                   "Please make sure you are connected to the Internet and try again.")
                   : JoinedMessage(m, 300, "Sorry, the user name / password combination is incorrect.", 301,
                                   "Please check the password and try again. Remember that the password is case sensitive.");
  MessageBoxes::warning(&m, OnlineText(m, 0, ""), message);
  // Back to the choice between creating an account and signing in.
  m.ShowAccountStep();
}

void OnlineSession::SignedIn() {
  TForm1 &m = main();
  m.SetSignedInMenus(true);
  // Without the deployment page only the menus change; with it, account detail 1 is shown, Step 2
  // refreshed and the navigation step set to 10.
  if (TPage2 *page = m.deploymentPage()) {
    page->ShowAccountDetail(1);
    if (TFrame21 *step = TFrame21::of(m))
      step->Refresh();
    SetStepAndRefresh(m, 10);
  }
}

} // namespace kelvo::ui
