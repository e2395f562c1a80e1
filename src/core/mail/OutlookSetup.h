#pragma once
// Setting Outlook up to send the card: the signature files are written, then
// the profile keys, the Office mail options and the new (and reply)
// signature name are set.

#include <string_view>

namespace kelvo {

class MailChanges;
class SignatureSaveDialog;
struct MailPaths;

// False, with nothing in the registry changed, when the signature files
// cannot be written (the caller shows SignatureFailureMessage with
// paths.signatureFilePath). Otherwise every key below is opened on its own
// and skipped when it cannot be opened, and the result is true.
bool SetUpOutlook(MailChanges &changes, MailPaths &paths, std::string_view html,
                  SignatureSaveDialog *dialog, bool addToReplies);

} // namespace kelvo
