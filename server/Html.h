#pragma once
// Making values safe for the service's pages: HTML escaping of texts and
// attributes, and link targets limited to http, https and mailto.

#include <optional>
#include <string>
#include <string_view>

namespace kelvo::server {

// Escapes & < > " ' of a UTF-8 text (the pages are served as UTF-8; the
// layout reader gives UTF-8 texts whatever the block's version).
std::string EscapeHtml(std::string_view text);

// A link target for a card line: an e-mail address (it holds "@") becomes
// "mailto:" + address, anything else a Web address with "http://" put in
// front unless it starts with "http://" or "https://". Nullopt when the
// result would not be a plain http, https or mailto address (blanks inside,
// control bytes, quotes, angle brackets, backslashes, other schemes).
std::optional<std::string> CardLineLink(std::string_view lineText);

// The destination of a banner: `typed` with `httpsWhenBare` choosing the
// scheme put in front when it has none. Only http and https are allowed.
std::optional<std::string> BannerDestination(std::string_view typed, bool httpsWhenBare);


} // namespace kelvo::server
