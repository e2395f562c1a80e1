#pragma once
// The HTML pages of the service. Every value from a layout or a request is
// escaped here; links are only http, https and mailto (see Html.h).

#include <span>
#include "server/Gallery.h"
#include "core/document/TUserInfo.h"
#include "core/online/ServiceBaseUrl.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvo::server {

// The web address of a street address on a map, composed as the program's
// preview composes it (ComposeMapAddress); empty unless city and state are
// both given.
std::string MapLink(const TUserInfo &doc, int addressLink, std::string_view mapSite);

struct InfoPageInput {
  std::string user;               // normalised user name
  const TUserInfo *layout = nullptr; // the deployed layout, or none
  bool hasCard = false;
  std::vector<int> highlightLinks; // links with a highlight image
  std::string mapSite = std::string(kDefaultMapSiteUrl); // the map site street addresses open
};
std::string InfoPage(const InfoPageInput &in);

// The card as a mail signature shows it (card linked to the personal page,
// banner linked to its destination).
std::string CardTestPage(const std::string &user, bool hasCard);
std::string TemplateInfoPage(const std::string &user, bool hasTemplate);
// The public gallery: the starter templates, each with its preview and a
// link that downloads the template file.
std::string TemplateGalleryPage(std::span<const GalleryTemplate> templates);
std::string LearnMorePage();
std::string HomePage();
std::string MessagePage(int status, const std::string &title, const std::string &text);

} // namespace kelvo::server
