/*
 * Runs the three program searches in turn into one result, with a shared reader that tells a
 * missing settings file from one that cannot be read.
 */
#include "core/mail/MailDiscovery.h"

#include "core/platform/FileBytes.h"

#include <filesystem>
#include <system_error>

namespace kelvo {

bool readMailSettingsFile(const std::string &path, std::size_t maxBytes, std::string &bytes,
                          MailDiscovery &found) {
  std::error_code ec;
  // An error from exists counts as missing, so the file is not listed.
  if (!std::filesystem::exists(path, ec))
    return false;
  if (readFileLimited(path, maxBytes, bytes))
    return true;
  found.notUnderstood.push_back(
      {path, "cannot be read, or is not a file of at most " + std::to_string(maxBytes) + " bytes"});
  return false;
}

MailDiscovery discoverMailPrograms(const Environment &environment) {
  MailDiscovery found;
  discoverThunderbird(environment, found);
  discoverEvolution(environment, found);
  discoverKMail(environment, found);
  return found;
}

} // namespace kelvo
