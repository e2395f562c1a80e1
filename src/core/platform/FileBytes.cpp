/*
 * Reads a regular file in 64 KiB chunks and fails as soon as the total would pass the limit, so an
 * oversize file is never read whole.
 */
#include "core/platform/FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kelvo {

bool readFileLimited(const std::filesystem::path &path, std::size_t maxSize, std::string &bytes) {
  bytes.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  char buf[65536];
  while (ok) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR)
      continue;
    // An interrupted read is retried above; any other read error, or going over maxSize, ends the
    // loop with failure.
    if (n < 0 || bytes.size() + static_cast<std::size_t>(n) > maxSize)
      ok = false;
    else if (n == 0)
      break;
    else
      bytes.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  // On any failure the caller sees an empty string, never a partial read.
  if (!ok)
    bytes.clear();
  return ok;
}

} // namespace kelvo
