/*
 * Builds the Outlook Express key path for the current identity from two registry reads. It also
 * searches that key's signatures list for the entry carrying this program's mark. Both functions
 * only read the registry.
 */
#include "core/mail/OutlookExpressKeys.h"

#include "core/mail/NumberedKey.h"
#include "core/mail/SignatureProducer.h"
#include "core/platform/RegistryKey.h"

namespace kelvo {

std::string OutlookExpressKey(Registry &registry) {
  std::string identity;
  if (auto key = RegistryKey::openRead(registry, RegistryRoot::CurrentUser, "Identities"))
    identity = key->readString("Default User ID").value_or("");
  const std::string programKey =
      "Identities\\" + identity + "\\Software\\Microsoft\\Outlook Express";
  const std::string version = LatestNumberedKey(registry, RegistryRoot::CurrentUser, programKey);
  return programKey + "\\" + version;
}

std::string OutlookExpressSignaturesKey(const std::string &key) { return key + "\\signatures"; }

OurSignature FindOurSignature(Registry &registry, const std::string &key) {
  const std::string signatures = OutlookExpressSignaturesKey(key);
  auto list = RegistryKey::openRead(registry, RegistryRoot::CurrentUser, signatures);
  if (!list)
    return {};
  for (const std::string &name : list->subkeyNames()) {
    auto entry =
        RegistryKey::openRead(registry, RegistryRoot::CurrentUser, signatures + "\\" + name);
    if (!entry)
      continue;
    // An entry that cannot be opened or lacks the mark is passed over; the first match ends the
    // search.
    if (entry->readInt(kSignatureMarkName).value_or(0) == kSignatureMark)
      return {name, entry->readString("file").value_or("")};
  }
  return {};
}

} // namespace kelvo
