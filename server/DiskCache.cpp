#include "server/DiskCache.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace kelvo::server {

struct DiskCache::Segment {
  int fd = -1;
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

DiskCache::DiskCache(std::filesystem::path folder, std::size_t diskBytes, std::size_t indexBytes,
                     std::size_t segmentBytes)
    : folder_(std::move(folder)), diskBudget_(std::max(diskBytes, segmentBytes)), segmentBytes_(segmentBytes),
      index_(indexBytes - std::min(indexBytes, RecentKeys::BytesFor(diskBytes / kDiskBytesPerRecentKey))),
      recentMisses_(diskBytes / kDiskBytesPerRecentKey) {}

DiskCache::~DiskCache() = default;

std::unique_ptr<DiskCache> DiskCache::Open(const std::filesystem::path &folder, std::size_t diskBytes,
                                           std::size_t indexBytes, std::string &error, std::size_t segmentBytes) {
  // Offsets in a segment are kept in 32 bits.
  segmentBytes = std::max(segmentBytes, (diskBytes + kMaxSegments - 1) / kMaxSegments);
  segmentBytes = std::clamp<std::size_t>(std::min(segmentBytes, diskBytes), 1, std::size_t{1} << 31);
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

const std::shared_ptr<DiskCache::Segment> *DiskCache::segmentLocked(std::uint32_t number) const {
  const std::uint32_t at = number - firstNumber_;
  return at < segments_.size() ? &segments_[at] : nullptr;
}

std::optional<DiskCache::Hit> DiskCache::get(const std::string &key) const {
  const DiskIndex::Hashes h = DiskIndex::HashesOf(key);
  DiskIndex::Place place;
  std::shared_lock lock(mutex_);
  if (!index_.find(h, &place))
    return std::nullopt;
  const auto *segment = segmentLocked(place.segment);
  if (!segment)
    return std::nullopt;
  return Hit{FileBody{*segment, (*segment)->fd, place.offset, place.size}, std::move(place.etag)};
}

void DiskCache::put(const std::string &key, std::string_view bytes, const std::string &etag,
                    const std::atomic<std::uint64_t> &generation, std::uint64_t seen) {
  if (bytes.empty() || bytes.size() > segmentBytes_ || !DiskIndex::Keepable(etag))
    return;
  const DiskIndex::Hashes h = DiskIndex::HashesOf(key);
  std::shared_ptr<Segment> segment;
  std::uint32_t number = 0;
  std::uint64_t offset = 0;
  {
    std::unique_lock lock(mutex_);
    if (generation != seen || index_.find(h))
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
    number = firstNumber_ + static_cast<std::uint32_t>(segments_.size() - 1);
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
  if (generation != seen || !segmentLocked(number) || index_.find(h))
    return;
  // A full index makes room by dropping the oldest segment's entries, as a
  // full disk budget does; the segment being written is kept.
  while (index_.full() && segments_.size() > 1 && number != firstNumber_)
    dropOldestLocked();
  index_.insert(h, DiskIndex::Place{number, static_cast<std::uint32_t>(offset),
                                    static_cast<std::uint32_t>(bytes.size()), etag});
}

void DiskCache::dropOldestLocked() {
  index_.eraseSegment(firstNumber_);
  segments_.pop_front();
  ++firstNumber_;
  if (segments_.empty()) {
    // The one segment there was: the next write starts a new one.
    writeEnd_ = segmentBytes_;
  }
}

void DiskCache::eraseGroup(std::string_view group) {
  std::unique_lock lock(mutex_);
  if (group.empty())
    index_.clear();
  else
    index_.eraseGroup(DiskIndex::HashesOf(group).group);
}

std::size_t DiskCache::entries() const {
  std::shared_lock lock(mutex_);
  return index_.size();
}

std::size_t DiskCache::diskBytes() const {
  std::shared_lock lock(mutex_);
  return segments_.size() * segmentBytes_;
}

std::size_t DiskCache::indexBytes() const { return index_.bytes() + recentMisses_.bytes(); }

} // namespace kelvo::server
