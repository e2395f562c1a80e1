#pragma once
// Where Outlook Express keeps its settings for the current identity, and
// finding the signature entry this program made there. All keys are under
// HKEY_CURRENT_USER.

#include <string>

namespace kelvo {

class Registry;

// K: "Identities\<identity>\Software\Microsoft\Outlook Express\<version>",
// the identity being the "Default User ID" of "Identities" and the version
// the newest version key. Missing parts stay empty, which leaves a path with
// an empty part that the registry and MailChanges refuse, so nothing is
// written to a key of a program that is not there.
std::string OutlookExpressKey(Registry &registry);

// K + "\signatures".
std::string OutlookExpressSignaturesKey(const std::string &key);

struct OurSignature {
  std::string entry; // subkey name under K\signatures; empty when none
  std::string file;  // its registered "file"
};

// The first entry of K\signatures (in listing order) whose integer
// "SoftwareID" is the signature mark. Reads only.
OurSignature FindOurSignature(Registry &registry, const std::string &key);

} // namespace kelvo
