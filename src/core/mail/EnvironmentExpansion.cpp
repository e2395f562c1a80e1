/*
 * Expands "%NAME%" references one pair at a time from the start of the text. A round limit and a
 * length cap end the loop early and return the text as far as it got. An undefined name is
 * replaced by nothing.
 */
#include "core/mail/EnvironmentExpansion.h"

#include "core/platform/Environment.h"
#include "core/text/AnsiCase.h"

namespace kelvo {

std::string EnvironmentValue(const Environment &environment, std::string_view name) {
  if (auto value = environment.variable(std::string(name)))
    return *value;
  // The name is compared upper-cased, so "%userprofile%" also falls back to the home folder.
  if (AnsiUpperCase(name) == "USERPROFILE")
    return environment.homeFolder();
  return {};
}

std::string ExpandEnvironment(std::string_view text, const Environment &environment) {
  std::string out(text);
  for (int round = 0; round < kMaxEnvironmentExpansions; ++round) {
    const std::size_t first = out.find('%');
    if (first == std::string::npos)
      break;
    const std::size_t second = out.find('%', first + 1);
    if (second == std::string::npos)
      break;
    const std::string value =
        EnvironmentValue(environment, std::string_view(out).substr(first + 1, second - first - 1));
    // The size after the replacement: for "%HOME%/x" (8 bytes) with HOME set to "/home/u", it is 8
    // − 6 + 7 = 9.
    if (out.size() - (second - first + 1) + value.size() > kMaxExpandedLength)
      break;
    out.replace(first, second - first + 1, value);
  }
  return out;
}

} // namespace kelvo
