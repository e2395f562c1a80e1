#pragma once
// Checks the service address a signature links to before any mail program
// is set up: correspondents fetch the card image from it, so it should be
// reachable from their computers and served over https (mail programs block
// or flag pictures from plain http addresses more and more).

#include <string>
#include <string_view>

namespace kelvo {

class TLang;

struct ServiceAddressCheck {
  bool plainHttp = false; // the scheme is not https
  bool loopback = false;  // the host is this computer (localhost, 127/8, ::1, 0.0.0.0)
  bool operator==(const ServiceAddressCheck &) const = default;
};

ServiceAddressCheck CheckServiceAddress(std::string_view url);

// Whether a URL's host part (as written between "//" and the path, user
// and port included) names this computer.
bool IsLoopbackHost(std::string_view authority);

// The preflight line of the mail page: the warnings for the address, each
// followed by a blank and the address, one per line; empty when there is
// nothing to warn about.
std::string ServicePreflightText(const TLang &lang, const std::string &url);

} // namespace kelvo
