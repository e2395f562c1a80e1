// Evolution: the card becomes a signature of its own (a source file with a
// [Mail Signature] section of MimeType text/html, and the HTML in
// Evolution's signatures folder under the same name), and each chosen
// identity names it as its SignatureUid.

#include "core/mail/MailSetupParts.h"

#include "core/platform/IniEdit.h"
#include "core/platform/IniText.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace kelvo {

namespace {

constexpr std::size_t kMaxSignatureSize = 1u << 20;

std::string signatureSourceText() {
  return "[Data Source]\n"
         "DisplayName=Vivazova card\n"
         "Enabled=true\n"
         "Parent=\n"
         "\n"
         "[Mail Signature]\n"
         "MimeType=text/html\n";
}

} // namespace

MailSetupPlan planEvolutionSetup(const MailSetupTarget &target,
                                 const std::vector<std::string> &addresses,
                                 const std::string &signatureHtml) {
  namespace fs = std::filesystem;
  MailSetupPlan plan;
  const std::string uid(kEvolutionSignatureUid);
  const std::string sourceFile = target.location + "/" + uid + ".source";
  std::error_code ec;
  if (!fs::is_directory(target.location, ec)) {
    plan.error = "no " + target.location + ": add an account in Evolution first";
    return plan;
  }
  std::vector<std::string> files;
  for (fs::directory_iterator it(target.location, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".source" && it->path().string() != sourceFile)
      files.push_back(it->path().string());
  std::sort(files.begin(), files.end());

  // Every identity with its file; a file that is not understood stops the
  // setup, as it might be an identity the user wants covered.
  struct Identity {
    std::string file;
    std::string text;
    std::optional<std::string> signatureUid;
  };
  std::vector<Identity> identities;
  std::vector<MailIdentity> available;
  for (const auto &file : files) {
    std::optional<std::string> text;
    if (!readMailSettingsForChange(file, kMaxIniTextSize, text, plan.error))
      return plan;
    if (!text)
      continue;
    std::string why;
    const auto sections = parseIniText(*text, true, &why);
    if (!sections) {
      plan.error = notUnderstoodText(file, why);
      return plan;
    }
    for (const auto &section : *sections) {
      const auto address = section.value("Address");
      if (section.name != kEvolutionIdentitySection || !address || address->empty())
        continue;
      identities.push_back({file, *text, section.value(kEvolutionSignatureKey)});
      available.push_back({section.value("Name").value_or(""), *address});
    }
  }
  const auto chosen = chooseIdentities(available, addresses, target.location, plan.error);
  if (!plan.ok())
    return plan;

  // The signature source: kept as it is when it exists and is HTML already
  // (the user may have renamed it), made otherwise.
  std::optional<std::string> source;
  if (!readMailSettingsForChange(sourceFile, kMaxIniTextSize, source, plan.error))
    return plan;
  if (source) {
    std::string why;
    const auto sections = parseIniText(*source, true, &why);
    if (!sections) {
      plan.error = notUnderstoodText(sourceFile, why);
      return plan;
    }
    std::string after = *source;
    for (const auto &section : *sections)
      if (section.name == "Mail Signature" && section.value("MimeType") != "text/html")
        after = setIniValue(after, "Mail Signature", "MimeType", "text/html");
    if (std::none_of(sections->begin(), sections->end(),
                     [](const IniSection &s) { return s.name == "Mail Signature"; }))
      after = setIniValue(after, "Mail Signature", "MimeType", "text/html");
    if (after != *source)
      plan.changes.push_back({sourceFile, std::move(source), std::move(after)});
  } else {
    plan.changes.push_back({sourceFile, std::nullopt, signatureSourceText()});
  }

  const std::string htmlFile = target.dataFolder + "/signatures/" + uid;
  std::optional<std::string> html;
  if (!readMailSettingsForChange(htmlFile, kMaxSignatureSize, html, plan.error))
    return plan;
  if (html != signatureHtml)
    plan.changes.push_back({htmlFile, std::move(html), signatureHtml});

  // Identities of one file change together: the file is read once above and
  // each identity's change builds on the ones before.
  for (const std::size_t i : chosen) {
    plan.identities.push_back(available[i]);
    if (identities[i].signatureUid == uid)
      continue;
    auto it = std::find_if(plan.changes.begin(), plan.changes.end(),
                           [&](const MailFileChange &c) { return c.path == identities[i].file; });
    if (it == plan.changes.end()) {
      plan.changes.push_back({identities[i].file, identities[i].text, identities[i].text});
      it = plan.changes.end() - 1;
    }
    it->after = setIniValue(*it->after, kEvolutionIdentitySection, kEvolutionSignatureKey, uid);
  }
  return plan;
}

} // namespace kelvo
