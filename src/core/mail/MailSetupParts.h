#pragma once
// The pieces of the mail program setup that each program's file uses: one
// planner per program, and the shared reading and choosing steps.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/mail/MailProgramSetup.h"

namespace kelvo {

MailSetupPlan planThunderbirdSetup(const MailSetupTarget &target,
                                   const std::vector<std::string> &addresses,
                                   const std::string &signatureHtml);
MailSetupPlan planEvolutionSetup(const MailSetupTarget &target,
                                 const std::vector<std::string> &addresses,
                                 const std::string &signatureHtml);
MailSetupPlan planKMailSetup(const MailSetupTarget &target, const std::vector<std::string> &addresses,
                             const std::string &signatureHtml);

// Reads a settings file of at most maxBytes: nullopt in `bytes` when it does
// not exist; false with an error when it exists but cannot be read whole.
bool readMailSettingsForChange(const std::string &path, std::size_t maxBytes,
                               std::optional<std::string> &bytes, std::string &error);

// The text of a plan that refuses a file it does not understand.
std::string notUnderstoodText(const std::string &path, const std::string &reason);

// Which of `available` a setup covers: those whose address is in
// `addresses` (letter case ignored), or all when `addresses` is empty. An
// address that none has sets `error`.
std::vector<std::size_t> chooseIdentities(const std::vector<MailIdentity> &available,
                                          const std::vector<std::string> &addresses,
                                          const std::string &location, std::string &error);

} // namespace kelvo
