// KMail: the chosen identities of the identities file get the card as their
// inline signature, marked as HTML so that KMail writes HTML mail with it.

#include "core/mail/MailSetupParts.h"

#include "core/platform/IniEdit.h"
#include "core/platform/IniText.h"

#include <iterator>

namespace kelvo {

// Builds the change that gives each chosen KMail identity the signature; the plan carries an error
// instead when the file is missing, unreadable or not understood, or when choosing identities
// fails.
MailSetupPlan planKMailSetup(const MailSetupTarget &target, const std::vector<std::string> &addresses,
                             const std::string &signatureHtml) {
  MailSetupPlan plan;
  const std::string &file = target.location;
  std::optional<std::string> text;
  if (!readMailSettingsForChange(file, kMaxIniTextSize, text, plan.error))
    return plan;
  // A missing file means KMail has no identity yet, so nothing is created.
  if (!text) {
    plan.error = "no " + file + ": make an identity in KMail first";
    return plan;
  }
  std::string why;
  const auto sections = parseIniText(*text, true, &why);
  if (!sections) {
    plan.error = notUnderstoodText(file, why);
    return plan;
  }
  // The two lists stay in step, so an index chosen from available also picks its section.
  std::vector<const IniSection *> identitySections;
  std::vector<MailIdentity> available;
  for (const auto &section : *sections) {
    if (section.name.rfind("Identity #", 0) != 0)
      continue;
    const auto address = section.value("Email Address");
    if (!address || address->empty())
      continue;
    identitySections.push_back(&section);
    available.push_back({section.value("Name").value_or(""), *address});
  }
  const auto chosen = chooseIdentities(available, addresses, file, plan.error);
  if (!plan.ok())
    return plan;

  // Signature Type, Inline Signature, Inlined Html, Signature Enabled
  const std::string wanted[] = {"inline", signatureHtml, "true", "true"};
  // Keeps the wanted values and their key names the same length.
  static_assert(std::size(wanted) == std::size(kKMailSignatureKeys));
  std::string after = *text;
  for (const std::size_t i : chosen) {
    const IniSection &section = *identitySections[i];
    for (std::size_t k = 0; k < std::size(wanted); ++k)
      if (section.value(kKMailSignatureKeys[k]) != wanted[k])
        after = setIniValue(after, section.name, kKMailSignatureKeys[k], escapeIniValue(wanted[k]));
    plan.identities.push_back(available[i]);
  }
  // No change entry when every chosen identity already had the signature.
  if (after != *text)
    plan.changes.push_back({file, std::move(text), std::move(after)});
  return plan;
}

} // namespace kelvo
