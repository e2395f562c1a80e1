/*
 * Copies UTF-8 text code point by code point, keeping what Windows-1252 holds and writing the rest
 * as decimal character references.
 */
#include "core/mail/HtmlCharacterReferences.h"

#include "core/text/Cp1252.h"
#include "core/text/Utf8.h"

namespace kelvo {

namespace {
constexpr char32_t kReplacementCharacter = 0xFFFD;
} // namespace

std::string ReferencesBeyondCp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const std::size_t start = pos;
    char32_t cp = 0;
    if (!DecodeUtf8(utf8, pos, cp)) {
      // A bad sequence costs one byte, so each malformed byte gets its own reference.
      pos = start + 1;
      cp = kReplacementCharacter;
    } else if (CodePointToCp1252(cp) >= 0) {
      out.append(utf8.substr(start, pos - start));
      continue;
    }
    out += "&#" + std::to_string(static_cast<std::uint32_t>(cp)) + ";";
  }
  return out;
}

} // namespace kelvo
