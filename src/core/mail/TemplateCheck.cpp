/*
 * Upper-cases the template text, the scheme-less server URL and the user name, then searches for
 * each of the three query words combined with both user spellings, returning at the first hit.
 */
#include "core/mail/TemplateCheck.h"

#include <string>

#include "core/service/UserName.h"
#include "core/text/AnsiCase.h"

namespace kelvo {

namespace {

// Drops everything up to and including "://", so http and https servers match the same signature
// text; a URL without "://" is used whole.
std::string_view withoutScheme(std::string_view url) {
  const std::size_t scheme = url.find("://");
  return scheme == std::string_view::npos ? url : url.substr(scheme + 3);
}

} // namespace

bool TemplateIncludesCard(std::string_view text, std::string_view serverUrl,
                          std::string_view userName) {
  const std::string upperText = AnsiUpperCase(text);
  const std::string server = AnsiUpperCase(withoutScheme(serverUrl));
  const std::string users[] = {NormalizeUserName(userName), AnsiUpperCase(userName)};
  for (const char *word : {"?CARD=", "?BIZCARD=", "?ICON="})
    for (const std::string &user : users)
      if (upperText.find(server + word + user) != std::string::npos)
        return true;
  return false;
}

} // namespace kelvo
