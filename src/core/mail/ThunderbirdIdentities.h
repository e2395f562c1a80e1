#pragma once
// The identities of a Thunderbird profile's prefs.js, with the key each is
// stored under (mail.identity.<key>.*).

#include <string>
#include <vector>

#include "core/mail/MailDiscovery.h"
#include "core/mail/PrefsJs.h"

namespace kelvo {

struct ThunderbirdIdentity {
  std::string key;  // e.g. "id1"
  MailIdentity identity;
};

// The identities in the order the accounts list them, then any other
// identity with an address (by key), each once; identities without an
// address are left out.
std::vector<ThunderbirdIdentity> thunderbirdIdentities(const PrefsJs &prefs);

} // namespace kelvo
