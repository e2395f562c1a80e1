/*
 * Collects identity keys in two passes over the prefs map: first those the account list names,
 * then the key of any other mail.identity.<key>.useremail entry. Each key with a non-empty address
 * then becomes an identity carrying its fullName.
 */
#include "core/mail/ThunderbirdIdentities.h"

#include <algorithm>
#include <string_view>

namespace kelvo {

namespace {

// Splits on commas and trims spaces only; empty items are dropped, so " account1, ,account2,"
// gives account1 and account2.
std::vector<std::string> splitList(std::string_view list) {
  std::vector<std::string> items;
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    std::string_view item = list.substr(0, comma);
    while (!item.empty() && item.front() == ' ')
      item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ')
      item.remove_suffix(1);
    if (!item.empty())
      items.emplace_back(item);
    list.remove_prefix(comma == std::string_view::npos ? list.size() : comma + 1);
  }
  return items;
}

std::string pref(const PrefsJs &prefs, const std::string &name) {
  const auto it = prefs.find(name);
  return it == prefs.end() ? std::string() : it->second;
}

} // namespace

std::vector<ThunderbirdIdentity> thunderbirdIdentities(const PrefsJs &prefs) {
  std::vector<std::string> keys;
  for (const auto &account : splitList(pref(prefs, "mail.accountmanager.accounts")))
    for (const auto &id : splitList(pref(prefs, "mail.account." + account + ".identities")))
      if (std::find(keys.begin(), keys.end(), id) == keys.end())
        keys.push_back(id);
  const std::string prefix = "mail.identity.";
  const std::string suffix = ".useremail";
  // The map is ordered, so lower_bound lands on the first name with this prefix and the loop can
  // stop at the first name without it.
  for (auto it = prefs.lower_bound(prefix); it != prefs.end(); ++it) {
    const std::string &name = it->first;
    if (name.compare(0, prefix.size(), prefix) != 0)
      break;
    // A name that is exactly prefix plus suffix, with an empty key, is skipped, as is any name not
    // ending in the suffix.
    if (name.size() <= prefix.size() + suffix.size() ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    const std::string id = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    // Keys holding a dot are skipped, so mail.identity.id1.x.useremail adds no key; keys already
    // taken from the accounts are not added twice.
    if (id.find('.') == std::string::npos && std::find(keys.begin(), keys.end(), id) == keys.end())
      keys.push_back(id);
  }
  std::vector<ThunderbirdIdentity> identities;
  for (const auto &id : keys) {
    const std::string address = pref(prefs, prefix + id + suffix);
    // A key without an address, even one the accounts list, yields no identity.
    if (!address.empty())
      identities.push_back({id, {pref(prefs, prefix + id + ".fullName"), address}});
  }
  return identities;
}


} // namespace kelvo
