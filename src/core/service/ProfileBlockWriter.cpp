/*
 * Serialises profile records into one block: a count, then each record as number, clipped length
 * and bytes, then an empty closing record. putInt writes every integer low byte first.
 */
#include "core/service/ProfileBlockWriter.h"

namespace kelvo {

namespace {
void putInt(std::string &out, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<char>((v >> shift) & 0xFFu));
}
} // namespace

std::string BuildProfileBlock(const ProfileRecords &records) {
  std::string out;
  // The +1 counts the closing kProfileEnd record written after the loop, so two records give a
  // count of 3.
  putInt(out, static_cast<std::int32_t>(records.size() + 1));
  for (const auto &[number, text] : records) {
    const std::size_t n = std::min(text.size(), kMaxProfileText);
    putInt(out, number);
    putInt(out, static_cast<std::int32_t>(n));
    out.append(text, 0, n);
  }
  putInt(out, kProfileEnd);
  putInt(out, 0);
  return out;
}

} // namespace kelvo
