/*
 * Parses a colour file line by line into a working copy of the scheme and assigns that copy back
 * at the end; it also writes the scheme out in slot order. Reading and writing both use signed
 * decimal, so a colour of 0xFFFFFFFF is written as "-1" and read back to the same bits.
 */
#include "core/settings/ColourFile.h"

#include "core/text/Trim.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>

#include "core/platform/RegistryPath.h"

namespace kelvo {

namespace {

// A whole signed 32-bit decimal number (blanks around it allowed).
std::optional<std::int32_t> parseInt32(std::string_view text) {
  text = TrimSpacesAndTabs(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Allowing at most ten digits keeps the int64 accumulator far from overflow. The range check
  // below then rejects 2147483648 while accepting -2147483648. A second sign, as in "--5", fails
  // as a non-digit.
  if (text.empty() || text.size() > 10)
    return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9')
      return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (negative)
    value = -value;
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(value);
}

} // namespace

ColourFileReadResult readColourFile(std::string_view bytes, ColourScheme &scheme) {
  ColourFileReadResult result;
  if (bytes.size() > kMaxColourFileSize) {
    result.error = "colour file too large";
    return result;
  }
  std::array<bool, kColourSlotCount> seen{};
  ColourScheme next = scheme;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    // Lines end in CR LF, LF or CR.
    std::size_t end = bytes.find_first_of("\r\n", pos);
    if (end == std::string_view::npos)
      end = bytes.size();
    const std::string_view line = bytes.substr(pos, end - pos);
    pos = end + 1;
    // A CR directly followed by LF counts as one line end, while a lone CR or LF ends a line by
    // itself, so "a\r\rb" yields an empty line in between.
    if (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n')
      ++pos;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos)
      continue;
    const auto slot = colourSlotOfKey(line.substr(0, eq));
    if (!slot || seen[*slot])
      continue;
    // The slot is marked seen before its value is parsed, so a later line with the same name is
    // ignored even when the first value fails to parse.
    seen[*slot] = true;
    if (const auto value = parseInt32(line.substr(eq + 1))) {
      next[*slot] = static_cast<std::uint32_t>(*value);
      ++result.loaded;
    }
  }
  scheme = next;
  result.ok = true;
  return result;
}

std::string writeColourFile(const ColourScheme &scheme) {
  std::string out;
  for (std::size_t i = 0; i < kColourSlotCount; ++i) {
    out += kColourSlots[i].key;
    out += '=';
    out += std::to_string(static_cast<std::int32_t>(scheme[i]));
    out += "\r\n";
  }
  return out;
}

} // namespace kelvo
