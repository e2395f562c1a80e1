/*
 * Reads a regular file into a string sized from fstat, refusing files over maxBytes before any
 * allocation, and loops over read until every byte is in. Interrupted reads are retried, and errno
 * is saved across close so the strerror text describes the failed read.
 */
#include "core/platform/ReadWholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kelvo {

namespace {
bool fail(std::string *error, const std::string &what) {
  if (error)
    *error = what + ": " + std::strerror(errno);
  return false;
}
} // namespace

bool ReadWholeFile(const std::string &path, std::uint64_t maxBytes, std::string &bytes, std::string *error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return fail(error, "cannot open " + path);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    if (error)
      *error = "not a regular file: " + path;
    return false;
  }
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    ::close(fd);
    if (error)
      *error = "file too large: " + path;
    return false;
  }
  bytes.assign(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR)
      continue;
    // A zero read before the expected size means the file shrank after fstat; it is reported
    // without strerror, since end of file sets no errno.
    if (n <= 0) {
      const int saved = errno;
      ::close(fd);
      errno = saved;
      if (n == 0) {
        if (error)
          *error = "file shorter than its size: " + path;
        return false;
      }
      return fail(error, "cannot read " + path);
    }
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return true;
}

} // namespace kelvo
