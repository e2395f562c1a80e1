/*
 * Parses a request head from a connection's buffer: it first finds the blank line ending the head,
 * then splits the request line, then checks each header line, acting on the few headers that
 * change framing or the connection. Every failure returns Error with the status to answer and a
 * reason, and NeedMore returns before any output is touched. ForwardedClient turns the last
 * X-Forwarded-For entry into an IP address in the standard text form.
 */
#include "server/HttpRequest.h"

#include "core/text/Trim.h"

#include <arpa/inet.h>

namespace kelvo::server {

namespace {

bool equalNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z')
      x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z')
      y = static_cast<char>(y - 'A' + 'a');
    if (x != y)
      return false;
  }
  return true;
}

// This rejects control bytes, space, non-ASCII bytes and the separator characters, so a method or
// header name is a single token.
bool isToken(std::string_view text) {
  if (text.empty())
    return false;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= ' ' || u >= 0x7F || c == ':' || c == '(' || c == ')' || c == ',' || c == ';' || c == '"' ||
        c == '/' || c == '[' || c == ']' || c == '?' || c == '=' || c == '{' || c == '}' || c == '\\' ||
        c == '<' || c == '>' || c == '@')
      return false;
  }
  return true;
}

HeadStatus fail(int status, const char *text, int &errorStatus, std::string &error) {
  errorStatus = status;
  error = text;
  return HeadStatus::Error;
}

} // namespace

// A linear search that returns the first match, in the order the lines arrived.
std::string HttpRequestHead::header(std::string_view name) const {
  for (const auto &[n, v] : headers)
    if (equalNoCase(n, name))
      return v;
  return {};
}

