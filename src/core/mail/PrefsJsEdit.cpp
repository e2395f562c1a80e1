/*
 * Builds a new prefs.js text from an old one by splicing. Each wanted value becomes one of three
 * things: a span of the old text to replace, a span to remove, or a line to append. The spans are
 * gathered first, sorted by start and copied around in a single pass, so the offsets in `calls`
 * must come from this same `text`. New user_pref lines go after everything else, behind a line
 * end.
 */
#include "core/mail/PrefsJsEdit.h"

#include <algorithm>

namespace kelvo {

std::string prefsJsLiteral(const PrefsJsValue &value) {
  // A non-string value is written exactly as given, so its text must already be valid prefs.js,
  // such as true, false or digits.
  if (!value.quoted)
    return value.value;
  std::string out = "\"";
  for (char c : value.value) {
    // Example: the value a"b with quoted set comes out as "a\"b", quotes included.
    switch (c) {
    case '\\': out += "\\\\"; break;
    case '"': out += "\\\""; break;
    case '\n': out += "\\n"; break;
    case '\r': out += "\\r"; break;
    default: out += c; break;
    }
  }
  out += '"';
  return out;
}

namespace {

struct Replacement {
  std::size_t begin, end;
  std::string literal;
};

// The span that removes a call: the call, and when nothing else shares its
// line, the blanks before it and the line end after it.
Replacement wholeLine(std::string_view text, const PrefsJsCall &call) {
  std::size_t begin = call.callBegin;
  while (begin > 0 && (text[begin - 1] == ' ' || text[begin - 1] == '\t'))
    --begin;
  std::size_t end = call.callEnd;
  while (end < text.size() && (text[end] == ' ' || text[end] == '\t' || text[end] == '\r'))
    ++end;
  // The whole line goes only when the call starts its line, after nothing but blanks, and only
  // blanks or CR follow it before LF or the end. For example, "  user_pref(...);\r\n" goes
  // entirely, LF included, while a call with another call after it on the same line loses only its
  // own bytes.
  const bool lineStart = begin == 0 || text[begin - 1] == '\n';
  if (lineStart && (end == text.size() || text[end] == '\n'))
    return {begin, end == text.size() ? end : end + 1, {}};
  return {call.callBegin, call.callEnd, {}};
}

} // namespace

std::string setPrefsJsValues(std::string_view text, const std::vector<PrefsJsCall> &calls,
                             const std::vector<PrefsJsValue> &values) {
  std::vector<Replacement> replacements;
  std::string added;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const PrefsJsValue &wanted = values[i];
    if (std::any_of(values.begin() + static_cast<std::ptrdiff_t>(i) + 1, values.end(),
                    [&](const PrefsJsValue &later) { return later.name == wanted.name; }))
      continue;  // a name given twice takes its last value
    if (wanted.remove) {
      for (const auto &call : calls)
        if (call.name == wanted.name)
          replacements.push_back(wholeLine(text, call));
      continue;
    }
    const PrefsJsCall *last = nullptr;
    for (const auto &call : calls)
      if (call.name == wanted.name)
        last = &call;
    if (last == nullptr) {
      added += "user_pref(" + prefsJsLiteral({wanted.name, wanted.name, true}) + ", " +
               prefsJsLiteral(wanted) + ");\n";
      continue;
    }
    // Same type and same text leave the call untouched, so its original spelling, for example
    // single quotes, stays.
    if (last->quoted == wanted.quoted && last->value == wanted.value)
      continue;
    // Only the last call of the name is rewritten; earlier calls keep their old values, which that
    // last one overrides.
    replacements.push_back({last->valueBegin, last->valueEnd, prefsJsLiteral(wanted)});
  }
  // Values arrive in caller order, not file order, and the single copy pass below needs the spans
  // ascending.
  std::sort(replacements.begin(), replacements.end(),
            [](const Replacement &a, const Replacement &b) { return a.begin < b.begin; });
  std::string out;
  out.reserve(text.size() + added.size());
  std::size_t at = 0;
  for (const auto &r : replacements) {
    if (r.begin < at || r.end > text.size())
      continue;  // never: each call is replaced at most once
    out.append(text.substr(at, r.begin - at));
    out += r.literal;
    at = r.end;
  }
  out.append(text.substr(at));
  if (!added.empty()) {
    if (!out.empty() && out.back() != '\n')
      out += '\n';
    out += added;
  }
  return out;
}

} // namespace kelvo
