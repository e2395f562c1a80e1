#pragma once
// The requests the program sends to the service and the addresses it opens
// in the user's browser. Every URL is the service base URL (ending in "/")
// followed by a query; U, H and R are joined as they are, without URL
// encoding: U is letters and digits, H hexadecimal, R decimal.

#include <string>
#include <string_view>

namespace kelvo {

// The one header line of every request with a body.
inline constexpr std::string_view kFormContentType = "application/x-www-form-urlencoded";
// R, the cache-defeating number, is 0..kMaxCacheBuster-1.
inline constexpr int kMaxCacheBuster = 99999;
// The refusal answer of sign-in and registration.
inline constexpr std::string_view kRefusalAnswer = "1653";
// MIME type of a template design file download.
inline constexpr std::string_view kTemplateMimeType = "application/x-kelvo-template";

enum class ServiceCommand {
  Register,    // ?register=U&id=H&fc=R          GET
  SignIn,      // ?opaccnow=U&id=H&fc=R          GET
  CardImage,   // ?gifimage=U&id=H               POST GIF
  CardInfo,    // ?gifinfo=U&id=H                POST layout block
  Highlight,   // ?hlight<N>=U&id=H              POST GIF
  BannerImage, // ?bannerimage=U&id=H            POST GIF
  BannerInfo,  // ?bannerinfo=U&id=H             POST layout block
  TemplateImage, // ?tpimage=U&id=H              POST GIF
  TemplateInfo,  // ?tpinfo=U&id=H               POST template design bytes
};

// The query word of a command ("gifimage", "hlight" ...).
std::string_view CommandWord(ServiceCommand command);
// True for the commands that carry a body (sent as POST).
bool CommandHasBody(ServiceCommand command);

// The full URL of a command. `userName` is normalised here; `password` is
// the password as typed and trimmed, scrambled with the normalised name.
// `highlightNumber` is N of "?hlight<N>=", `cacheBuster` R of the two GET
// commands; both are ignored by the other commands.
std::string CommandUrl(std::string_view baseUrl, ServiceCommand command,
                       std::string_view userName, std::string_view password,
                       int highlightNumber = 0, int cacheBuster = 0);

// Link numbers of the clickable card lines: 1..14 the e-mail/Web lines,
// 1001..1004 the street addresses.
inline constexpr int kFirstAddressLink = 1001;
inline constexpr int kLastAddressLink = 1004;
inline constexpr int kEmailWebLinkCount = 14;

// N of "?hlight<N>=": for e-mail/Web link i (1..14) the value number of its
// line (73, 76, ... 187), for street address link 1000 + j the index j
// (1..4). 0 for any other link.
int HighlightNumberOfLink(int link);
// The inverse: the link of a highlight number, 0 when N names none.
int LinkOfHighlightNumber(int number);
// The value number (= card item) of e-mail/Web link i (1..14), else 0.
int EmailWebLineOfLink(int link);

// Addresses opened in the user's browser.
std::string CardTestUrl(std::string_view baseUrl, std::string_view userName, int cacheBuster);
std::string InfoPageUrl(std::string_view baseUrl, std::string_view userName);
// The user's contact information as a vCard ("?vcard=U").
std::string VCardUrl(std::string_view baseUrl, std::string_view userName);
std::string TemplateInfoUrl(std::string_view baseUrl, std::string_view userName);
std::string TemplateGalleryUrl(std::string_view baseUrl);
std::string LearnMoreUrl(std::string_view baseUrl);

// The host part of the base URL ("http://host:port/path/" -> "host"); the
// service host name of the top mark line.
std::string ServiceHostName(std::string_view baseUrl);

} // namespace kelvo
