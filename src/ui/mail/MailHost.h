#pragma once
// The mail integration of one main window: its MailSession (created on first
// use with ResetMailPaths), the "Add signatures to replies and forwards"
// choice, and the save dialog the session offers when the signature file
// cannot be written. Pages reach it with MailHost::of(main); the host goes
// away with its main window.

#include "core/mail/MailDiscovery.h"
#include "core/mail/MailSession.h"
#include "core/mail/SignatureSaveDialog.h"

#include <QString>
#include <memory>

#include "ui/mail/DesktopMailSetup.h"

namespace kelvo::ui {

class TForm1;

class MailHost : public SignatureSaveDialog {
public:
  explicit MailHost(TForm1 &main);
  ~MailHost() override;

  static MailHost &of(TForm1 &main);

  // The session with its signature options taken from the main window
  // (service address, user, description, show card, mail setup origin) and
  // from its card (the person's full name, the card's size).
  MailSession &session();
  // Recomputes paths and texts and restores the defaults of a session reset.
  void Reset();

  std::string serviceBaseUrl() const;
  // A numbered text of the table.
  QString text(int number) const;

  bool addToReplies = true;

  // The desktop mail programs found on this computer: searched again by
  // discover() (the mail program page does so whenever it is built).
  const MailDiscovery &discovered() const { return discovered_; }
  void discover();
  // The found program whose page the mail program page opens.
  FoundMailProgram chosenProgram;
  // The core's changes to those programs' files.
  DesktopMailSetup &desktopSetup() { return *desktopSetup_; }
  void setDesktopSetup(std::unique_ptr<DesktopMailSetup> setup) { desktopSetup_ = std::move(setup); }

  std::optional<std::string> askSignatureFile(const SignatureSaveRequest &request) override;

private:
  TForm1 &main_;
  std::unique_ptr<MailSession> session_;
  MailDiscovery discovered_;
  std::unique_ptr<DesktopMailSetup> desktopSetup_;
};

} // namespace kelvo::ui
