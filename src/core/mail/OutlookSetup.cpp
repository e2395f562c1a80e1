/*
 * Points Outlook at the written signature files through MailChanges writes. The signature name is
 * the base name of the signature file path. It goes into the messaging profile keys under two
 * roots and into the Office mail settings of the newest Office version key. The files are written
 * first; when that fails the function returns false before any key is opened.
 */
#include "core/mail/OutlookSetup.h"

#include <string>
#include <vector>

#include "core/mail/MailChanges.h"
#include "core/mail/MailFiles.h"
#include "core/mail/MailPaths.h"
#include "core/mail/NumberedKey.h"
#include "core/mail/SignatureFiles.h"

namespace kelvo {

namespace {

constexpr const char *kProfileNames[] = {"Outlook", "MS Exchange Settings",
                                         "Microsoft Exchange Settings",
                                         "Microsoft Outlook Internet Settings"};
constexpr const char *kProfileTail = "\\0a0d020000000000c000000000000046";
constexpr const char *kSignatureNameValue = "001e0361";
constexpr std::int32_t kHtmlEditor = 0x20000;

// The four messaging profile keys below `profiles`, each given the signature name.
void writeProfiles(MailChanges &changes, RegistryRoot root, const std::string &profiles,
                   const std::string &signatureName) {
  // Each profile name is placed between `profiles`, which ends in a backslash, and the fixed tail;
  // a profile key that cannot be opened is skipped.
  for (const char *profile : kProfileNames)
    if (auto key = changes.open(root, profiles + profile + kProfileTail))
      changes.writeString(*key, kSignatureNameValue, signatureName);
}

} // namespace

bool SetUpOutlook(MailChanges &changes, MailPaths &paths, std::string_view html,
                  SignatureSaveDialog *dialog, bool addToReplies) {
  std::vector<std::string> written;
  if (!WriteSignatureFiles(paths, html, dialog, &written))
    return false;
  changes.noteFiles(written);

  const std::string signatureName = BaseNameOf(paths.signatureFilePath);
  const std::string version = LatestNumberedKey(changes.registry(), RegistryRoot::CurrentUser,
                                                "\\Software\\Microsoft\\Office\\");
  const std::string outlook = "\\Software\\microsoft\\office\\" + version + "\\Outlook";

  writeProfiles(changes, RegistryRoot::Users,
                "\\.DEFAULT\\Software\\Microsoft\\Windows Messaging Subsystem\\Profiles\\",
                signatureName);

  if (auto key = changes.open(RegistryRoot::CurrentUser, outlook + "\\Options\\Mail")) {
    changes.writeInt(*key, "Send Pictures With Document", 0);
    changes.writeInt(*key, "EditorPreference", kHtmlEditor);
  }
  if (auto key = changes.open(RegistryRoot::CurrentUser, outlook + "\\Preferences"))
    changes.writeInt(*key, "AddSigToReplyNote", addToReplies ? 1 : 0);
  if (auto key = changes.open(RegistryRoot::CurrentUser, outlook + "\\Preferences"))
    changes.writeInt(*key, "EditorPreference", kHtmlEditor);
  if (auto key = changes.open(RegistryRoot::CurrentUser, outlook + "\\Options\\General"))
    changes.writeString(*key, "PONT_STRING", "7,");
  if (auto key = changes.open(RegistryRoot::CurrentUser, "\\Software\\Microsoft\\Office\\" +
                                                             version + "\\Common\\MailSettings")) {
    changes.writeString(*key, "NewSignature", signatureName);
    // Without replies the value is deleted, so a reply signature left by an earlier setup with
    // replies does not stay.
    if (addToReplies)
      changes.writeString(*key, "ReplySignature", signatureName);
    else
      changes.deleteValue(*key, "ReplySignature");
  }

  writeProfiles(
      changes, RegistryRoot::CurrentUser,
      "\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows Messaging Subsystem\\Profiles\\",
      signatureName);
  return true;
}

} // namespace kelvo
