/*
 * Builds the service's HTML pages as strings. Each public function assembles a body and wraps it
 * in page, which adds the head, the escaped title and one shared stylesheet. User names and layout
 * texts go through EscapeHtml before they are placed in markup. InfoPage reads the card layout to
 * build an image map whose areas link e-mail, Web and street lines as the card's click permissions
 * allow. It also adds a script that swaps the card image for a highlighted version while a line is
 * hovered or focused. Links lead back to the server through query parameters such as bizcard,
 * vcard, banner and info.
 */
#include "server/Pages.h"

#include "core/document/TCardItem.h"
#include "core/online/MapAddress.h"
#include "core/service/ServiceRequest.h"
#include "server/Html.h"

#include <algorithm>
#include <array>

namespace kelvo::server {

namespace {

// Every byte at or below a space counts as blank, control characters included, while bytes above
// 0x7F are kept. For example, " \tAnn \n" gives "Ann", and an all-blank text gives "".
std::string trim(const std::string &text) {
  std::size_t b = 0, e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= ' ')
    ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ')
    --e;
  return text.substr(b, e - b);
}

// Only the title is escaped here; the body goes in raw, so callers must escape everything they put
// into it.
std::string page(const std::string &title, const std::string &body) {
  return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
         "<title>" + EscapeHtml(title) + "</title>"
         "<style>body{font-family:sans-serif;margin:2em;color:#222}"
         "img.card{border:0}.gallery{display:grid;grid-template-columns:repeat(auto-fill,minmax(360px,1fr));"
         "gap:1.5em}.gallery figure{margin:0}.gallery img{box-shadow:0 2px 8px rgba(0,0,0,.25)}"
         ".gallery figcaption{margin-top:.5em;line-height:1.4}</style>"
         "</head><body>\n" + body + "\n</body></html>\n";
}

// extra goes in unescaped; callers pass only fixed attribute text.
std::string cardImage(const std::string &user, const char *extra) {
  return "<img class=\"card\" id=\"card\" src=\"?bizcard=" + EscapeHtml(user) + "\" alt=\"" +
         EscapeHtml(user) + "'s business card\"" + extra + ">";
}

} // namespace

// Empty when the link is not an address link or when no map address can be composed from the
// document.
std::string MapLink(const TUserInfo &doc, int addressLink, std::string_view mapSite) {
  const AddressRow *row = AddressRowOfLink(addressLink);
  if (!row)
    return {};
  return ComposeMapAddress(mapSite, MapAddressPartsOf(doc, *row)).value_or("");
}

std::string InfoPage(const InfoPageInput &in) {
  const std::string u = EscapeHtml(in.user);
  // The heading uses the trimmed composed text of card item 1 when that text is nonblank, and
  // falls back to the user name otherwise.
  std::string name = in.user;
  if (in.layout)
    if (const auto composed = trim(in.layout->ComposedCardText(1)); !composed.empty())
      name = composed;
  std::string body = "<h1>" + EscapeHtml(name) + "</h1>\n";
  // Without a card there is no image, no map and no vCard link.
  if (!in.hasCard)
    return page(name, body + "<p>This account has no card deployed yet.</p>");

  std::string areas;
  int width = 0, height = 0;
  if (in.layout) {
    const TUserInfo &doc = *in.layout;
    width = doc.CardWidth();
    height = doc.CardHeight();
    for (const auto &item : doc.Items()) {
      const int link = item->KeyColor;
      // KeyColor holds the item's link number: values 1..kEmailWebLinkCount are mail or Web links,
      // and the address range is street links.
      const bool mailWeb = link >= 1 && link <= kEmailWebLinkCount;
      const bool street = link >= kFirstAddressLink && link <= kLastAddressLink;
      // Other link values are skipped, as are items numbered from the background picture item
      // upwards, hidden items, pictures and items with blank text.
      if ((!mailWeb && !street) || item->Number >= kBackgroundPictureItem || item->Hidden ||
          item->Picture || trim(item->Text).empty())
        continue;
      std::string target;
      if (mailWeb) {
        const auto *line = doc.FindItem(EmailWebLineOfLink(link));
        if (!line)
          continue;
        // An '@' in the linked line picks the e-mail permission; without one the Web permission
        // applies.
        const bool isMail = line->Text.find('@') != std::string::npos;
        if (!doc.clickPermissions[isMail ? kClickEmail : kClickWeb])
          continue;
        target = CardLineLink(line->Text).value_or("");
      } else if (doc.clickPermissions[kClickStreet]) {
        target = MapLink(doc, link, in.mapSite);
      }
      if (target.empty())
        continue;
      // The coordinates are in card pixels, matching the width and height given to the image.
      const auto r = TUserInfo::ItemRect(*item);
      areas += "<area shape=\"rect\" coords=\"" + std::to_string(r.Left) + "," +
               std::to_string(r.Top) + "," + std::to_string(r.Right) + "," +
               std::to_string(r.Bottom) + "\" href=\"" + EscapeHtml(target) + "\" alt=\"" +
               EscapeHtml(trim(item->Text)) + "\" target=\"_blank\" rel=\"noopener\"";
      // Only links listed in highlightLinks get a hover image; the ampersand is written as &amp;
      // because it sits inside an attribute.
      if (std::find(in.highlightLinks.begin(), in.highlightLinks.end(), link) != in.highlightLinks.end())
        areas += " data-highlight=\"?hlimage=" + u + "&amp;n=" + std::to_string(link) + "\"";
      areas += ">\n";
    }
  }
  std::string size;
  // The size attributes are added only when both dimensions are positive, for example 0x0 with no
  // layout.
  if (width > 0 && height > 0)
    size = " width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"";
  body += "<p>" + cardImage(in.user, (size + " usemap=\"#cardmap\"").c_str()) + "</p>\n";
  // The map is written even with no areas, so usemap always has a target.
  body += "<map name=\"cardmap\" id=\"cardmap\">\n" + areas + "</map>\n";
  // The vCard link needs both a layout and its vCard permission.
  if (in.layout && in.layout->clickPermissions[kClickVCard])
    body += "<p><a id=\"vcard\" href=\"?vcard=" + u + "\">Add to my address book (vCard)</a></p>\n";
  // Hovering a clickable line shows the card with that line highlighted.
  body += "<script>(function(){var c=document.getElementById('card'),s=c.getAttribute('src');"
          "document.querySelectorAll('area[data-highlight]').forEach(function(a){"
          "var on=function(){c.src=a.getAttribute('data-highlight');},off=function(){c.src=s;};"
          "a.addEventListener('mouseover',on);a.addEventListener('focus',on);"
          "a.addEventListener('mouseout',off);a.addEventListener('blur',off);});})();</script>";
  return page(name, body);
}

