#pragma once
// The disk cache's index: where each kept file lies and its ETag, in one
// table of fixed size made when the cache is, on huge pages where the
// kernel gives them. A lookup reads one or two neighbouring slots, which
// matters when the files are many and their slots are nowhere in the
// processor's caches; and the index's memory is what the table takes, never
// more, counted whole against the budget.
//
// A key is known by two 64-bit hashes: of the whole key and of its group
// (the part before its first '\x01'). Both must match, so two keys are taken
// for one only if both hashes of both collide. The slots of a group are
// probed from the same starting slot, so a group's entries lie in one run
// of occupied slots and are dropped by walking that run. Dropped entries
// leave markers that keep runs whole; the table is rebuilt without them
// when they pile up.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kelvo::server {

class DiskIndex {
public:
  struct Hashes {
    std::uint64_t key = 0;
    std::uint64_t group = 0;
  };
  // Where a file lies: `size` bytes at `offset` of the segment numbered
  // `segment`, with its ETag.
  struct Place {
    std::uint32_t segment = 0;
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
    std::string etag;
  };

  // A table of as many slots as fit in `bytes` (a power of two, 16 at
  // least); it holds entries up to five eighths of them.
  explicit DiskIndex(std::size_t bytes);
  ~DiskIndex();
  DiskIndex(const DiskIndex &) = delete;
  DiskIndex &operator=(const DiskIndex &) = delete;

  static Hashes HashesOf(std::string_view key);
  // Whether an ETag can be kept in a slot: the service's own form (a
  // quoted 32-digit hex digest) or any of 16 bytes or fewer.
  static bool Keepable(std::string_view etag);

  bool find(const Hashes &h, Place *place = nullptr) const;
  // False when the table holds all it may, or the ETag cannot be kept.
  bool insert(const Hashes &h, const Place &place);
  void eraseGroup(std::uint64_t groupHash);
  void eraseSegment(std::uint32_t segment);
  void clear();

  std::size_t size() const { return live_; }
  bool full() const { return live_ >= maxLive_; }
  // The table's memory, all of it allocated when it was made.
  std::size_t bytes() const;

private:
  struct Slot;
  void eraseAt(std::size_t i);
  void rebuildIfCluttered();

  Slot *slots_ = nullptr;
  std::size_t mask_ = 0;
  std::size_t live_ = 0;
  std::size_t dropped_ = 0; // markers left by erased entries
  std::size_t maxLive_ = 0;
};

} // namespace kelvo::server
