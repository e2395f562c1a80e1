#pragma once
// What the program hands to the desktop's "open" for a card line or a
// banner destination. Only web addresses (http, https) and e-mail
// addresses (mailto) are ever opened: a bare "acme.com" must not be taken
// for a file or a program, and a line naming another scheme (file:,
// javascript: ...) opens nothing.

#include <string>
#include <string_view>

namespace kelvo {

// A card line: with "@" an e-mail address ("mailto:" in front unless it is
// there already); otherwise a web address ("http://" in front unless it
// starts with "http://" or "https://"). Empty when nothing may be opened:
// a blank line, control characters, or any other scheme.
std::string CardLineTarget(std::string_view text);

// The banner's destination (entry 907) for "Test the URL": used as it is
// when it starts with "http://" or "https://" in any letter case, otherwise
// "https://" (scheme entry 909 = "1") or "http://" is put in front. Empty
// when the destination is blank or names another scheme.
std::string BannerTestTarget(std::string_view destination, std::string_view schemeEntry);

} // namespace kelvo
