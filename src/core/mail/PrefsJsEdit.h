#pragma once
// Changing values in a prefs.js text without touching any other byte: a
// value that is set already is replaced where it is written (in its last
// call, the one that counts); a missing one is added as a user_pref line at
// the end.

#include <string>
#include <string_view>
#include <vector>

#include "core/mail/PrefsJs.h"

namespace kelvo {

struct PrefsJsValue {
  std::string name;
  std::string value;  // UTF-8 for a string; "true", "false" or digits otherwise
  bool quoted = true; // a string
  bool remove = false; // take every call of the name out instead
};

// The value as prefs.js writes it: a string in double quotes with \\ \" \n
// \r escaped (other bytes as they are), anything else as it is.
std::string prefsJsLiteral(const PrefsJsValue &value);

// `text` with `values` set; `calls` are scanPrefsJs(text). A value that is
// set to the same thing already (same type, same value) is left as written;
// a name given twice takes its last value. A removed call takes the blanks
// before it and its line end along when it is alone on its line.
std::string setPrefsJsValues(std::string_view text, const std::vector<PrefsJsCall> &calls,
                             const std::vector<PrefsJsValue> &values);

} // namespace kelvo
