// Fuzzes changing one value of a "[Section]" text: for any text the reader
// understands, setting a value gives a text the reader understands again,
// with that value and every other entry as it was; taking the key out
// leaves every other entry.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/platform/IniEdit.h"
#include "core/platform/IniText.h"

namespace {

// The sections as the reader gives them after the value is set.
std::vector<kelvo::IniSection> expectedAfter(std::vector<kelvo::IniSection> sections,
                                             const std::string &section, const std::string &key,
                                             const std::string &value) {
  for (auto &s : sections) {
    if (s.name != section)
      continue;
    for (auto &[k, v] : s.entries) {
      if (k == key) {
        v = value;
        return sections;
      }
    }
    s.entries.emplace_back(key, value);
    return sections;
  }
  sections.push_back({section, {{key, value}}});
  return sections;
}

bool same(const std::vector<kelvo::IniSection> &a, const std::vector<kelvo::IniSection> &b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].name != b[i].name || a[i].entries != b[i].entries)
      return false;
  return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  const auto before = kelvo::parseIniText(text, true);
  if (!before)
    return 0;
  // A section of the text when it has a named one, else a new one; a key of
  // it when it has one, else a new one.
  std::string section = "Mail Identity";
  std::string key = "SignatureUid";
  for (const auto &s : *before) {
    if (s.name.empty())
      continue;
    section = s.name;
    if (!s.entries.empty())
      key = s.entries.back().first;
    break;
  }
  const std::string value = " new\r\nvalue\t\\s ";
  const std::string after = kelvo::setIniValue(text, section, key, kelvo::escapeIniValue(value));
  std::string error;
  const auto parsed = kelvo::parseIniText(after, true, &error);
  if (after.size() <= kelvo::kMaxIniTextSize && !parsed)
    std::abort();
  if (parsed && !same(*parsed, expectedAfter(*before, section, key, value)))
    std::abort();

  // Taking the key out of the section leaves every other entry.
  const auto without = kelvo::parseIniText(kelvo::removeIniValue(text, section, key), true);
  if (!without)
    std::abort();
  auto expected = *before;
  for (auto &s : expected)
    if (s.name == section)
      std::erase_if(s.entries, [&](const auto &entry) { return entry.first == key; });
  if (!same(*without, expected))
    std::abort();
  return 0;
}