HeadStatus ParseRequestHead(std::string_view buffer, std::size_t maxBody, HttpRequestHead &head,
                            std::size_t &headLength, int &errorStatus, std::string &error) {
  // Blank lines before a request are allowed (and skipped).
  std::size_t start = 0;
  // Skipped pairs still count in headLength, because end is found from the buffer's start.
  while (start + 1 < buffer.size() && buffer[start] == '\r' && buffer[start + 1] == '\n')
    start += 2;
  const auto end = buffer.find("\r\n\r\n", start);
  if (end == std::string_view::npos) {
    // A buffer past the limit with no blank line can never become a head that fits.
    if (buffer.size() > kMaxRequestHead)
      return fail(431, "request head too large", errorStatus, error);
    return HeadStatus::NeedMore;
  }
  // end + 4 includes any blank lines skipped at the start.
  if (end + 4 > kMaxRequestHead)
    return fail(431, "request head too large", errorStatus, error);
  head = HttpRequestHead{};
  headLength = end + 4;
  // rest keeps the CRLF of the last header line but not the blank line, so every line in it ends
  // in CRLF and each find below succeeds.
  std::string_view rest = buffer.substr(start, end - start + 2);

  const auto lineEnd = rest.find("\r\n");
  const std::string_view line = rest.substr(0, lineEnd);
  rest.remove_prefix(lineEnd + 2);
  const auto sp1 = line.find(' ');
  // rfind finds the version: "GET /a HTTP/1.1" gives sp1 = 3 and sp2 = 6. A line with one space
  // has sp1 == sp2, and extra spaces land in the target, which is then refused.
  const auto sp2 = line.rfind(' ');
  if (sp1 == std::string_view::npos || sp2 == sp1)
    return fail(400, "malformed request line", errorStatus, error);
  head.method = std::string(line.substr(0, sp1));
  head.target = std::string(line.substr(sp1 + 1, sp2 - sp1 - 1));
  const std::string_view version = line.substr(sp2 + 1);
  if (!isToken(head.method) || head.target.empty() || head.target.find(' ') != std::string::npos)
    return fail(400, "malformed request line", errorStatus, error);
  for (char c : head.target)
    if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7F)
      return fail(400, "malformed request target", errorStatus, error);
  if (version == "HTTP/1.1")
    head.minorVersion = 1;
  else if (version == "HTTP/1.0")
    head.minorVersion = 0;
  else
    return fail(505, "unsupported HTTP version", errorStatus, error);
  // HTTP/1.0 closes by default unless a Connection: keep-alive header follows.
  head.keepAlive = head.minorVersion == 1;

  bool haveLength = false;
  while (!rest.empty()) {
    const auto e = rest.find("\r\n");
    const std::string_view h = rest.substr(0, e);
    rest.remove_prefix(e + 2);
    // The check runs before a line is added, so the 100th line is kept and a 101st is refused.
    if (head.headers.size() == kMaxHeaderLines)
      return fail(431, "too many header lines", errorStatus, error);
    const auto colon = h.find(':');
    if (colon == std::string_view::npos || !isToken(h.substr(0, colon)))
      return fail(400, "malformed header line", errorStatus, error);
    const std::string_view name = h.substr(0, colon), value = TrimSpacesAndTabs(h.substr(colon + 1));
    for (char c : value)
      if ((static_cast<unsigned char>(c) < ' ' && c != '\t') || c == 0x7F)
        return fail(400, "malformed header value", errorStatus, error);
    if (equalNoCase(name, "Content-Length")) {
      // At most 12 digits keeps the value below 10^12, well within stoull's range, and a second
      // Content-Length is refused rather than compared.
      if (haveLength || value.empty() || value.size() > 12 || value.find_first_not_of("0123456789") != std::string_view::npos)
        return fail(400, "malformed Content-Length", errorStatus, error);
      haveLength = true;
      head.contentLength = std::stoull(std::string(value));
      if (head.contentLength > maxBody)
        return fail(413, "request body too large", errorStatus, error);
    } else if (equalNoCase(name, "Transfer-Encoding")) {
      // Any Transfer-Encoding header is refused, whatever its value.
      return fail(501, "chunked request bodies are not supported", errorStatus, error);
    } else if (equalNoCase(name, "Connection")) {
      // Other Connection values leave the default chosen from the version.
      if (equalNoCase(value, "close"))
        head.keepAlive = false;
      else if (equalNoCase(value, "keep-alive"))
        head.keepAlive = true;
    } else if (equalNoCase(name, "Expect")) {
      if (!equalNoCase(value, "100-continue"))
        return fail(417, "unsupported expectation", errorStatus, error);
      head.expectContinue = true;
    }
    // Every header is kept, including those acted on above, so that header() can find them later.
    head.headers.emplace_back(std::string(name), std::string(value));
  }
  return HeadStatus::Done;
}

std::string ForwardedClient(std::string_view forwardedFor) {
  // The last entry is what follows the last comma; with no comma it is the whole value.
  const auto comma = forwardedFor.rfind(',');
  std::string_view last = comma == std::string_view::npos ? forwardedFor : forwardedFor.substr(comma + 1);
  while (!last.empty() && (last.front() == ' ' || last.front() == '\t'))
    last.remove_prefix(1);
  while (!last.empty() && (last.back() == ' ' || last.back() == '\t'))
    last.remove_suffix(1);
  // Text this long cannot be an address and would not fit the out buffer.
  if (last.empty() || last.size() >= INET6_ADDRSTRLEN)
    return {};
  const std::string text(last);
  unsigned char bytes[sizeof(in6_addr)];
  char out[INET6_ADDRSTRLEN];
  // Parsing and printing again gives the standard text form: "0:0:0:0:0:0:0:1" comes back as
  // "::1".
  if (::inet_pton(AF_INET, text.c_str(), bytes) == 1 && ::inet_ntop(AF_INET, bytes, out, sizeof out))
    return out;
  if (::inet_pton(AF_INET6, text.c_str(), bytes) == 1 && ::inet_ntop(AF_INET6, bytes, out, sizeof out))
    return out;
  return {};
}

} // namespace kelvo::server
