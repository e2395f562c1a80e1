/*
 * Registers the HTML template file as Outlook Express's default signature through MailChanges,
 * which carries out and records each registry write. The file goes to disk before any key is
 * touched. Our own entry and the old default name are read before the first write, so later steps
 * see the state the user had. Entry numbers and the "Card #" counter are derived from the existing
 * subkeys at the moment they are needed.
 */
#include "core/mail/OutlookExpressSetup.h"

#include <algorithm>
#include <cstdio>

#include "core/mail/MailChanges.h"
#include "core/mail/MailNumbers.h"
#include "core/mail/MailPaths.h"
#include "core/mail/OutlookExpressKeys.h"
#include "core/mail/SignatureFiles.h"
#include "core/mail/SignatureProducer.h"

namespace kelvo {

namespace {

constexpr const char *kFirstEntry = "00000000";
constexpr const char *kDefaultSignature = "Default Signature";
constexpr std::string_view kCardPrefix = "Card #";
constexpr std::int32_t kHtmlFileType = 2;

std::vector<std::string> entryNames(Registry &registry, const std::string &signaturesKey) {
  if (auto key = RegistryKey::openRead(registry, RegistryRoot::CurrentUser, signaturesKey))
    return key->subkeyNames();
  return {};
}

std::optional<RegistryKey> readEntry(Registry &registry, const std::string &signaturesKey,
                                     const std::string &entry) {
  return RegistryKey::openRead(registry, RegistryRoot::CurrentUser, signaturesKey + "\\" + entry);
}

} // namespace

std::string NextSignatureEntry(MailChanges &changes, const std::string &signaturesKey) {
  int largest = 0;
  for (const std::string &name : entryNames(changes.registry(), signaturesKey))
    if (auto n = ParseWholeNumber(name))
      largest = std::max(largest, *n);
  char digits[16];
  // Example: subkeys "00000000", "00000003" and "Default" give largest 3, then "00000004"; with no
  // numeric names the result is "00000001".
  std::snprintf(digits, sizeof digits, "%08d", largest + 1);
  return digits;
}

int NextCardNumber(MailChanges &changes, const std::string &signaturesKey) {
  int largest = 0;
  for (const std::string &name : entryNames(changes.registry(), signaturesKey)) {
    auto entry = readEntry(changes.registry(), signaturesKey, name);
    const std::string title = entry ? entry->readString("name").value_or("") : std::string();
    // The prefix may stand anywhere in the title, so "My Card #7" counts as 7; a title whose rest
    // ParseWholeNumber rejects adds nothing.
    const std::size_t at = title.find(kCardPrefix);
    if (at == std::string::npos)
      continue;
    if (auto n = ParseWholeNumber(std::string_view(title).substr(at + kCardPrefix.size())))
      largest = std::max(largest, *n);
  }
  return largest + 1;
}

bool SetUpOutlookExpress(MailChanges &changes, const MailPaths &paths, std::string_view html,
                         bool addToReplies) {
  std::vector<std::string> written;
  if (!WriteTemplateFile(paths, html, &written))
    return false;
  changes.noteFiles(written);

  Registry &registry = changes.registry();
  const std::string k = OutlookExpressKey(registry);
  const std::string signatures = OutlookExpressSignaturesKey(k);
  // Looked up before anything is written, so a marked entry from an earlier run is reused rather
  // than another one added.
  const OurSignature ours = FindOurSignature(registry, k);

  if (auto key = changes.open(RegistryRoot::CurrentUser, k))
    changes.writeInt(*key, "Signature Flags", addToReplies ? 3 : 1);
  if (auto key = changes.open(RegistryRoot::CurrentUser, k + "\\Mail")) {
    changes.writeInt(*key, "Message Send HTML", 1);
    changes.writeInt(*key, "Send Pictures With Document", 0);
  }

  std::string oldDefault;
  if (auto key = RegistryKey::openRead(registry, RegistryRoot::CurrentUser, signatures))
    oldDefault = key->readString(kDefaultSignature).value_or("");

  // Reuse path: only the default pointer and the file, text and type are rewritten; the entry's
  // name and mark stay, and the card counter is not consulted.
  if (!ours.entry.empty()) {
    if (auto key = changes.open(RegistryRoot::CurrentUser, signatures))
      changes.writeString(*key, kDefaultSignature, ours.entry);
    if (auto key = changes.open(RegistryRoot::CurrentUser, signatures + "\\" + ours.entry)) {
      changes.writeString(*key, "file", paths.templateFilePath);
      changes.writeString(*key, "text", "");
      changes.writeInt(*key, "type", kHtmlFileType);
    }
    return true;
  }

  if (!oldDefault.empty()) {
    // The user's default entry moves to a new number; ours takes its place.
    const std::string moved = NextSignatureEntry(changes, signatures);
    std::string file, name, text;
    std::int32_t type = 0;
    if (auto old = readEntry(registry, signatures, oldDefault)) {
      file = old->readString("file").value_or("");
      name = old->readString("name").value_or("");
      text = old->readString("text").value_or("");
      type = old->readInt("type").value_or(0);
    }
    if (auto key = changes.open(RegistryRoot::CurrentUser, signatures + "\\" + moved)) {
      changes.writeString(*key, "file", file);
      changes.writeString(*key, "name", name);
      changes.writeString(*key, "text", text);
      changes.writeInt(*key, "type", type);
    }
  } else {
    // Without a default our entry is the first one, unless an entry of the
    // user already has that number: then ours takes the next free one.
    oldDefault =
        RegistryKey::openRead(registry, RegistryRoot::CurrentUser, signatures + "\\" + kFirstEntry)
            ? NextSignatureEntry(changes, signatures)
            : kFirstEntry;
    if (auto key = changes.open(RegistryRoot::CurrentUser, signatures))
      changes.writeString(*key, kDefaultSignature, oldDefault);
  }

  // Counted after the move, so a copied entry still named "Card #N" pushes ours to N+1.
  const int card = NextCardNumber(changes, signatures);
  // In either branch oldDefault now names the entry that becomes ours.
  if (auto key = changes.open(RegistryRoot::CurrentUser, signatures + "\\" + oldDefault)) {
    changes.writeString(*key, "file", paths.templateFilePath);
    changes.writeString(*key, "name", std::string(kCardPrefix) + std::to_string(card));
    changes.writeString(*key, "text", "");
    changes.writeInt(*key, "type", kHtmlFileType);
    changes.writeInt(*key, kSignatureMarkName, kSignatureMark);
  }
  return true;
}

void ReRegisterTemplateFile(MailChanges &changes, const MailPaths &paths) {
  Registry &registry = changes.registry();
  const std::string k = OutlookExpressKey(registry);
  const OurSignature ours = FindOurSignature(registry, k);
  // An empty entry name, or one of only spaces, means no marked entry was found; an entry already
  // pointing at the template file needs no write.
  if (ours.entry.find_first_not_of(' ') == std::string::npos || ours.file == paths.templateFilePath)
    return;
  if (auto key = changes.open(RegistryRoot::CurrentUser,
                              OutlookExpressSignaturesKey(k) + "\\" + ours.entry))
    changes.writeString(*key, "file", paths.templateFilePath);
}

} // namespace kelvo
