#pragma once
// Setting EarthLink TotalAccess up to send the card: its dialer profiles and
// identities get HTML mail, the reply choice and the signature HTML itself.

#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

class MailChanges;
class Registry;

struct EarthLinkIdentityList {
  std::vector<std::string> names; // subkeys of E\Identities, in listing order
  int defaultIndex = 0;           // of the "Default" identity; 0 when not found
};

// E: "\Software\EarthLink\" + its newest version key.
std::string EarthLinkKey(Registry &registry);

EarthLinkIdentityList EarthLinkIdentities(Registry &registry);

// Writes "WriteMessageFormat" = 0, "Include Signature On Reply" = 1 or 0 and
// "Sig" = html to the Mail key of the default dialer profile, of every dialer
// profile, and of the identity named (or, when identity is blank, of every
// identity), in that order; keys that cannot be opened are skipped.
void SetUpEarthLink(MailChanges &changes, std::string_view html, bool addToReplies,
                    const std::string &identity);

} // namespace kelvo
