/*
 * Splits a request target into a percent-decoded path and a list of name/value pairs. ParseTarget
 * drops the fragment and decodes the path with '+' kept as it is. It then walks the query part by
 * '&', decodes each name and value with '+' as a blank, lowercases the name's ASCII letters and
 * checks it with isWord.
 */
#include "server/Query.h"

namespace kelvo::server {

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  return -1;
}

// Fails on a '%' without two hex digits after it: "%4" at the end or "%G1" is rejected, while
// "%41" gives 'A'. The control check runs on the decoded byte, so "%0A" and "%00" fail too, while
// bytes from 0x80 up pass.
bool decode(std::string_view in, bool plusIsBlank, std::string &out) {
  out.clear();
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    char c = in[i];
    if (c == '%') {
      if (i + 2 >= in.size())
        return false;
      const int hi = hexValue(in[i + 1]), lo = hexValue(in[i + 2]);
      if (hi < 0 || lo < 0)
        return false;
      c = static_cast<char>((hi << 4) | lo);
      i += 2;
    } else if (c == '+' && plusIsBlank) {
      c = ' ';
    }
    // Control bytes (NUL, line ends) never belong in a name or value.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
      return false;
    out.push_back(c);
  }
  return true;
}

// Accepts lowercase letters, digits and underscore, 1 to 32 bytes. It runs after ParseTarget has
// lowercased the name, so "Cmd" passes as "cmd".
bool isWord(std::string_view name) {
  if (name.empty() || name.size() > kMaxQueryNameLength)
    return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
      return false;
  return true;
}

} // namespace

// A linear search; with duplicate names, the first pair wins.
std::optional<std::string> Query::value(std::string_view name) const {
  for (const auto &p : pairs)
    if (p.name == name)
      return p.value;
  return std::nullopt;
}

bool ParseTarget(std::string_view target, Query &query, std::string &error) {
  // query is reset first; on false, it keeps the path and any pairs read before the error.
  query = Query{};
  if (target.size() > kMaxTargetLength) {
    error = "request target too long";
    return false;
  }
  if (const auto hash = target.find('#'); hash != std::string_view::npos)
    target = target.substr(0, hash);
  const auto mark = target.find('?');
  const std::string_view path = target.substr(0, mark);
  if (!decode(path, false, query.path)) {
    error = "malformed path";
    return false;
  }
  if (mark == std::string_view::npos)
    return true;
  std::string_view rest = target.substr(mark + 1);
  while (!rest.empty()) {
    const auto amp = rest.find('&');
    const std::string_view part = rest.substr(0, amp);
    rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
    // Empty parts, as in "a&&b" or after a trailing '&', are skipped and do not count toward
    // kMaxQueryPairs.
    if (part.empty())
      continue;
    // The check comes before the append, so the 17th non-empty part is the one that fails.
    if (query.pairs.size() == kMaxQueryPairs) {
      error = "too many query parameters";
      return false;
    }
    // A part without '=' gives a pair with an empty value.
    const auto eq = part.find('=');
    QueryPair pair;
    if (!decode(part.substr(0, eq), true, pair.name) ||
        (eq != std::string_view::npos && !decode(part.substr(eq + 1), true, pair.value))) {
      error = "malformed query escape";
      return false;
    }
    for (auto &c : pair.name)
      if (c >= 'A' && c <= 'Z')
        c = static_cast<char>(c - 'A' + 'a');
    if (!isWord(pair.name)) {
      error = "malformed query name";
      return false;
    }
    query.pairs.push_back(std::move(pair));
  }
  return true;
}

} // namespace kelvo::server
