#pragma once
// A cache of shared values bounded by the bytes it holds rather than by a
// count of entries. Lookups take a shared lock only and mark the entry with
// the current tick; when an insert takes the cache over its budget, the
// entries unused for longest are dropped until it is down to seven eighths
// of the budget, so that the sweep (which looks at every entry) runs once
// per many inserts. A value larger than an eighth of the budget is not kept.
//
// offer() keeps a value only on the second miss of its key within a recent
// window (about as many misses as the cache holds typical entries): when
// requests spread evenly over many more values than fit, a value asked for
// once does not push out one that is asked for again, and the sweep does not
// run on nearly every miss. The window is a fixed table of hashes, a
// 1024th of the budget at most.

#include "server/RecentKeys.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kelvo::server {

template <class Value> class ByteBudgetCache {
public:
  using Ptr = std::shared_ptr<const Value>;
  // What an entry costs beyond its value's bytes: the key, the map node,
  // the shared pointer's control block.
  static constexpr std::size_t kEntryOverhead = 128;

  // The bytes of the budget for each key the admission window remembers:
  // about a card's size, so that the window spans about the cards it holds.
  static constexpr std::size_t kBudgetPerRecentKey = 16 * 1024;

  explicit ByteBudgetCache(std::size_t budgetBytes)
      : budget_(budgetBytes), recentMisses_(budgetBytes / kBudgetPerRecentKey) {}

  Ptr get(const std::string &key) const {
    std::shared_lock lock(mutex_);
    const auto it = entries_.find(key);
    if (it == entries_.end())
      return nullptr;
    it->second->used.store(tick_.load(std::memory_order_relaxed), std::memory_order_relaxed);
    return it->second->value;
  }

  // Keeps `value` (of `bytes` bytes) under `key`, replacing what was there.
  void put(const std::string &key, Ptr value, std::size_t bytes) {
    const std::size_t cost = bytes + key.size() + kEntryOverhead;
    std::unique_lock lock(mutex_);
    eraseLocked(key);
    if (cost > budget_ / 8)
      return;
    const std::uint64_t now = tick_.fetch_add(1, std::memory_order_relaxed) + 1;
    auto entry = std::make_unique<Entry>();
    entry->value = std::move(value);
    entry->cost = cost;
    entry->used.store(now, std::memory_order_relaxed);
    entries_.emplace(key, std::move(entry));
    held_ += cost;
    if (held_ > budget_)
      shrinkLocked(budget_ / 8 * 7);
  }

  // Keeps `value` as put() does when `key` missed before, recently; a key
  // offered for the first time is only remembered. True when it was let in.
  bool offer(const std::string &key, Ptr value, std::size_t bytes) {
    if (!recentMisses_.seenAgain(key))
      return false;
    put(key, std::move(value), bytes);
    return true;
  }

  // Drops every entry whose key starts with `prefix` ("" drops them all).
  void eraseByPrefix(std::string_view prefix) {
    std::unique_lock lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end();) {
      if (std::string_view(it->first).substr(0, prefix.size()) == prefix) {
        held_ -= it->second->cost;
        it = entries_.erase(it);
      } else {
        ++it;
      }
    }
  }

  // Bytes held, counted as the budget counts them.
  std::size_t heldBytes() const {
    std::shared_lock lock(mutex_);
    return held_;
  }
  std::size_t budget() const { return budget_; }

private:
  struct Entry {
    Ptr value;
    std::size_t cost = 0;
    mutable std::atomic<std::uint64_t> used{0};
  };

  void eraseLocked(const std::string &key) {
    if (const auto it = entries_.find(key); it != entries_.end()) {
      held_ -= it->second->cost;
      entries_.erase(it);
    }
  }

  void shrinkLocked(std::size_t target) {
    std::vector<std::pair<std::uint64_t, const std::string *>> byUse;
    byUse.reserve(entries_.size());
    for (const auto &[key, entry] : entries_)
      byUse.emplace_back(entry->used.load(std::memory_order_relaxed), &key);
    std::sort(byUse.begin(), byUse.end());
    std::vector<std::string> drop;
    std::size_t held = held_;
    for (const auto &[used, key] : byUse) {
      if (held <= target)
        break;
      held -= entries_.find(*key)->second->cost;
      drop.push_back(*key);
    }
    for (const auto &key : drop)
      eraseLocked(key);
  }

  const std::size_t budget_;
  mutable std::shared_mutex mutex_;
  std::unordered_map<std::string, std::unique_ptr<Entry>> entries_;
  std::size_t held_ = 0;
  // Advanced by every insert; a lookup stamps its entry with it.
  std::atomic<std::uint64_t> tick_{0};
  RecentKeys recentMisses_;
};

} // namespace kelvo::server
