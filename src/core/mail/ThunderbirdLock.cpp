// Whether Thunderbird runs on a profile. While it runs it holds a POSIX
// record lock on the profile's ".parentlock" and keeps a symbolic link
// "lock" whose target is "<address>:+<process id>"; it writes prefs.js
// again when it closes, so a change made meanwhile would be lost.

#include "core/mail/MailProgramSetup.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace kelvo {

namespace {

// Another process holds a record lock on the file.
bool fileLockedByOther(const std::string &path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0)
    return false;
  struct flock probe {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  probe.l_start = 0;
  probe.l_len = 0;
  const bool locked = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
  ::close(fd);
  return locked;
}

// The lock link names a process that exists (a link left by a crash names
// one that has gone).
bool lockLinkNamesLiveProcess(const std::string &path) {
  char target[PATH_MAX];
  const ssize_t size = ::readlink(path.c_str(), target, sizeof target - 1);
  if (size <= 0)
    return false;
  const std::string text(target, static_cast<std::size_t>(size));
  const std::size_t colon = text.rfind(':');
  if (colon == std::string::npos)
    return false;
  std::size_t at = colon + 1;
  if (at < text.size() && text[at] == '+')
    ++at;
  if (at == text.size() || text.size() - at > 9)
    return false;
  long pid = 0;
  for (; at < text.size(); ++at) {
    if (text[at] < '0' || text[at] > '9')
      return false;
    pid = pid * 10 + (text[at] - '0');
  }
  if (pid <= 0)
    return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace

bool thunderbirdProfileInUse(const std::string &profileFolder) {
  return fileLockedByOther(profileFolder + "/.parentlock") ||
         lockLinkNamesLiveProcess(profileFolder + "/lock");
}

} // namespace kelvo
