#pragma once
// Images kept on disk between requests, behind the memory cache: a file
// asked for again is written here as well as into memory, and once memory
// has dropped it for others it is sent from here with sendfile(2), straight
// from the kernel's page cache, without reading the store or copying the
// bytes through the server. With many distinct cards (every message ever sent fetches its
// sender's card) memory holds only a small share of them; this tier holds
// the rest.
//
// The bytes go into segment files opened without a name (O_TMPFILE, or
// created and unlinked at once where the file system lacks it), so nothing
// is left behind when the server ends or crashes. Like the memory cache,
// it lets a file in on the second miss of its key within a recent window
// (one slot for every 16 KB of the disk budget, taken from the index's
// memory), so that a file asked for once is not written at all. A segment is written
// from its start to its end and its bytes never change after; when the
// segments take more than the disk budget, or the index (DiskIndex, a table
// of fixed size) is full, the oldest segment is dropped with every entry in
// it. A
// body being sent holds its segment open, so even a dropped segment is
// sent whole. An entry is looked up only after its bytes are written.
//
// A key's group is what comes before its first '\x01' (the service's keys
// start with the user name): a group is dropped at once, without looking
// at the entries of other groups.

#include "server/DiskIndex.h"
#include "server/RecentKeys.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>

namespace kelvo::server {

// A response body sent from a file: `size` bytes at `offset` of `fd`,
// which `keep` holds open until the body is sent.
struct FileBody {
  std::shared_ptr<const void> keep;
  int fd = -1;
  std::uint64_t offset = 0;
  std::size_t size = 0;
  // The bytes, read from the file (for callers that are not sending them).
  std::string read() const;
};

class DiskCache {
public:
  static constexpr std::size_t kDefaultSegmentBytes = 64 * 1024 * 1024;
  // Segments are made larger than asked when the disk budget would
  // otherwise take more of them, so that the cache holds few descriptors.
  static constexpr std::size_t kMaxSegments = 64;
  static constexpr std::size_t kDiskBytesPerRecentKey = 16 * 1024;
  // Each file starts on a page of its own, so that it spans as few pages
  // of the page cache as its size allows.
  static constexpr std::size_t kPageBytes = 4096;

  struct Hit {
    FileBody body;
    std::string etag;
  };

  // Segments of `segmentBytes` in `folder`, `diskBytes` of them at most,
  // with an index of at most `indexBytes` (its table and the admission
  // window together). Null with `error` set when no
  // segment file can be made in the folder.
  static std::unique_ptr<DiskCache> Open(const std::filesystem::path &folder, std::size_t diskBytes,
                                         std::size_t indexBytes, std::string &error,
                                         std::size_t segmentBytes = kDefaultSegmentBytes);
  ~DiskCache();
  DiskCache(const DiskCache &) = delete;
  DiskCache &operator=(const DiskCache &) = delete;

  std::optional<Hit> get(const std::string &key) const;

  // put() on the second offer of `key` within the recent window; the
  // first is only remembered.
  void offer(const std::string &key, std::string_view bytes, const std::string &etag,
             const std::atomic<std::uint64_t> &generation, std::uint64_t seen) {
    if (recentMisses_.seenAgain(key))
      put(key, bytes, etag, generation, seen);
  }

  // Writes `bytes` under `key`, unless `generation` has moved on from
  // `seen` by the time the entry would be added (a change dropped the key
  // meanwhile: what was read before it must not come back). A value larger
  // than a segment, one the disk refuses, or one whose ETag is neither the
  // service's own form nor 16 bytes at most, is not kept.
  void put(const std::string &key, std::string_view bytes, const std::string &etag,
           const std::atomic<std::uint64_t> &generation, std::uint64_t seen);

  // Drops every entry of a group ("" drops them all). Their bytes stay in
  // their segment until it is dropped.
  void eraseGroup(std::string_view group);

  std::size_t entries() const;
  std::size_t diskBytes() const;  // segments held, counted whole
  std::size_t indexBytes() const; // the index's table and admission window

private:
  struct Segment;

  DiskCache(std::filesystem::path folder, std::size_t diskBytes, std::size_t indexBytes, std::size_t segmentBytes);
  std::shared_ptr<Segment> openSegment(std::string &error) const;
  void dropOldestLocked();
  // The segment numbered `number`, if it is still held.
  const std::shared_ptr<Segment> *segmentLocked(std::uint32_t number) const;

  const std::filesystem::path folder_;
  const std::size_t diskBudget_;
  const std::size_t segmentBytes_;
  mutable std::shared_mutex mutex_;
  DiskIndex index_;
  std::deque<std::shared_ptr<Segment>> segments_; // oldest first; the last is written
  std::uint32_t firstNumber_ = 0;                 // the number of segments_.front()
  std::uint64_t writeEnd_ = 0;                    // bytes given out in the last segment
  RecentKeys recentMisses_;
};

} // namespace kelvo::server
