#include "ui/mail/DesktopMailSetup.h"

namespace kelvo::ui {

namespace {

// Until the profile changes are in the core: nothing is changed, and the
// page says so.
class NoDesktopMailSetup : public DesktopMailSetup {
public:
  DesktopSetupResult setUp(const FoundMailProgram &program, const std::vector<std::string> &,
                           const std::string &) override {
    return {false, "The settings of " + program.program + " cannot be changed by this version."};
  }
  DesktopSetupResult restore(const FoundMailProgram &program) override {
    return {false, "The settings of " + program.program + " cannot be changed by this version."};
  }
  bool canRestore(const FoundMailProgram &) const override { return false; }
};

} // namespace

std::unique_ptr<DesktopMailSetup> MakeDesktopMailSetup() { return std::make_unique<NoDesktopMailSetup>(); }

} // namespace kelvo::ui
