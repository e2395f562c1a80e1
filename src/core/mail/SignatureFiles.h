#pragma once
// Writing the Outlook signature (Card_N.html with its .txt, .rtf and .zorb
// companions) and the Outlook Express template file. Every file is replaced
// atomically, so a failed write never leaves half a signature behind.

#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

struct MailPaths;
class SignatureSaveDialog;

// For every folder above the file's own folder that exists: the write
// permission of its owner is restored when it was taken away (the read-only
// attribute of the system this mirrors). Failures are ignored.
void MakePathWritable(const std::string &filePath);

// The path moved to the system drive: its drive ("d:") replaced by the
// system drive. This platform has one root and no drive letters, so a path
// without a leading drive stays as it is.
std::string OnSystemDrive(const std::string &path);

// The signature texts are Windows-1252: a file declares it, so that a mail
// program or browser reading the file does not guess. The declaration
// <META CHARSET="windows-1252"> follows the <HTML> tag (or starts the text
// when there is none); a text that already declares a charset is left as
// it is. Both writers below write the html through this.
std::string WithCharsetDeclaration(std::string_view html);

// Saves html to the signature file path with the extension ".html"; when
// that fails, to the same path on the system drive; when that fails too, to
// the file the dialog returns (no dialog: no third attempt). The saved file
// becomes paths.signatureFilePath, and only then are the three companions
// written beside it. True when the signature and its companions were all
// written; then `written` (when given) lists the four files.
bool WriteSignatureFiles(MailPaths &paths, std::string_view html, SignatureSaveDialog *dialog,
                         std::vector<std::string> *written = nullptr);

// Saves html to paths.templateFilePath, replacing any earlier file.
bool WriteTemplateFile(const MailPaths &paths, std::string_view html,
                       std::vector<std::string> *written = nullptr);

} // namespace kelvo
