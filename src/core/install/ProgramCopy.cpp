/*
 * Installs the program file by writing a temp file beside the target, making it executable,
 * syncing it and renaming it over the target. A reader of the target therefore sees either the old
 * file or the whole new one. Any failure removes the temp file and sets error from errno.
 * SameProgramPath compares two paths first as ASCII case-blind text and then as files on disk.
 */
#include "core/install/ProgramCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace kelvo::install {

namespace {

constexpr std::size_t kCopyChunk = 1 << 16;

std::string errnoText(const std::string &what) { return what + ": " + std::strerror(errno); }

// Loops because write may take fewer bytes than asked. EINTR retries the rest, and any other error
// returns false with errno kept for the caller's message.
bool writeAll(int fd, const char *data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool lowerEqual(const std::string &a, const std::string &b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i]))
      return false;
  }
  return true;
}

} // namespace

bool SameProgramPath(const std::string &a, const std::string &b) {
  if (lowerEqual(a, b))
    return true;
  std::error_code ec;
  // Falls back to the files themselves, so a link and its target match. A missing file or any
  // other error counts as different.
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

bool CopyProgramFile(const std::string &source, const std::string &target, std::string &error) {
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    error = errnoText("cannot read " + source);
    return false;
  }
  // The temp name carries the process id so two installing processes use different files. It lies
  // in the target's folder, so the rename stays on one file system.
  const std::string temp = target + ".tmp-" + std::to_string(::getpid());
  ::unlink(temp.c_str());
  const int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0755);
  if (out < 0) {
    error = errnoText("cannot create " + temp);
    ::close(in);
    return false;
  }
  bool ok = true;
  // thread_local keeps the 64 KiB buffer off the stack while still letting several threads copy at
  // once.
  static thread_local char buffer[kCopyChunk];
  for (;;) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0) {
      ok = false;
      error = errnoText("cannot read " + source);
      break;
    }
    if (n == 0)
      break;
    if (!writeAll(out, buffer, static_cast<std::size_t>(n))) {
      ok = false;
      error = errnoText("cannot write " + temp);
      break;
    }
  }
  ::close(in);
  // fchmod sets the mode exactly, since the mode given to open is cut by the umask.
  if (ok && ::fchmod(out, 0755) != 0) {
    ok = false;
    error = errnoText("cannot make " + temp + " executable");
  }
  if (ok && ::fsync(out) != 0) {
    ok = false;
    error = errnoText("cannot sync " + temp);
  }
  // close runs even after a failure, but its error is only reported when nothing failed before it.
  if (::close(out) != 0 && ok) {
    ok = false;
    error = errnoText("cannot close " + temp);
  }
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    ok = false;
    error = errnoText("cannot replace " + target);
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  error.clear();
  return true;
}

} // namespace kelvo::install
