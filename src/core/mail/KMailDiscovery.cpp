// KMail keeps its identities in one KDE config file, a section per identity.

#include "core/mail/MailDiscovery.h"

#include "core/platform/Environment.h"
#include "core/platform/IniText.h"

namespace kelvo {

// Reads the identities file under the config home; a missing file adds nothing, and an unreadable
// or unparsable one is listed as not understood.
void discoverKMail(const Environment &environment, MailDiscovery &found) {
  const std::string file = environment.configHome() + "/emailidentities";
  std::string bytes;
  if (!readMailSettingsFile(file, kMaxIniTextSize, bytes, found))
    return;
  std::string error;
  const auto sections = parseIniText(bytes, true, &error);
  if (!sections) {
    found.notUnderstood.push_back({file, error});
    return;
  }
  FoundMailProgram program{"KMail", file, {}};
  for (const auto &section : *sections) {
    // rfind at position 0 tests for the "Identity #" prefix.
    if (section.name.rfind("Identity #", 0) != 0)
      continue;
    const auto address = section.value("Email Address");
    // Sections without an address are skipped.
    if (address && !address->empty())
      program.identities.push_back({section.value("Name").value_or(""), *address});
  }
  // The program is listed even when no section gave an identity.
  found.programs.push_back(std::move(program));
}

} // namespace kelvo
