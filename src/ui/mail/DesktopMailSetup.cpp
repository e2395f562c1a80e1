/*
 * Implements DesktopMailSetup over the core's mail setup plans. Each call first maps the found
 * program's name to a setup target. setUp and restore then ask the core for a plan and pass it to
 * apply, which checks the plan, writes it and words the outcome in the language's mail texts.
 */
#include "ui/mail/DesktopMailSetup.h"

#include "core/mail/MailProgramSetup.h"
#include "core/mail/MailTexts.h"
#include "core/platform/Environment.h"
#include "core/text/TLang.h"

namespace kelvo::ui {

namespace {

// The core's plans for the program's files, applied at once when they are
// fine; a refusal (the program running, a file not understood) changes
// nothing and is shown as the core words it.
class CoreDesktopMailSetup : public DesktopMailSetup {
public:
  explicit CoreDesktopMailSetup(const TLang &lang) : lang_(lang) {}

  DesktopSetupResult setUp(const FoundMailProgram &program, const std::vector<std::string> &addresses,
                           const std::string &signatureHtml) override {
    const auto target = targetOf(program);
    // The unknown-program message is fixed English, not a text from the table.
    if (!target)
      return {false, unknownProgram(program)};
    // With nothingIsFine true, a plan with no changes still counts as success for setUp; restore
    // passes false, so having nothing to put back is reported as a failure.
    return apply(planMailSetup(*target, addresses, signatureHtml), kTextDesktopModified, kTextDesktopUnchanged,
                 true);
  }

  DesktopSetupResult restore(const FoundMailProgram &program) override {
    const auto target = targetOf(program);
    if (!target)
      return {false, unknownProgram(program)};
    return apply(planMailRestore(*target), kTextDesktopRestored, kTextDesktopNoBackup, false);
  }

  bool canRestore(const FoundMailProgram &program) const override {
    const auto target = targetOf(program);
    return target && hasMailBackups(*target);
  }

private:
  // A name the core does not recognise gives nullopt; the environment is read from the process on
  // every call.
  static std::optional<MailSetupTarget> targetOf(const FoundMailProgram &program) {
    const auto kind = mailProgramFromName(program.program);
    if (!kind)
      return std::nullopt;
    return mailSetupTarget(*kind, program.location, Environment::fromProcess());
  }

  static std::string unknownProgram(const FoundMailProgram &program) {
    return "Unknown mail program: " + program.program;
  }

  // The checks run in order: plan error, then empty plan, then writing. On success each changed
  // path follows the done text on its own line, so two changes give text + "\n" + path1 + "\n" +
  // path2.
  DesktopSetupResult apply(const MailSetupPlan &plan, int doneText, int nothingText, bool nothingIsFine) const {
    if (!plan.ok())
      return {false, plan.error};
    if (plan.changes.empty())
      return {nothingIsFine, MailText(lang_, nothingText)};
    std::string error;
    // The error filled in by applyMailChanges is returned as it stands.
    if (!applyMailChanges(plan, error))
      return {false, error};
    std::string message = MailText(lang_, doneText);
    for (const MailFileChange &change : plan.changes)
      message += "\n" + change.path;
    return {true, message};
  }

  // Only a reference is held, so the TLang must outlive this object.
  const TLang &lang_;
};

} // namespace

std::unique_ptr<DesktopMailSetup> MakeDesktopMailSetup(const TLang &lang) {
  return std::make_unique<CoreDesktopMailSetup>(lang);
}

} // namespace kelvo::ui
