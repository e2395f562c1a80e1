/*
 * Checks the current user's registry for a mail program's settings keys. Outlook Express and
 * EarthLink count as present when their version key opens, Outlook when any numbered Office
 * version key is found, and every other choice counts as present.
 */
#include "core/mail/MailProgramPresence.h"

#include "core/mail/EarthLinkSetup.h"
#include "core/mail/MailChanges.h"
#include "core/mail/NumberedKey.h"
#include "core/mail/OutlookExpressKeys.h"
#include "core/platform/RegistryKey.h"

namespace kelvo {

namespace {

// A path that IsCompleteKeyPath rejects counts as absent, and the registry is then not opened.
bool keyPresent(Registry &registry, const std::string &path) {
  return IsCompleteKeyPath(path) && RegistryKey::openRead(registry, RegistryRoot::CurrentUser, path);
}

} // namespace

bool MailProgramPresent(Registry &registry, MailProgram program) {
  switch (program) {
  case kMailOutlookExpress:
    return keyPresent(registry, OutlookExpressKey(registry));
  case kMailOutlook:
    return !LatestNumberedKey(registry, RegistryRoot::CurrentUser, "\\Software\\Microsoft\\Office\\").empty();
  case kMailEarthLink:
    return keyPresent(registry, EarthLinkKey(registry));
  default:
    return true;
  }
}

} // namespace kelvo
