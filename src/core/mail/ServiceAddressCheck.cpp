/*
 * Decides whether a service URL is plain http and whether its host is this computer, then turns
 * that into warning lines. CheckServiceAddress splits off the scheme and the authority.
 * IsLoopbackHost strips the user part and the port, then recognises localhost names, IPv4
 * addresses in their shortened and single-number forms, and bracketed IPv6 loopback, unspecified
 * and IPv4-mapped forms. The numeric helpers only parse, giving nullopt for anything that is not
 * an address, so such a host counts as not loopback.
 */
#include "core/mail/ServiceAddressCheck.h"

#include "core/mail/MailTexts.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace kelvo {

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowered(std::string_view text) {
  std::string out(text);
  for (char &c : out)
    c = lower(c);
  return out;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// One decimal part of an IPv4 address as resolvers read it: at most
// `limit`, digits only.
std::optional<std::uint64_t> decimalPart(std::string_view text, std::uint64_t limit) {
  // More than ten digits already exceeds any 32-bit part, and the cap keeps value * 10 far from
  // overflowing uint64.
  if (text.empty() || text.size() > 10)
    return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (!isDigit(c))
      return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (value > limit)
    return std::nullopt;
  return value;
}

// The first byte of an IPv4 address written as one to four decimal parts
// (127.0.0.1, 127.1, 2130706433): the forms a resolver accepts.
std::optional<unsigned> ipv4FirstByte(std::string_view host) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = host.find('.', start);
    parts.push_back(host.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos)
      break;
    start = dot + 1;
    // A dot after the fourth part means five or more parts, which no form allows.
    if (parts.size() == 4)
      return std::nullopt;
  }
  // The last part fills the bytes the others leave.
  const std::size_t leading = parts.size() - 1;
  for (std::size_t i = 0; i < leading; ++i)
    if (!decimalPart(parts[i], 255))
      return std::nullopt;
  // Example: "127.1" has one leading part, so its last part may reach 2^24−1. "2130706433" has no
  // leading part and may reach 2^32−1; its first byte is its top eight bits, 127.
  const std::uint64_t lastLimit = (std::uint64_t{1} << (8 * (4 - leading))) - 1;
  const auto last = decimalPart(parts.back(), lastLimit);
  if (!last)
    return std::nullopt;
  // parts[0] already passed the check above, so its re-parse cannot be nullopt.
  if (leading > 0)
    return static_cast<unsigned>(*decimalPart(parts[0], 255));
  return static_cast<unsigned>(*last >> 24);
}

// The 16-bit groups of an IPv6 address (without brackets); nullopt when it
// is not one. An embedded IPv4 tail fills the last two groups.
std::optional<std::vector<unsigned>> ipv6Groups(std::string_view text) {
  std::vector<unsigned> head, tail;
  bool gap = false;
  std::vector<unsigned> *into = &head;
  std::size_t i = 0;
  // A leading "::" opens the gap first, so every group written goes to the tail.
  if (text.substr(0, 2) == "::") {
    gap = true;
    into = &tail;
    i = 2;
  }
  while (i < text.size()) {
    std::size_t end = text.find(':', i);
    const std::string_view part = text.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i);
    if (part.find('.') != std::string_view::npos) {
      if (end != std::string_view::npos)
        return std::nullopt;
      unsigned bytes[4];
      std::size_t s = 0;
      for (int b = 0; b < 4; ++b) {
        const std::size_t dot = part.find('.', s);
        // For bytes 0 to 2 a dot must follow, and for byte 3 none may, so "1.2.3" and "1.2.3.4.5"
        // both fail.
        if ((b < 3) == (dot == std::string_view::npos))
          return std::nullopt;
        const auto v = decimalPart(part.substr(s, b < 3 ? dot - s : std::string_view::npos), 255);
        if (!v)
          return std::nullopt;
        bytes[b] = static_cast<unsigned>(*v);
        s = dot + 1;
      }
      into->push_back(bytes[0] << 8 | bytes[1]);
      into->push_back(bytes[2] << 8 | bytes[3]);
      break;
    }
    if (part.empty() || part.size() > 4)
      return std::nullopt;
    unsigned value = 0;
    for (char c : part) {
      const char l = lower(c);
      if (isDigit(l))
        value = value * 16 + static_cast<unsigned>(l - '0');
      else if (l >= 'a' && l <= 'f')
        value = value * 16 + static_cast<unsigned>(l - 'a' + 10);
      else
        return std::nullopt;
    }
    into->push_back(value);
    if (end == std::string_view::npos)
      break;
    // A second "::" is rejected. After the first one, `end` moves to its second colon, and when
    // that colon ends the text, as in "fe80::", the gap closes the address.
    if (text.substr(end, 2) == "::") {
      if (gap)
        return std::nullopt;
      gap = true;
      into = &tail;
      end += 1;
      if (end + 1 == text.size())
        break;
    }
    i = end + 1;
    // A single trailing colon leaves no group after it, which is not an address.
    if (i == text.size())
      return std::nullopt;
  }
  const std::size_t count = head.size() + tail.size();
  if (count > 8 || (!gap && count != 8) || (gap && count == 8))
    return std::nullopt;
  std::vector<unsigned> groups = head;
  groups.resize(8 - tail.size(), 0);
  groups.insert(groups.end(), tail.begin(), tail.end());
  return groups;
}

