#pragma once
// Setting Outlook Express up to send the card: HTML mail without embedded
// pictures, and our template file as the default signature. The entry that
// was the default before lives on under a new number.

#include <string>
#include <string_view>

namespace kelvo {

class MailChanges;
struct MailPaths;

// Writes the template file first; when that fails nothing else is changed
// and the result is false. Then, each key opened on its own (a key that
// cannot be opened is skipped):
//   K "Signature Flags" = 3 (with replies) or 1
//   K\Mail "Message Send HTML" = 1, "Send Pictures With Document" = 0
//   our marked entry, when there is one, becomes the default again and gets
//   "file", "text" = "", "type" = 2;
//   otherwise the old default entry is copied to the next free number and
//   our entry ("file", "name" = "Card #C", "text", "type", "SoftwareID")
//   takes its place. Without an old default our entry is "00000000", or the
//   next free number when "00000000" is already someone else's.
bool SetUpOutlookExpress(MailChanges &changes, const MailPaths &paths, std::string_view html,
                         bool addToReplies);

// Points our entry at paths.templateFilePath when it registers another file.
void ReRegisterTemplateFile(MailChanges &changes, const MailPaths &paths);

// "00000001" ...: one more than the largest subkey of the signatures key whose
// name is a whole number (1 when there is none), eight digits.
std::string NextSignatureEntry(MailChanges &changes, const std::string &signaturesKey);

// C of "Card #C": one more than the largest number that follows "Card #" in
// an entry's "name" (1 when there is none).
int NextCardNumber(MailChanges &changes, const std::string &signaturesKey);

} // namespace kelvo
