// What a restore writes over a settings file that a setup changed. The mail
// programs write their files again while they run (Thunderbird rewrites
// prefs.js whenever it closes), so the file may hold later changes of their
// own or of the user's, such as a new account; putting the backup back whole
// would lose them. Only the values the setup sets go back then.

#include "core/mail/MailSetupParts.h"

#include "core/mail/PrefsJs.h"
#include "core/mail/PrefsJsEdit.h"
#include "core/platform/IniEdit.h"
#include "core/platform/IniText.h"

#include <filesystem>
#include <map>
#include <set>

namespace kelvo {

namespace {

bool endsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Accepts "mail.identity.<key><suffix>" for a suffix in kThunderbirdSignatureSuffixes. The key
// must be non-empty and contain no dot, so longer pref names that merely end the same way are not
// matched.
bool isThunderbirdSignaturePref(std::string_view name) {
  constexpr std::string_view prefix = "mail.identity.";
  if (name.substr(0, prefix.size()) != prefix)
    return false;
  for (const std::string_view suffix : kThunderbirdSignatureSuffixes) {
    if (!endsWith(name, suffix) || name.size() <= prefix.size() + suffix.size())
      continue;
    const std::string_view key = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    if (key.find('.') == std::string_view::npos)
      return true;
  }
  return false;
}

// The current file must scan, or the restore is refused. A backup that does not scan goes back
// whole. When every pref outside the signature set is the same in both files, the backup also goes
// back whole. Otherwise the current text is kept, signature prefs found only now are listed with
// no value, and those of the backup are listed with their backup value and quoting.
std::optional<std::string> restoredPrefsJs(const std::string &path, const std::string &current,
                                           const std::string &backup, std::string &error) {
  std::string why;
  const auto now = scanPrefsJs(current, &why);
  if (!now) {
    error = notUnderstoodText(path, why);
    return std::nullopt;
  }
  const auto before = scanPrefsJs(backup);
  if (!before)
    return backup;  // the backup is the bytes as they were; nothing to merge
  // name -> (quoted, value) of the last call, as the program reads it.
  auto settings = [](const std::vector<PrefsJsCall> &calls, bool signature) {
    // A later call overwrites an earlier one, so each name maps to the value the program ends up
    // with.
    std::map<std::string, std::pair<bool, std::string>> out;
    for (const auto &call : calls)
      if (isThunderbirdSignaturePref(call.name) == signature)
        out[call.name] = {call.quoted, call.value};
    return out;
  };
  if (settings(*now, false) == settings(*before, false))
    return backup;
  const auto was = settings(*before, true);
  std::vector<PrefsJsValue> values;
  for (const auto &[name, value] : settings(*now, true))
    if (!was.count(name))
      values.push_back({name, {}, true, true});
  for (const auto &[name, value] : was)
    values.push_back({name, value.second, value.first});
  return setPrefsJsValues(current, *now, values);
}

// The entries of every section, without the values a setup sets.
using IniKey = std::pair<std::string, std::string>;  // section, key
std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>
otherEntries(const std::vector<IniSection> &sections, const std::set<IniKey> &signature) {
  std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> out;
  for (const auto &section : sections) {
    out.push_back({section.name, {}});
    for (const auto &entry : section.entries)
      if (!signature.count({section.name, entry.first}))
        out.back().second.push_back(entry);
  }
  return out;
}

// Follows the same steps as restoredPrefsJs for INI files. Signature keys are gathered from both
// files. When the other entries match, the backup goes back whole. Otherwise each signature key
// that differs is set back to its backup value, or removed when the backup lacks it.
std::optional<std::string> restoredIni(const std::string &path, const std::string &current,
                                       const std::string &backup,
                                       bool (*isSignature)(std::string_view section, std::string_view key),
                                       std::string &error) {
  std::string why;
  const auto now = parseIniText(current, true, &why);
  if (!now) {
    error = notUnderstoodText(path, why);
    return std::nullopt;
  }
  const auto before = parseIniText(backup, true);
  if (!before)
    return backup;
  std::set<IniKey> keys;
  for (const auto *sections : {&*now, &*before})
    for (const auto &section : *sections)
      for (const auto &entry : section.entries)
        if (isSignature(section.name, entry.first))
          keys.insert({section.name, entry.first});
  if (otherEntries(*now, keys) == otherEntries(*before, keys))
    return backup;
  // Only the first section with a given name is searched.
  auto valueIn = [](const std::vector<IniSection> &sections, const IniKey &key) -> std::optional<std::string> {
    for (const auto &section : sections)
      if (section.name == key.first)
        return section.value(key.second);
    return std::nullopt;
  };
  std::string text = current;
  // The keys come from a std::set, so the edits apply in section and key order.
  for (const auto &key : keys) {
    const auto was = valueIn(*before, key);
    const auto is = valueIn(*now, key);
    if (was == is)
      continue;
    text = was ? setIniValue(text, key.first, key.second, escapeIniValue(*was))
               : removeIniValue(text, key.first, key.second);
  }
  return text;
}

} // namespace

// Thunderbird prefs.js is merged. Evolution .source files are merged on the identity's signature
// key, except the card's own source, which goes back whole. Every KMail file is merged on its
// identity signature keys. Any other file, such as the Evolution signature HTML, gets its backup
// whole.
std::optional<std::string> restoredText(const MailSetupTarget &target, const std::string &path,
                                        const std::string &current, const std::string &backup,
                                        std::string &error) {
  const std::string name = std::filesystem::path(path).filename().string();
  switch (target.program) {
  case MailProgramKind::Thunderbird:
    if (name == "prefs.js")
      return restoredPrefsJs(path, current, backup, error);
    break;
  case MailProgramKind::Evolution:
    if (endsWith(name, ".source") && name != std::string(kEvolutionSignatureUid) + ".source")
      return restoredIni(path, current, backup,
                         [](std::string_view section, std::string_view key) {
                           return section == kEvolutionIdentitySection && key == kEvolutionSignatureKey;
                         },
                         error);
    break;
  case MailProgramKind::KMail:
    return restoredIni(path, current, backup,
                       [](std::string_view section, std::string_view key) {
                         // Only sections named "Identity #…" hold identity signature keys; the
                         // prefix is 10 characters.
                         if (section.substr(0, 10) != "Identity #")
                           return false;
                         for (const std::string_view k : kKMailSignatureKeys)
                           if (key == k)
                             return true;
                         return false;
                       },
                       error);
  }
  return backup;
}

} // namespace kelvo
