#pragma once
// What an uninstall leaves on the disk: files that hold the user's own work
// or settings of other programs, which the user removes by hand if they are
// no longer wanted. Listed so that the uninstall can say so.

#include <string>
#include <vector>

namespace kelvo {

class Environment;
class Registry;

// The existing ones of: the Outlook Express template file and the Outlook
// signature folder of the mail setup, and the registry file. Design files
// are not listed: they lie wherever the user saved them.
std::vector<std::string> LeftBehindFiles(Registry &registry, const Environment &environment,
                                         const std::string &registryFile);

} // namespace kelvo
