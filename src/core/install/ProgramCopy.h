#pragma once
// Copies the running program file to its installed place without ever
// leaving no program there: the bytes go to a temp file in the target
// folder, which is synced, made executable and renamed over the target. A
// failed copy leaves the previous installed file (or none) as it was and
// no temp file behind.

#include <string>

namespace kelvo::install {

bool CopyProgramFile(const std::string &source, const std::string &target, std::string &error);

// True when both paths name the same file: equal without regard to ASCII
// case, or the same file once links are resolved.
bool SameProgramPath(const std::string &a, const std::string &b);

} // namespace kelvo::install
