#pragma once
// One record of the entry value store and of the profile store.

#include <cstdint>
#include <string>

namespace kelvo {

// Longest text (in characters) a record, item text or face name holds;
// longer texts are cut.
inline constexpr std::size_t kMaxDocumentText = 4096;

struct TEntryRecord {
  std::int32_t Number = 0;
  std::string Text;
  bool operator==(const TEntryRecord &) const = default;
};

} // namespace kelvo
