#pragma once
// What the page of a desktop mail program (Thunderbird, Evolution, KMail)
// asks of the core: set the card's signature for some of the program's
// identities, put the previous files back, and whether there is anything to
// put back. The page knows only this; MailHost holds the implementation
// over the core's profile changes (tests give their own).

#include "core/mail/MailDiscovery.h"

#include <memory>
#include <string>
#include <vector>

namespace kelvo {
class TLang;
}

namespace kelvo::ui {

struct DesktopSetupResult {
  bool ok = false;
  // What was done, or why nothing was changed (shown as it is).
  std::string message;
};

class DesktopMailSetup {
public:
  virtual ~DesktopMailSetup() = default;

  // Sets the signature HTML for the identities with these addresses (every
  // identity of the program when the list is empty) and the settings that
  // make the program send it as HTML.
  virtual DesktopSetupResult setUp(const FoundMailProgram &program, const std::vector<std::string> &addresses,
                                   const std::string &signatureHtml) = 0;
  // Puts back the files as they were before the last setup.
  virtual DesktopSetupResult restore(const FoundMailProgram &program) = 0;
  virtual bool canRestore(const FoundMailProgram &program) const = 0;
};

// The implementation the program uses: the core's plans for the program's
// files, applied when they are fine; its messages in the texts of `lang`.
std::unique_ptr<DesktopMailSetup> MakeDesktopMailSetup(const TLang &lang);

} // namespace kelvo::ui
