/*
 * Frames a macro for the intake socket and checks received bytes against that frame. Decoding
 * rejects as early as the bytes allow, so a caller can stop reading as soon as it sees Bad.
 */
#include "core/intake/IntakeMessage.h"

#include <algorithm>

namespace kelvo {

std::string EncodeIntakeMessage(std::string_view macro) {
  if (macro.size() > kIntakeMaxMacroBytes)
    return {};
  std::string out(kIntakeTag);
  const auto n = static_cast<std::uint32_t>(macro.size());
  // Writes the length lowest byte first: a 300-byte macro gives 0x2C, 0x01, 0, 0.
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<char>((n >> shift) & 0xFFu));
  out += macro;
  return out;
}

IntakeRead DecodeIntakeMessage(std::span<const std::uint8_t> bytes, std::string &macro) {
  // Checks only the tag bytes received so far, so "KT" alone is NeedMore but "KX" is Bad at once.
  const std::size_t tagLength = std::min(bytes.size(), kIntakeTag.size());
  for (std::size_t i = 0; i < tagLength; ++i)
    if (bytes[i] != static_cast<std::uint8_t>(kIntakeTag[i]))
      return IntakeRead::Bad;
  if (bytes.size() < kIntakeHeaderBytes)
    return IntakeRead::NeedMore;
  std::uint32_t length = 0;
  for (std::size_t i = 0; i < 4; ++i)
    length |= static_cast<std::uint32_t>(bytes[kIntakeTag.size() + i]) << (8 * i);
  if (length > kIntakeMaxMacroBytes)
    return IntakeRead::Bad;
  const std::size_t available = bytes.size() - kIntakeHeaderBytes;
  if (available < length)
    return IntakeRead::NeedMore;
  if (available > length)
    return IntakeRead::Bad;
  macro.assign(reinterpret_cast<const char *>(bytes.data() + kIntakeHeaderBytes), length);
  return IntakeRead::Complete;
}

} // namespace kelvo
