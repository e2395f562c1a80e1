/*
 * Lists, for the uninstall to report, the mail setup's template file and signature folder and the
 * given registry file. Each path is listed only when it exists at the time of the call.
 */
#include "core/install/LeftBehindFiles.h"

#include "core/mail/MailFiles.h"
#include "core/mail/MailPaths.h"

namespace kelvo {

std::vector<std::string> LeftBehindFiles(Registry &registry, const Environment &environment,
                                         const std::string &registryFile) {
  std::vector<std::string> files;
  const MailPaths paths = ResetMailPaths(registry, environment);
  if (IsExistingFile(paths.templateFilePath))
    files.push_back(paths.templateFilePath);
  if (IsExistingFolder(paths.signatureFolder))
    files.push_back(paths.signatureFolder);
  // An empty registryFile means none was given, so no file is checked for it.
  if (!registryFile.empty() && IsExistingFile(registryFile))
    files.push_back(registryFile);
  return files;
}

} // namespace kelvo
