/*
 * Finds EarthLink's newest version key under the current user and writes the signature settings
 * into the Mail keys of its dialer profiles and identities. Reads go to the registry at once,
 * while every write goes through MailChanges' open and write calls. Identity names are compared
 * after trimming and ANSI upper-casing.
 */
#include "core/mail/EarthLinkSetup.h"

#include "core/mail/MailChanges.h"
#include "core/mail/MailFiles.h"
#include "core/mail/NumberedKey.h"
#include "core/text/AnsiCase.h"

namespace kelvo {

namespace {

constexpr const char *kEarthLinkKey = "\\Software\\EarthLink";

std::optional<RegistryKey> readKey(Registry &registry, const std::string &path) {
  return RegistryKey::openRead(registry, RegistryRoot::CurrentUser, path);
}

std::vector<std::string> subkeys(Registry &registry, const std::string &path) {
  auto key = readKey(registry, path);
  return key ? key->subkeyNames() : std::vector<std::string>();
}

std::string defaultName(Registry &registry, const std::string &path) {
  auto key = readKey(registry, path);
  // A missing key or a missing Default value gives an empty name.
  return key ? key->readString("Default").value_or("") : std::string();
}

void writeMailValues(MailChanges &changes, const std::string &mailKey, std::string_view html,
                     bool addToReplies) {
  auto key = changes.open(RegistryRoot::CurrentUser, mailKey);
  if (!key)
    return;
  changes.writeInt(*key, "WriteMessageFormat", 0);
  changes.writeInt(*key, "Include Signature On Reply", addToReplies ? 1 : 0);
  changes.writeString(*key, "Sig", html);
}

} // namespace

std::string EarthLinkKey(Registry &registry) {
  return std::string(kEarthLinkKey) + "\\" +
         LatestNumberedKey(registry, RegistryRoot::CurrentUser, kEarthLinkKey);
}

EarthLinkIdentityList EarthLinkIdentities(Registry &registry) {
  const std::string identities = EarthLinkKey(registry) + "\\Identities";
  EarthLinkIdentityList list;
  list.names = subkeys(registry, identities);
  // With a Default of " work " and a subkey "Work", both become "WORK" and that index is taken.
  // With no match, defaultIndex stays 0.
  const std::string wanted = AnsiUpperCase(TrimText(defaultName(registry, identities)));
  for (std::size_t i = 0; i < list.names.size(); ++i) {
    if (AnsiUpperCase(TrimText(list.names[i])) == wanted) {
      list.defaultIndex = static_cast<int>(i);
      break;
    }
  }
  return list;
}

void SetUpEarthLink(MailChanges &changes, std::string_view html, bool addToReplies,
                    const std::string &identity) {
  Registry &registry = changes.registry();
  const std::string e = EarthLinkKey(registry);
  const std::string profiles = e + "\\Dialer\\Profiles";
  // The default profile is written first and then every profile. When the default is among the
  // subkeys, it gets the same values twice.
  writeMailValues(changes, profiles + "\\" + defaultName(registry, profiles) + "\\Mail", html,
                  addToReplies);
  for (const std::string &profile : subkeys(registry, profiles))
    writeMailValues(changes, profiles + "\\" + profile + "\\Mail", html, addToReplies);

  const std::string identities = e + "\\Identities";
  // A named identity is written alone and the function returns. Its existence is not checked;
  // writeMailValues just skips it when its key does not open.
  if (!IsBlank(identity)) {
    writeMailValues(changes, identities + "\\" + identity + "\\Mail", html, addToReplies);
    return;
  }
  for (const std::string &each : subkeys(registry, identities))
    writeMailValues(changes, identities + "\\" + each + "\\Mail", html, addToReplies);
}

} // namespace kelvo
