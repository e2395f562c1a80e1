#pragma once
// A store of numbered texts (the entry value store and the profile store
// share it). Records keep the order in which their numbers were first stored.

#include "core/document/TEntryRecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo {

class EntryStore {
public:
  // Right-trims the text and cuts it to kMaxDocumentText characters; replaces
  // an existing record in place when its text differs, or appends one.
  void Set(std::int32_t number, const std::string &text);
  // The stored text, or an empty text.
  std::string Get(std::int32_t number) const;
  // The text read as a whole decimal integer; 0 when absent or not a number.
  int GetInt(std::int32_t number) const;
  bool Has(std::int32_t number) const { return find(number) != nullptr; }
  void Clear() { records_.clear(); }
  const std::vector<TEntryRecord> &Records() const { return records_; }

private:
  const TEntryRecord *find(std::int32_t number) const;
  std::vector<TEntryRecord> records_;
};

// Shared text helpers of the document.
std::string TrimRight(const std::string &text);
std::string Trim(const std::string &text);
// A whole decimal integer with optional sign (blanks around it allowed when
// `trim`); false for anything else or out of the 32-bit range.
bool ParseDecimal(const std::string &text, int &value, bool trim = false);

} // namespace kelvo
