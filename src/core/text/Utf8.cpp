/*
 * Decodes and encodes UTF-8 one code point at a time, and measures or cuts texts by characters or
 * bytes. Decoding rejects malformed sequences, while the length and prefix helpers only test
 * whether a byte is a continuation byte (10xxxxxx), so they count lead bytes and never split a
 * sequence.
 */
#include "core/text/Utf8.h"

namespace kelvo {

bool DecodeUtf8(std::string_view s, std::size_t &pos, char32_t &cp) {
  if (pos >= s.size())
    return false;
  const auto b = static_cast<unsigned char>(s[pos]);
  char32_t v = 0;
  std::size_t len = 0;
  // The lead byte gives the sequence length and its payload bits; a stray continuation byte, or
  // 0xF8 and above, is malformed.
  if (b < 0x80) {
    v = b;
    len = 1;
  } else if ((b & 0xE0) == 0xC0) {
    v = b & 0x1F;
    len = 2;
  } else if ((b & 0xF0) == 0xE0) {
    v = b & 0x0F;
    len = 3;
  } else if ((b & 0xF8) == 0xF0) {
    v = b & 0x07;
    len = 4;
  } else {
    return false;
  }
  if (s.size() - pos < len)
    return false;
  for (std::size_t k = 1; k < len; ++k) {
    const auto c = static_cast<unsigned char>(s[pos + k]);
    if ((c & 0xC0) != 0x80)
      return false;
    v = (v << 6) | (c & 0x3F);
  }
  // Overlong forms and surrogates are malformed, not another spelling.
  static constexpr char32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
  // kMinimum is indexed by length: C0 80 decodes to 0, below 0x80 for two bytes, so it is
  // rejected.
  if (v < kMinimum[len] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF))
    return false;
  cp = v;
  pos += len;
  return true;
}

void AppendUtf8(std::string &out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    // U+00E9 gives 0xC0 | 3 = C3, then 0x80 | 0x29 = A9.
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool IsValidUtf8(std::string_view s) {
  std::size_t pos = 0;
  char32_t cp = 0;
  while (pos < s.size())
    if (!DecodeUtf8(s, pos, cp))
      return false;
  return true;
}

std::size_t Utf8Length(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80)
      ++n;
  return n;
}

std::string_view Utf8Prefix(std::string_view s, std::size_t maxChars) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
      continue;
    // Stops at the lead byte of character maxChars + 1, so the continuation bytes of the last kept
    // character stay in.
    if (chars == maxChars)
      return s.substr(0, i);
    ++chars;
  }
  return s;
}

std::string_view Utf8PrefixBytes(std::string_view s, std::size_t maxBytes) {
  if (s.size() <= maxBytes)
    return s;
  std::size_t n = maxBytes;
  // s[n] exists because n < size here; backing off to a lead byte turns "é" (C3 A9) with maxBytes
  // 1 into an empty view.
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
    --n;
  return s.substr(0, n);
}

} // namespace kelvo
