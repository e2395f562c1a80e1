/*
 * Keeps the folder (as FolderOf gives it) and the extension of the signature file, and puts the
 * trimmed description in place of the file's base name.
 */
#include "core/mail/SignatureRename.h"

#include "core/mail/MailFiles.h"

namespace kelvo {

std::optional<std::string> RenamedSignaturePath(const std::string &signatureFilePath,
                                                std::string_view description) {
  const std::string name = TrimText(description);
  // "/" is this platform's folder separator, refused like "\".
  if (name.empty() || name.find_first_of("\\/:*.") != std::string::npos)
    return std::nullopt;
  const std::string file = signatureFilePath.substr(FolderOf(signatureFilePath).size());
  // Only the last dot starts the extension: Card_1.html with description Work gives the folder
  // plus Work.html, and a file with no dot gets no extension.
  const std::size_t dot = file.rfind('.');
  const std::string extension = dot == std::string::npos ? std::string() : file.substr(dot);
  return FolderOf(signatureFilePath) + name + extension;
}

} // namespace kelvo