std::string CardTestPage(const std::string &user, bool hasCard) {
  const std::string u = EscapeHtml(user);
  if (!hasCard)
    return page("Card test", "<h1>Card test</h1><p>No card is deployed for " + u + ".</p>");
  // The card links to the info page and the banner links to the click target, each opening in a
  // new window.
  return page("Card test",
              "<h1>Your card as your correspondents see it</h1>\n"
              "<table><tbody><tr><td valign=\"top\">"
              "<a href=\"?info=" + u + "\" target=\"_blank\">" + cardImage(user, " border=\"0\"") +
              "</a></td><td valign=\"top\"><a href=\"?click=" + u + "\" target=\"_blank\">"
              "<img src=\"?banner=" + u + "\" alt=\"\" border=\"0\"></a></td></tr></tbody></table>\n"
              "<p>If you see the card you deployed last, your signature works.</p>");
}

std::string TemplateInfoPage(const std::string &user, bool hasTemplate) {
  const std::string u = EscapeHtml(user);
  if (!hasTemplate)
    return page("Private template", "<h1>Private template</h1><p>" + u +
                                        " has not deployed a private template.</p>");
  // The download is named after the user with the .kt extension.
  return page("Private template",
              "<h1>Private template of " + u + "</h1>\n<p><img src=\"?tplimage=" + u +
                  "\" alt=\"template\"></p>\n<p><a href=\"?template=" + u + "\" download=\"" + u +
                  ".kt\">Download the template</a></p>\n<p><a href=\"?page=1200\">All templates</a></p>");
}

std::string TemplateGalleryPage(std::span<const GalleryTemplate> templates) {
  std::string body = "<h1>Card templates</h1>\n<p>Click on a template: your browser hands it to the card "
                     "program, which lays your card out in its design and keeps your contact information.</p>\n"
                     "<div class=\"gallery\">\n";
  // The message is still placed inside the gallery div, which is closed when page is called.
  if (templates.empty())
    body += "<p>No templates are offered yet.</p>\n";
  for (const GalleryTemplate &t : templates) {
    const std::string name = EscapeHtml(std::string(t.name));
    const std::string title = EscapeHtml(std::string(t.title));
    // The escaped name serves as both the query value and the download file name; it is
    // HTML-escaped but not URL-encoded.
    body += "<figure><a href=\"?gallerytemplate=" + name + "\" download=\"" + name + ".kt\"><img src=\"?galleryimage=" +
            name + "\" alt=\"" + title + " template\"></a><figcaption><b>" + title + "</b><br>" +
            EscapeHtml(std::string(t.description)) + "<br><a href=\"?gallerytemplate=" + name + "\" download=\"" + name +
            ".kt\">" + name + ".kt</a></figcaption></figure>\n";
  }
  return page("Card templates", body + "</div>");
}

std::string LearnMorePage() {
  return page("Deployment options",
              "<h1 id=\"texttop\">Deployment options</h1>\n"
              "<p>Your personal Web page shows your card. You decide what your correspondents "
              "may click on it:</p><ul>"
              "<li><b>E-mail address</b>: opens a new message to you.</li>"
              "<li><b>Web site address</b>: opens your Web site.</li>"
              "<li><b>Street address</b>: shows the address on a map (city and state are needed).</li>"
              "<li><b>vCard</b>: adds your contact data to their address book.</li></ul>"
              "<p>The highlight colour marks a line when the mouse is over it.</p>");
}

std::string HomePage() {
  return page("Vivazova Card service",
              "<h1>Vivazova Card service</h1>\n<p><a href=\"?page=1200\">Card templates</a> · "
              "<a href=\"?page=1409\">Deployment options</a></p>");
}

// The status number and the escaped title form the heading, and the title is also used as the page
// title.
std::string MessagePage(int status, const std::string &title, const std::string &text) {
  return page(title, "<h1>" + std::to_string(status) + " " + EscapeHtml(title) + "</h1>\n<p>" +
                         EscapeHtml(text) + "</p>");
}

} // namespace kelvo::server
