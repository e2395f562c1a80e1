/*
 * Builds link targets from typed text by checking the scheme, then vetting every byte of the
 * result; EscapeHtml replaces the five characters that matter in text and quoted attributes.
 * CardLineLink picks mailto for anything holding '@', and otherwise it and BannerDestination both
 * go through webAddress.
 */
#include "server/Html.h"

#include "core/text/Trim.h"

namespace kelvo::server {

namespace {

// The prefix must be given in lower case, since only the text is folded.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size())
    return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i])
      return false;
  }
  return true;
}

// Characters that never appear in an address we link to.
bool plainAddress(std::string_view text) {
  if (text.empty())
    return false;
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c <= ' ' || c >= 0x7F || ch == '"' || ch == '\'' || ch == '<' || ch == '>' ||
        ch == '\\' || ch == '`')
      return false;
  }
  return true;
}

std::optional<std::string> webAddress(std::string_view text, std::string_view bareScheme) {
  std::string url;
  if (startsWithNoCase(text, "http://") || startsWithNoCase(text, "https://"))
    url = std::string(text);
  else if (text.find("://") != std::string_view::npos || text.find(':') < text.find('/'))
    return std::nullopt; // another scheme ("javascript:", "file://", ...)
  else
    url = std::string(bareScheme) + std::string(text);
  const auto host = url.find("://") + 3;
  if (!plainAddress(url) || host >= url.size() || url[host] == '/')
    return std::nullopt;
  return url;
}

} // namespace

std::string EscapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 16);
  for (char c : text) {
    switch (c) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '"': out += "&quot;"; break;
    case '\'': out += "&#39;"; break;
    default: out.push_back(c);
    }
  }
  return out;
}

std::optional<std::string> CardLineLink(std::string_view lineText) {
  const std::string_view text = TrimControls(lineText);
  if (text.find('@') != std::string_view::npos) {
    std::string_view address = text;
    if (startsWithNoCase(address, "mailto:"))
      address.remove_prefix(7);
    const auto at = address.find('@');
    // This needs at least one character on each side of the first '@' and no '?', '&', ':' or '/':
    // "a@b" passes, while "@b" and "a@" do not.
    if (at == 0 || at + 1 >= address.size() || !plainAddress(address) ||
        address.find_first_of("?&:/") != std::string_view::npos)
      return std::nullopt;
    return "mailto:" + std::string(address);
  }
  return webAddress(text, "http://");
}

std::optional<std::string> BannerDestination(std::string_view typed, bool httpsWhenBare) {
  return webAddress(TrimControls(typed), httpsWhenBare ? "https://" : "http://");
}

} // namespace kelvo::server
