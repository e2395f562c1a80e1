#include "server/DiskCache.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace kelvo::server {

struct DiskCache::Segment {
  int fd = -1;
  bool dropped = false; // guarded by the cache's mutex
  ~Segment() {
    if (fd >= 0)
      ::close(fd);
  }
};

std::string FileBody::read() const {
  std::string bytes(size, '\0');
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd, bytes.data() + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  return bytes;
}

namespace {

// The memory of the admission window for a disk budget (a power of two of
// 8-byte slots, as RecentKeys rounds it).
std::size_t RecentWindowBytes(std::size_t diskBytes) {
  return std::bit_ceil(std::max<std::size_t>(diskBytes / DiskCache::kDiskBytesPerRecentKey, 1)) *
         sizeof(std::uint64_t);
}

} // namespace

DiskCache::DiskCache(std::filesystem::path folder, std::size_t diskBytes, std::size_t indexBytes,
                     std::size_t segmentBytes)
    : folder_(std::move(folder)), diskBudget_(std::max(diskBytes, segmentBytes)),
      indexBudget_(indexBytes - std::min(indexBytes, RecentWindowBytes(diskBytes))), segmentBytes_(segmentBytes),
      recentMisses_(diskBytes / kDiskBytesPerRecentKey) {}

DiskCache::~DiskCache() = default;

std::unique_ptr<DiskCache> DiskCache::Open(const std::filesystem::path &folder, std::size_t diskBytes,
                                           std::size_t indexBytes, std::string &error, std::size_t segmentBytes) {
  segmentBytes = std::max<std::size_t>(1, std::min(segmentBytes, diskBytes));
  std::unique_ptr<DiskCache> cache(new DiskCache(folder, diskBytes, indexBytes, segmentBytes));
  // The first segment is made now, so that a folder it cannot be made in
  // is reported when the server starts.
  auto first = cache->openSegment(error);
  if (!first)
    return nullptr;
  cache->segments_.push_back(std::move(first));
  return cache;
}

std::shared_ptr<DiskCache::Segment> DiskCache::openSegment(std::string &error) const {
  auto segment = std::make_shared<Segment>();
  segment->fd = ::open(folder_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (segment->fd < 0 && errno != ENOENT && errno != ENOTDIR && errno != EACCES) {
    // A file system without unnamed files: a named one, unlinked at once.
    std::string path = (folder_ / "kelvo-server-cache-XXXXXX").string();
    segment->fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (segment->fd >= 0)
      ::unlink(path.c_str());
  }
  if (segment->fd < 0) {
    error = "cannot make a cache file in " + folder_.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  return segment;
}

namespace {

// A key split into its group and the rest.
std::pair<std::string_view, std::string_view> SplitKey(std::string_view key) {
  const auto mark = key.find('\x01');
  if (mark == std::string_view::npos)
    return {key, {}};
  return {key.substr(0, mark), key.substr(mark)};
}

} // namespace

const DiskCache::Entry *DiskCache::findLocked(std::string_view group, std::string_view rest) const {
  const auto it = groups_.find(group);
  if (it == groups_.end())
    return nullptr;
  for (const Entry &e : it->second)
    if (e.rest == rest)
      return &e;
  return nullptr;
}

std::optional<DiskCache::Hit> DiskCache::get(const std::string &key) const {
  const auto [group, rest] = SplitKey(key);
  std::shared_lock lock(mutex_);
  const Entry *e = findLocked(group, rest);
  if (!e)
    return std::nullopt;
  return Hit{FileBody{e->segment, e->segment->fd, e->offset, e->size}, e->etag};
}

void DiskCache::put(const std::string &key, std::string_view bytes, const std::string &etag,
                    const std::atomic<std::uint64_t> &generation, std::uint64_t seen) {
  if (bytes.empty() || bytes.size() > segmentBytes_)
    return;
  const auto [group, rest] = SplitKey(key);
  std::shared_ptr<Segment> segment;
  std::uint64_t offset = 0;
  {
    std::unique_lock lock(mutex_);
    if (generation != seen || findLocked(group, rest))
      return;
    if (writeEnd_ + bytes.size() > segmentBytes_) {
      std::string error;
      auto next = openSegment(error);
      if (!next)
        return;
      while (!segments_.empty() && (segments_.size() + 1) * segmentBytes_ > diskBudget_)
        dropOldestLocked();
      segments_.push_back(std::move(next));
      writeEnd_ = 0;
    }
    segment = segments_.back();
    offset = writeEnd_;
    writeEnd_ += (bytes.size() + kPageBytes - 1) / kPageBytes * kPageBytes;
  }
  // Written outside the lock: no one can look the bytes up until the entry
  // below is added, and no one else is given this stretch of the segment.
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(segment->fd, bytes.data() + done, bytes.size() - done,
                               static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return; // a full or failing disk: the value is just not kept
    done += static_cast<std::size_t>(n);
  }
  std::unique_lock lock(mutex_);
  if (generation != seen || segment->dropped || findLocked(group, rest))
    return;
  const std::size_t cost = key.size() + etag.size() + kEntryOverhead;
  auto it = groups_.find(group);
  if (it == groups_.end())
    it = groups_.emplace(std::string(group), std::vector<Entry>()).first;
  it->second.push_back(Entry{std::string(rest), segment, offset, bytes.size(), etag, cost});
  indexHeld_ += cost;
  ++entryCount_;
  while (indexHeld_ > indexBudget_ && segments_.size() > 1)
    dropOldestLocked();
  if (indexHeld_ > indexBudget_)
    eraseLocked(group, rest); // the index is too small for even one segment's entries
}

void DiskCache::dropOldestLocked() {
  const std::shared_ptr<Segment> oldest = segments_.front();
  segments_.pop_front();
  oldest->dropped = true;
  for (auto it = groups_.begin(); it != groups_.end();) {
    auto &entries = it->second;
    std::erase_if(entries, [&](const Entry &e) {
      if (e.segment != oldest)
        return false;
      indexHeld_ -= e.cost;
      --entryCount_;
      return true;
    });
    it = entries.empty() ? groups_.erase(it) : std::next(it);
  }
  if (segments_.empty()) {
    // The one segment there was: the next write starts a new one.
    writeEnd_ = segmentBytes_;
  }
}

void DiskCache::eraseLocked(std::string_view group, std::string_view rest) {
  const auto it = groups_.find(group);
  if (it == groups_.end())
    return;
  std::erase_if(it->second, [&](const Entry &e) {
    if (e.rest != rest)
      return false;
    indexHeld_ -= e.cost;
    --entryCount_;
    return true;
  });
  if (it->second.empty())
    groups_.erase(it);
}

void DiskCache::eraseGroup(std::string_view group) {
  std::unique_lock lock(mutex_);
  if (group.empty()) {
    groups_.clear();
    indexHeld_ = 0;
    entryCount_ = 0;
    return;
  }
  const auto it = groups_.find(group);
  if (it == groups_.end())
    return;
  for (const Entry &e : it->second)
    indexHeld_ -= e.cost;
  entryCount_ -= it->second.size();
  groups_.erase(it);
}

std::size_t DiskCache::entries() const {
  std::shared_lock lock(mutex_);
  return entryCount_;
}

std::size_t DiskCache::diskBytes() const {
  std::shared_lock lock(mutex_);
  return segments_.size() * segmentBytes_;
}

std::size_t DiskCache::indexBytes() const {
  std::shared_lock lock(mutex_);
  return indexHeld_;
}

} // namespace kelvo::server
