#pragma once
// Remembers recently noted keys in a fixed table of hashes, one per slot, so
// that its memory never grows: a key stays known until another key lands on
// its slot, which takes about as many notes as the table has slots. Used to
// tell a key asked for a second time from one asked for once. Lock-free:
// two threads noting at once may lose one note, which only delays a key.

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace kelvo::server {

class RecentKeys {
public:
  // `slots` is rounded up to a power of two, at least one.
  explicit RecentKeys(std::size_t slots)
      : mask_(SlotsFor(slots) - 1), table_(std::make_unique<std::atomic<std::uint64_t>[]>(mask_ + 1)) {}

  // The slots and the memory of a table asked for with `slots`.
  static std::size_t SlotsFor(std::size_t slots) { return std::bit_ceil(std::max<std::size_t>(slots, 1)); }
  static std::size_t BytesFor(std::size_t slots) { return SlotsFor(slots) * sizeof(std::uint64_t); }

  // True when `key` was noted recently (and then forgets it, so that it
  // needs two more notes to come back); otherwise notes it and says false.
  bool seenAgain(std::string_view key) {
    const std::uint64_t hash = std::hash<std::string_view>{}(key);
    // Zero marks an empty slot, so a stored hash always has its low bit set;
    // the slot is chosen with the hash as it came.
    const std::uint64_t mark = hash | 1;
    auto &slot = table_[hash & mask_];
    if (slot.load(std::memory_order_relaxed) == mark) {
      slot.store(0, std::memory_order_relaxed);
      return true;
    }
    slot.store(mark, std::memory_order_relaxed);
    return false;
  }

  std::size_t slots() const { return mask_ + 1; }
  std::size_t bytes() const { return slots() * sizeof(std::uint64_t); }

private:
  const std::size_t mask_;
  std::unique_ptr<std::atomic<std::uint64_t>[]> table_;
};

} // namespace kelvo::server
