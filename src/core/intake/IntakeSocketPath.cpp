/*
 * Builds the intake socket's path in the user's runtime folder. When that folder is not usable, it
 * uses a per-user folder under /tmp that is checked to be private. Trailing slashes are dropped
 * before joining. The result must fit a sockaddr_un path together with its terminating zero.
 */
#include "core/intake/IntakeSocketPath.h"

#include "core/intake/TemplateMacro.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <sys/un.h>

namespace kelvo {

namespace {

void setError(std::string *error, const std::string &text) {
  if (error)
    *error = text;
}

// A folder of our own that nobody else may enter: made when missing,
// refused when it is a link, someone else's, or open to others.
bool privateFolder(const std::string &folder, unsigned uid, std::string *error) {
  // EEXIST is accepted because the folder may remain from an earlier run. The lstat below then
  // decides whether it may be used.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    setError(error, "cannot make " + folder + ": " + std::strerror(errno));
    return false;
  }
  struct stat st {};
  // lstat, not stat, so a link put in the folder's place is seen as a link and refused. Mode bits
  // 077 are the group's and others' rights.
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != uid || (st.st_mode & 077) != 0) {
    setError(error, folder + " is not a private folder of this user");
    return false;
  }
  return true;
}

} // namespace

std::string IntakeSocketName(unsigned uid) {
  return std::string(kIntakeService) + "." + std::string(kIntakeTopic) + "." + std::to_string(uid);
}

std::string IntakeSocketPath(const Environment &environment, unsigned uid, std::string *error) {
  std::string folder;
  const auto runtime = environment.variable("XDG_RUNTIME_DIR");
  // Only an absolute XDG_RUNTIME_DIR is taken; an unset, empty or relative one falls back to /tmp.
  if (runtime && !runtime->empty() && runtime->front() == '/') {
    folder = *runtime;
  } else {
    folder = "/tmp/kelvo-runtime-" + std::to_string(uid);
    if (!privateFolder(folder, uid, error))
      return {};
  }
  while (folder.size() > 1 && folder.back() == '/')
    folder.pop_back();
  std::string path = folder + "/" + IntakeSocketName(uid);
  // The check uses >= rather than > so that room is left for the terminating zero.
  if (path.size() >= sizeof(sockaddr_un{}.sun_path)) {
    setError(error, "the runtime folder's path is too long for a local socket: " + folder);
    return {};
  }
  return path;
}

} // namespace kelvo
