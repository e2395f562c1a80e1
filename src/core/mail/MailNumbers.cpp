/*
 * Parses plain decimal numbers digit by digit, capping each run of digits at nine so no int can
 * overflow.
 */
#include "core/mail/MailNumbers.h"

#include "core/text/Trim.h"

namespace kelvo {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

std::optional<int> ParseWholeNumber(std::string_view text) {
  // Nine digits top out at 999999999, well under the int maximum.
  if (text.empty() || text.size() > kMaxNumberDigits)
    return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (!isDigit(c))
      return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::optional<double> ParseKeyNumber(std::string_view text) {
  text = TrimBlanks(text);
  // Example: "5.0" splits into "5" and "0"; "5." and ".5" are accepted, "." is not, and a second
  // dot fails as a non-digit.
  const std::size_t dot = text.find('.');
  const std::string_view whole = text.substr(0, dot);
  const std::string_view fraction =
      dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
  if (whole.size() > kMaxNumberDigits || fraction.size() > kMaxNumberDigits)
    return std::nullopt;
  if (whole.empty() && fraction.empty())
    return std::nullopt;
  double value = 0;
  for (char c : whole) {
    if (!isDigit(c))
      return std::nullopt;
    value = value * 10 + (c - '0');
  }
  double scale = 0.1;
  for (char c : fraction) {
    if (!isDigit(c))
      return std::nullopt;
    value += (c - '0') * scale;
    scale /= 10;
  }
  return value;
}

} // namespace kelvo
