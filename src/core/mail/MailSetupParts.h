#pragma once
// The pieces of the mail program setup that each program's file uses: one
// planner per program, and the shared reading and choosing steps.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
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

// The values a setup sets, and a restore puts back:
//   Thunderbird  mail.identity.<key><suffix> for each suffix
//   Evolution    SignatureUid of [Mail Identity]
//   KMail        these keys of each [Identity #N]
inline constexpr std::string_view kThunderbirdSignatureSuffixes[] = {
    ".htmlSigFormat", ".htmlSigText", ".attach_signature", ".compose_html"};
inline constexpr std::string_view kEvolutionIdentitySection = "Mail Identity";
inline constexpr std::string_view kEvolutionSignatureKey = "SignatureUid";
inline constexpr std::string_view kKMailSignatureKeys[] = {"Signature Type", "Inline Signature",
                                                           "Inlined Html", "Signature Enabled"};

// The bytes a restore writes over `current`, a file a setup changed whose
// bytes before are `backup`: the backup itself when nothing but the values
// the setup sets has changed since; otherwise `current` with just those
// values put back as the backup has them, so that what the program or the
// user changed since stays. nullopt with an error when `current` is not
// understood. A file of another kind gives the backup.
std::optional<std::string> restoredText(const MailSetupTarget &target, const std::string &path,
                                        const std::string &current, const std::string &backup,
                                        std::string &error);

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
