#include "core/platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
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
  const std::filesystem::path temp =
      path.string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) {
    error = errnoText("cannot create a temporary file beside " + path.string());
    return false;
  }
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
    errno = saved;
    return false;
  }
  syncFolder(folder);
  error.clear();
  return true;
}

} // namespace kelvo
