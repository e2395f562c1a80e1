/*
 * Keeps one MailHost per main window in a static map. A host is created on the first call to of()
 * and erased when its window is destroyed. It owns the window's MailSession and desktop setup and
 * acts as the session's save dialog. Each call to session() refreshes the signature options from
 * the window and its card.
 */
#include "ui/mail/MailHost.h"

#include "core/document/TUserInfo.h"
#include "core/online/ServiceBaseUrl.h"
#include "core/platform/Environment.h"
#include "ui/common/FileDialogs.h"
#include "ui/common/QtText.h"
#include "ui/shell/TForm1.h"

#include <map>

namespace kelvo::ui {

namespace {

// The map is a function-local static, so it exists from its first use.
std::map<TForm1 *, std::unique_ptr<MailHost>> &hosts() {
  static std::map<TForm1 *, std::unique_ptr<MailHost>> all;
  return all;
}

} // namespace

MailHost::MailHost(TForm1 &main)
    : main_(main), session_(std::make_unique<MailSession>(main.registry(), Environment::fromProcess(), main.lang())),
      desktopSetup_(MakeDesktopMailSetup(main.lang())) {
  // The session keeps the host as its save dialog; the host owns the session, which ends with it.
  session_->setSaveDialog(this);
  session_->ResetMailPaths();
}

MailHost::~MailHost() = default;

MailHost &MailHost::of(TForm1 &main) {
  auto &all = hosts();
  auto it = all.find(&main);
  if (it == all.end()) {
    it = all.emplace(&main, std::make_unique<MailHost>(main)).first;
    TForm1 *key = &main;
    // The key is copied into the lambda, and erasing the entry deletes the host held by the
    // unique_ptr.
    QObject::connect(&main, &QObject::destroyed, [key] { hosts().erase(key); });
  }
  return *it->second;
}

// The options are overwritten on every call, so callers always get the window's current values; a
// card without item 1 gives an empty person name.
MailSession &MailHost::session() {
  SignatureOptions &o = session_->options();
  o.serverUrl = serviceBaseUrl();
  o.userName = main_.signedInUserName;
  o.description = main_.signatureDescription;
  o.showCard = main_.signatureShowsCard;
  o.fromBannerMenu = main_.mailSetupOrigin == kMailSetupFromBannerMenu;
  TUserInfo &doc = main_.doc();
  const TCardItem *fullName = doc.FindItem(1);
  o.personName = fullName ? fullName->Text : std::string();
  o.cardWidth = doc.CardWidth();
  o.cardHeight = doc.CardHeight();
  return *session_;
}

void MailHost::discover() { discovered_ = discoverMailPrograms(Environment::fromProcess()); }

void MailHost::Reset() {
  session_->ResetMailPaths();
  // Besides recomputing the paths, a reset turns "add to replies" back on.
  addToReplies = true;
}

std::string MailHost::serviceBaseUrl() const {
  return ServiceBaseUrl(main_.registry(), main_.settingsStore().KeyPath());
}

QString MailHost::text(int number) const { return toQString(main_.lang().GetText(number)); }

std::optional<std::string> MailHost::askSignatureFile(const SignatureSaveRequest &request) {
  FileDialogs::Request r;
  r.save = true;
  r.filter = toQString(request.filter);
  r.defaultExtension = toQString(request.defaultExtension);
  r.folder = toQString(request.fileName);
  const QString chosen = FileDialogs::run(&main_, r);
  // An empty choice means the dialog was cancelled, reported as nullopt.
  if (chosen.isEmpty())
    return std::nullopt;
  return fromQString(chosen);
}

} // namespace kelvo::ui
