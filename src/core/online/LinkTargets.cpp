/*
 * Turns a card line or a banner test destination into an address to open. Control characters at
 * the ends are trimmed, and any left inside refuse the text. Text with "@" and no "://" becomes
 * mailto:, an http or https URL is kept, another scheme is refused, and anything else gets a
 * default scheme.
 */
#include "core/online/LinkTargets.h"

#include "core/text/Trim.h"

#include <cctype>

namespace kelvo {

namespace {

// Only s is lower-cased, so prefix must be written in lower case.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size())
    return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i])
      return false;
  return true;
}

// Bytes below space and DEL count; bytes from 0x80 up do not.
bool hasControl(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) < ' ' || c == 0x7F)
      return true;
  return false;
}

// "name:" at the start where name is letters (a URL scheme), and what
// follows is not a port number ("localhost:8080").
bool namesScheme(std::string_view s) {
  const std::size_t colon = s.find(':');
  if (colon == std::string_view::npos || colon == 0)
    return false;
  for (std::size_t i = 0; i < colon; ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (!std::isalpha(c) && c != '+' && c != '-' && c != '.')
      return false;
    if (c == '.')
      return false;
  }
  const std::size_t next = colon + 1;
  // A digit right after the colon means host:port, so "localhost:8080/x" gets a default scheme,
  // while "ftp:x" is refused as a scheme.
  return !(next < s.size() && std::isdigit(static_cast<unsigned char>(s[next])));
}

std::string webTarget(std::string_view s, std::string_view defaultScheme) {
  if (startsWithNoCase(s, "http://") || startsWithNoCase(s, "https://"))
    return std::string(s);
  if (namesScheme(s))
    return {};
  return std::string(defaultScheme) + std::string(s);
}

} // namespace

std::string CardLineTarget(std::string_view text) {
  const std::string_view s = TrimControls(text);
  if (s.empty() || hasControl(s))
    return {};
  if (s.find('@') != std::string_view::npos && s.find("://") == std::string_view::npos) {
    if (startsWithNoCase(s, "mailto:"))
      return std::string(s);
    if (namesScheme(s))
      return {};
    return "mailto:" + std::string(s);
  }
  return webTarget(s, "http://");
}

std::string BannerTestTarget(std::string_view destination, std::string_view schemeEntry) {
  const std::string_view s = TrimControls(destination);
  if (s.empty() || hasControl(s))
    return {};
  return webTarget(s, schemeEntry == "1" ? "https://" : "http://");
}

} // namespace kelvo
