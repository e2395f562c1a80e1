/*
 * Builds service command URLs and browser addresses by plain concatenation onto the base URL. It
 * also maps card link numbers to the N of highlight commands and back. CommandUrl normalises the
 * user name once and uses it both as the query value and as the scrambling key for the password.
 * The cache-busting number is appended only to the two commands without a body.
 */
#include "core/service/ServiceRequest.h"

#include "core/service/Scrambler.h"
#include "core/service/UserName.h"
#include "core/text/Cp1252.h"

namespace kelvo {

namespace {
// The seven business e-mail/Web lines, then the seven personal ones.
constexpr int kEmailWebLines[kEmailWebLinkCount] = {73,  76,  79,  82,  85,  88,  183,
                                                    150, 153, 156, 159, 162, 165, 187};
} // namespace

int EmailWebLineOfLink(int link) {
  return link >= 1 && link <= kEmailWebLinkCount ? kEmailWebLines[link - 1] : 0;
}

// Address links map by subtracting 1000, so 1003 gives 3. Any other link goes through the table
// lookup, which yields 0 outside 1..14; link 7, for example, gives 183.
int HighlightNumberOfLink(int link) {
  if (link >= kFirstAddressLink && link <= kLastAddressLink)
    return link - 1000;
  return EmailWebLineOfLink(link);
}

// Numbers 1..4 are taken as address indexes. No table entry falls in that range, so the two
// searches cannot both match.
int LinkOfHighlightNumber(int number) {
  if (number >= 1 && number <= kLastAddressLink - 1000)
    return 1000 + number;
  for (int i = 0; i < kEmailWebLinkCount; ++i)
    if (kEmailWebLines[i] == number)
      return i + 1;
  return 0;
}

std::string_view CommandWord(ServiceCommand command) {
  switch (command) {
  case ServiceCommand::Register: return "register";
  case ServiceCommand::SignIn: return "opaccnow";
  case ServiceCommand::CardImage: return "gifimage";
  case ServiceCommand::CardInfo: return "gifinfo";
  case ServiceCommand::Highlight: return "hlight";
  case ServiceCommand::BannerImage: return "bannerimage";
  case ServiceCommand::BannerInfo: return "bannerinfo";
  case ServiceCommand::TemplateImage: return "tpimage";
  case ServiceCommand::TemplateInfo: return "tpinfo";
  }
  // Reached only for a value outside the listed enumerators; the empty word then leaves the URL as
  // "?=U".
  return {};
}

bool CommandHasBody(ServiceCommand command) {
  return command != ServiceCommand::Register && command != ServiceCommand::SignIn;
}

std::string CommandUrl(std::string_view baseUrl, ServiceCommand command,
                       std::string_view userName, std::string_view password,
                       int highlightNumber, int cacheBuster) {
  const std::string u = NormalizeUserName(userName);
  std::string url(baseUrl);
  url += '?';
  url += CommandWord(command);
  // Only the highlight command carries N, joined directly to the word: N = 183 gives
  // "?hlight183=U".
  if (command == ServiceCommand::Highlight)
    url += std::to_string(highlightNumber);
  url += '=';
  url += u;
  url += "&id=";
  // The password's bytes as earlier programs sent them (Windows-1252) when
  // it fits, otherwise marked UTF-8, as the remembered password is stored.
  url += ScrambleHex(ToCp1252OrMarkedUtf8(password), u);
  // The two GET commands, Register and SignIn, get the cache-busting R; the POST commands get
  // none.
  if (!CommandHasBody(command)) {
    url += "&fc=";
    url += std::to_string(cacheBuster);
  }
  return url;
}

std::string CardTestUrl(std::string_view baseUrl, std::string_view userName, int cacheBuster) {
  return std::string(baseUrl) + "?card=" + NormalizeUserName(userName) + "&refresh=" +
         std::to_string(cacheBuster);
}

std::string InfoPageUrl(std::string_view baseUrl, std::string_view userName) {
  return std::string(baseUrl) + "?info=" + NormalizeUserName(userName);
}

std::string VCardUrl(std::string_view baseUrl, std::string_view userName) {
  return std::string(baseUrl) + "?vcard=" + NormalizeUserName(userName);
}

std::string TemplateInfoUrl(std::string_view baseUrl, std::string_view userName) {
  return std::string(baseUrl) + "?templateinfo=" + NormalizeUserName(userName);
}

std::string TemplateGalleryUrl(std::string_view baseUrl) {
  return std::string(baseUrl) + "?page=1200";
}

std::string LearnMoreUrl(std::string_view baseUrl) {
  return std::string(baseUrl) + "?page=1409#texttop";
}

std::string ServiceHostName(std::string_view baseUrl) {
  std::string_view rest = baseUrl;
  if (const auto scheme = rest.find("://"); scheme != std::string_view::npos)
    rest.remove_prefix(scheme + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (const auto at = rest.rfind('@'); at != std::string_view::npos)
    rest.remove_prefix(at + 1);
  if (!rest.empty() && rest.front() == '[') {
    const auto close = rest.find(']');
    return std::string(rest.substr(0, close == std::string_view::npos ? rest.size() : close + 1));
  }
  return std::string(rest.substr(0, rest.find(':')));
}

} // namespace kelvo
