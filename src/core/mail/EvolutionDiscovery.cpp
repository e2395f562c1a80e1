// Evolution keeps one .source file per account part; the ones with a
// [Mail Identity] section are the identities it sends mail as.

#include "core/mail/MailDiscovery.h"

#include "core/platform/Environment.h"
#include "core/platform/IniText.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace kelvo {

// Adds one Evolution entry whenever the sources folder exists, even when no identity is found.
// Without that folder, nothing is added.
void discoverEvolution(const Environment &environment, MailDiscovery &found) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(environment.configHome()) / "evolution" / "sources";
  std::error_code ec;
  if (!fs::is_directory(folder, ec))
    return;
  std::vector<fs::path> files;
  // A listing error ends the loop quietly, keeping the files found until then.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".source")
      files.push_back(it->path());
  // Sorting gives the identities the same order on every run, not the directory's own order.
  std::sort(files.begin(), files.end());

  FoundMailProgram program{"Evolution", folder.string(), {}};
  for (const auto &file : files) {
    std::string bytes;
    // A file that cannot be read is skipped, and the remaining files are still read.
    if (!readMailSettingsFile(file.string(), kMaxIniTextSize, bytes, found))
      continue;
    std::string error;
    const auto sections = parseIniText(bytes, true, &error);
    if (!sections) {
      found.notUnderstood.push_back({file.string(), error});
      continue;
    }
    for (const auto &section : *sections) {
      if (section.name != "Mail Identity")
        continue;
      const auto address = section.value("Address");
      // Only sections with a non-empty Address count; a missing Name becomes an empty name.
      if (address && !address->empty())
        program.identities.push_back({section.value("Name").value_or(""), *address});
    }
  }
  found.programs.push_back(std::move(program));
}

} // namespace kelvo