bool ipv6Loopback(std::string_view text) {
  const auto groups = ipv6Groups(text);
  if (!groups)
    return false;
  const auto &g = *groups;
  bool zeroHead = true;
  // `g` always has eight entries here, so indexes 0 to 7 are valid.
  for (std::size_t i = 0; i < 5; ++i)
    zeroHead = zeroHead && g[i] == 0;
  if (!zeroHead)
    return false;
  // ::1, the unspecified ::, and IPv4-mapped ::ffff:127.x.x.x / ::ffff:0.0.0.0
  if (g[5] == 0 && g[6] == 0)
    return g[7] <= 1;
  if (g[5] == 0xffff)
    return (g[6] >> 8) == 127 || (g[6] == 0 && g[7] == 0);
  return false;
}

} // namespace

bool IsLoopbackHost(std::string_view authority) {
  // user:password@ goes before the host.
  if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos)
    authority.remove_prefix(at + 1);
  // A bracketed host without "]" is not taken as loopback, and anything after "]", such as the
  // port, is ignored.
  if (!authority.empty() && authority.front() == '[') {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos)
      return false;
    std::string_view inside = authority.substr(1, close - 1);
    // A zone (%eth0) names an interface of this computer's address.
    if (const std::size_t zone = inside.find('%'); zone != std::string_view::npos)
      inside = inside.substr(0, zone);
    return ipv6Loopback(inside);
  }
  // An unbracketed host ends at its first ":", which drops the port; an IPv6 address written
  // without brackets is cut there too.
  if (const std::size_t colon = authority.find(':'); colon != std::string_view::npos)
    authority = authority.substr(0, colon);
  std::string host = lowered(authority);
  // With the trailing root dot removed, "localhost." and "127.0.0.1." match like their plain
  // forms.
  if (!host.empty() && host.back() == '.')
    host.pop_back();
  // The suffix test needs more than ten characters, so a label must come before ".localhost".
  if (host == "localhost" || (host.size() > 10 && host.compare(host.size() - 10, 10, ".localhost") == 0))
    return true;
  const auto first = ipv4FirstByte(host);
  if (!first)
    return false;
  if (*first == 127)
    return true;
  // 0.0.0.0 (and 0) reach this computer as well.
  return host.find_first_not_of("0.") == std::string::npos;
}

ServiceAddressCheck CheckServiceAddress(std::string_view url) {
  ServiceAddressCheck check;
  const std::size_t scheme = url.find("://");
  check.plainHttp = scheme == std::string_view::npos || lowered(url.substr(0, scheme)) != "https";
  if (scheme == std::string_view::npos)
    return check;
  std::string_view rest = url.substr(scheme + 3);
  // The authority runs to the first "/", "?" or "#", or to the end when there is none.
  const std::size_t end = rest.find_first_of("/?#");
  check.loopback = IsLoopbackHost(rest.substr(0, end));
  return check;
}

std::string ServicePreflightText(const TLang &lang, const std::string &url) {
  const ServiceAddressCheck check = CheckServiceAddress(url);
  std::string out;
  // Each line is MailText(lang, number), a blank and the url. Lines are joined by '\n' with none
  // at the end, and the not-https line comes before the loopback line.
  const auto add = [&](int number) {
    if (!out.empty())
      out += '\n';
    out += MailText(lang, number) + " " + url;
  };
  if (check.plainHttp)
    add(kTextServiceNotHttps);
  if (check.loopback)
    add(kTextServiceLoopback);
  return out;
}

} // namespace kelvo
