// The disk cache's index against a plain map: in a table of 64 slots, with
// groups whose runs collide and wrap past the table's end, entries stay
// findable through inserts, dropped groups, dropped segments and rebuilds,
// and what was dropped is gone.

#include "server/DiskIndex.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <utility>

namespace kelvo {
namespace {

using server::DiskIndex;

TEST(DiskIndex, AgreesWithAPlainMapThroughEveryChange) {
  DiskIndex index(64 * 48);
  std::map<std::pair<std::uint64_t, std::uint64_t>, DiskIndex::Place> model; // (group, key) -> place
  std::mt19937_64 random(7);
  // Eight groups: four start at slots 62, 63, 0 and 1 of the 64, so their
  // runs meet and wrap past the end of the table; four further apart, so
  // that dropped entries pile up where no insert reuses them and the table
  // is rebuilt.
  const auto groupHash = [](int g) {
    const int home = g < 4 ? (62 + g) % 64 : 16 * (g - 4) + 8;
    return static_cast<std::uint64_t>(home + 64 * (g + 1));
  };
  for (int step = 0; step < 20000; ++step) {
    const int g = static_cast<int>(random() % 8);
    const int what = static_cast<int>(random() % 20);
    if (what < 17) {
      const DiskIndex::Hashes h{2 + random() % 12, groupHash(g)};
      DiskIndex::Place place{static_cast<std::uint32_t>(random() % 4), static_cast<std::uint32_t>(step), 100,
                             step % 2 ? "\"" + std::to_string(step) + "\"" : "\"00112233445566778899AABBCCDDEEFF\""};
      if (index.find(h))
        continue; // the cache looks before it inserts
      const bool room = !index.full();
      ASSERT_EQ(index.insert(h, place), room) << step;
      if (room)
        model[{h.group, h.key}] = place;
    } else if (what < 19) {
      index.eraseGroup(groupHash(g));
      std::erase_if(model, [&](const auto &e) { return e.first.first == groupHash(g); });
    } else {
      const auto segment = static_cast<std::uint32_t>(random() % 4);
      index.eraseSegment(segment);
      std::erase_if(model, [&](const auto &e) { return e.second.segment == segment; });
    }
    ASSERT_EQ(index.size(), model.size()) << step;
    for (int gg = 0; gg < 8; ++gg)
      for (std::uint64_t k = 2; k < 14; ++k) {
        DiskIndex::Place found;
        const bool there = index.find({k, groupHash(gg)}, &found);
        const auto it = model.find({groupHash(gg), k});
        ASSERT_EQ(there, it != model.end()) << step << " group " << gg << " key " << k;
        if (there) {
          ASSERT_EQ(found.offset, it->second.offset) << step;
          ASSERT_EQ(found.segment, it->second.segment) << step;
          ASSERT_EQ(found.etag, it->second.etag) << step;
        }
      }
  }
}

} // namespace
} // namespace kelvo
