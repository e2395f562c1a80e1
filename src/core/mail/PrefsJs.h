#pragma once
// Reads the preferences file of a mail profile (prefs.js): a list of
//   user_pref("mail.identity.id1.fullName", "Ann Example");
//   user_pref("mail.identity.id1.compose_html", true);
//   user_pref("mail.server.server1.port", 993);
// calls (also pref / sticky_pref), with // # and /* */ comments between them.
// Names and values are quoted with " or ', and a string may hold the escapes
// \\ \" \' \n \r \t \xHH and \uHHHH (a surrogate pair for characters above
// U+FFFF); strings come back as UTF-8. Anything else anywhere makes the whole
// file not understood: parsePrefsJs gives nullopt and says why and where.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

inline constexpr std::size_t kMaxPrefsJsSize = 16u << 20;

// Name -> value as text: strings unquoted and unescaped, true/false and
// integers as written. A name set twice keeps the last value, as the mail
// program does.
using PrefsJs = std::map<std::string, std::string>;

// nullopt for a text larger than kMaxPrefsJsSize or not understood.
std::optional<PrefsJs> parsePrefsJs(std::string_view text, std::string *error = nullptr);

// One call of the file, with where its value is written, so that a value
// can be replaced without touching any other byte.
struct PrefsJsCall {
  std::string name;
  std::string value;           // as in PrefsJs
  bool quoted = false;         // the value was a string
  std::size_t valueBegin = 0;  // the value as written (quotes included):
  std::size_t valueEnd = 0;    // text[valueBegin, valueEnd)
  std::size_t callBegin = 0;   // the whole call, from its first letter to
  std::size_t callEnd = 0;     // its ";": text[callBegin, callEnd)
};

// The calls in file order; nullopt as for parsePrefsJs.
std::optional<std::vector<PrefsJsCall>> scanPrefsJs(std::string_view text,
                                                    std::string *error = nullptr);

} // namespace kelvo
