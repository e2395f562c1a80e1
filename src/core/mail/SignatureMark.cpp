/*
 * Scans a mark file line by line for the SoftwareID name and compares that line's value with
 * kSignatureMark. A file above the size cap is rejected before any scan.
 */
#include "core/mail/SignatureMark.h"

#include "core/text/Trim.h"

#include <string>

#include "core/mail/SignatureProducer.h"
#include "core/text/AnsiCase.h"

namespace kelvo {

bool HasSignatureMark(std::string_view bytes) {
  if (bytes.size() > kMaxMarkFileSize)
    return false;
  const std::string wantedName = AnsiUpperCase(kSignatureMarkName);
  const std::string wantedValue = std::to_string(kSignatureMark);
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", pos);
    if (end == std::string_view::npos)
      end = bytes.size();
    const std::string_view line = bytes.substr(pos, end - pos);
    const std::size_t eq = line.find('=');
    // The name is compared whole and untrimmed, so " SoftwareID=" does not match. A matching line
    // decides even when its value is wrong.
    if (eq != std::string_view::npos && AnsiUpperCase(line.substr(0, eq)) == wantedName)
      return TrimControls(line.substr(eq + 1)) == wantedValue;
    pos = end;
    // CR LF is consumed as one line end, and a lone CR or a lone LF as one too.
    if (pos < bytes.size() && bytes[pos] == '\r')
      ++pos;
    if (pos < bytes.size() && bytes[pos] == '\n')
      ++pos;
  }
  return false;
}

} // namespace kelvo
