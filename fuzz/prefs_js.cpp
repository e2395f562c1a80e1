// Fuzzes the prefs.js reader: any bytes give a map or a refusal with a
// reason, without a crash; no name or value is longer than the input, and
// every value's place lies inside the input. Setting values in a text the
// reader understands gives a text it understands again, with those values
// and every other one as it was; taking a value out leaves every other one.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/mail/PrefsJs.h"
#include "core/mail/PrefsJsEdit.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  std::string error;
  const auto prefs = kelvo::parsePrefsJs(text, &error);
  if (!prefs) {
    if (error.empty())
      std::abort();
    return 0;
  }
  for (const auto &[name, value] : *prefs) {
    if (name.size() > size || value.size() > size)
      std::abort();
  }
  const auto calls = kelvo::scanPrefsJs(text, &error);
  if (!calls)
    std::abort();
  for (const auto &call : *calls)
    if (call.valueBegin > call.valueEnd || call.valueEnd > size)
      std::abort();

  std::vector<kelvo::PrefsJsValue> values = {{"kelvo.fuzz", "a\"b\\c\r\n\xC3\xA9", true}};
  if (!calls->empty())
    values.push_back({calls->back().name, "<img moz-do-not-send=\"true\">", true});
  const std::string after = kelvo::setPrefsJsValues(text, *calls, values);
  auto changed = kelvo::parsePrefsJs(after, &error);
  if (!changed) {
    if (after.size() <= kelvo::kMaxPrefsJsSize)
      std::abort();
    return 0;
  }
  kelvo::PrefsJs expected = *prefs;
  for (const auto &value : values)
    expected[value.name] = value.value;
  if (*changed != expected)
    std::abort();

  // Taking a name out leaves a text the reader understands without it.
  if (calls->empty())
    return 0;
  const std::string name = calls->front().name;
  const std::string without =
      kelvo::setPrefsJsValues(text, *calls, {{name, {}, true, true}});
  const auto rest = kelvo::parsePrefsJs(without, &error);
  if (!rest)
    std::abort();
  expected = *prefs;
  expected.erase(name);
  if (*rest != expected)
    std::abort();
  return 0;
}
