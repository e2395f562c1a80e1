#include "core/platform/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>
#include <system_error>

namespace kelvo {

namespace {

std::string errnoText(const std::string &what) { return what + ": " + std::strerror(errno); }

bool writeAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Makes the rename itself durable; a folder that cannot be synced is not an
// error.
void syncFolder(const std::filesystem::path &folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// A temporary file is named "<target>.tmp-<pid>-<n>": the process that
// writes it, and a counter for several saves of one process.
const char *const kTempMark = ".tmp-";

// The writer's process id of a temporary file name of `target`, or nothing
// when the name is not one.
std::optional<pid_t> tempOwner(const std::string &name, const std::string &target) {
  const std::string prefix = target + kTempMark;
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
    return std::nullopt;
  std::size_t i = prefix.size();
  long long pid = 0;
  const std::size_t pidStart = i;
  while (i < name.size() && name[i] >= '0' && name[i] <= '9' && i - pidStart < 10)
    pid = pid * 10 + (name[i++] - '0');
  if (i == pidStart || i >= name.size() || name[i] != '-' || pid < 1 || pid > INT_MAX)
    return std::nullopt;
  const std::size_t counterStart = ++i;
  while (i < name.size() && name[i] >= '0' && name[i] <= '9')
    ++i;
  if (i == counterStart || i != name.size())
    return std::nullopt;
  return static_cast<pid_t>(pid);
}

bool processRuns(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// Removes the temporary files of `path` that earlier saves left when they
// were killed part-way. A file is left alone while the process named in it
// runs, and while any process holds its lock: a writer locks its temporary
// file for as long as it writes, which also covers writers on other
// machines sharing the folder, whose process ids mean nothing here.
void removeStaleTemporaries(const std::filesystem::path &path) {
  const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
  const std::string target = path.filename().string();
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::optional<pid_t> owner = tempOwner(it->path().filename().string(), target);
    if (!owner || *owner == ::getpid() || processRuns(*owner))
      continue;
    const std::filesystem::path stale = it->path();
    const int fd = ::open(stale.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
      continue;
    struct stat opened {}, named {};
    // Only a plain file that nobody locks, and still the one under that name.
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::lstat(stale.c_str(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
      ::unlink(stale.c_str());
    ::close(fd);
  }
}

} // namespace

bool writeFileAtomically(const std::filesystem::path &path, std::string_view bytes, std::string &error,
                         unsigned mode, MissingFolders folders) {
  static std::atomic<unsigned> counter{0};
  const std::filesystem::path folder = path.parent_path();
  if (!folder.empty() && folders == MissingFolders::Create) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
      error = "cannot create folder " + folder.string() + ": " + ec.message();
      return false;
    }
  }
  removeStaleTemporaries(path);
  const std::filesystem::path temp =
      path.string() + kTempMark + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) {
    error = errnoText("cannot create a temporary file beside " + path.string());
    return false;
  }
  // Held until the file is renamed or removed (through a second descriptor
  // of the same open file, so closing the written one keeps it); tells other
  // saves that this temporary file is in use. A folder without locks just
  // goes without.
  ::flock(fd, LOCK_EX | LOCK_NB);
  const int lockFd = ::dup(fd);
  struct stat replaced {};
  if (::stat(path.c_str(), &replaced) == 0)
    ::fchmod(fd, replaced.st_mode & 07777);
  bool ok = writeAll(fd, bytes);
  if (!ok)
    error = errnoText("cannot write " + path.string());
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    error = errnoText("cannot flush " + path.string());
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errnoText("cannot close " + path.string());
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    error = errnoText("cannot replace " + path.string());
  }
  if (!ok) {
    const int saved = errno;
    ::unlink(temp.c_str());
    if (lockFd >= 0)
      ::close(lockFd);
    errno = saved;
    return false;
  }
  if (lockFd >= 0)
    ::close(lockFd);
  syncFolder(folder);
  error.clear();
  return true;
}

} // namespace kelvo
