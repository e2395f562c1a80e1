/*
 * Turns a QR-code kind and the user's input into the code's text. Typed addresses go through
 * CardLineTarget, while the info and vCard kinds need a signed-in user and are built on the
 * service base URL.
 */
#include "core/online/QrContent.h"

#include "core/online/LinkTargets.h"
#include "core/service/ServiceRequest.h"
#include "core/service/UserName.h"

namespace kelvo {

QrContentKind QrContentKindOf(std::string_view word) {
  if (word == "info")
    return QrContentKind::Info;
  if (word == "vcard")
    return QrContentKind::VCard;
  return QrContentKind::Url;
}

std::optional<std::string> QrContentText(QrContentKind kind, std::string_view baseUrl, std::string_view userName,
                                         std::string_view typed, std::string *error) {
  // Sets the optional reason and yields nullopt, so each failure is a single return.
  const auto fail = [error](const char *why) {
    if (error)
      *error = why;
    return std::nullopt;
  };
  if (kind == QrContentKind::Url) {
    std::string target = CardLineTarget(typed);
    if (target.empty())
      return fail("not a web or e-mail address");
    return target;
  }
  // The check uses the normalized name, but the raw name is what gets passed on.
  if (NormalizeUserName(userName).empty())
    return fail("no signed-in user");
  return kind == QrContentKind::Info ? InfoPageUrl(baseUrl, userName) : VCardUrl(baseUrl, userName);
}

} // namespace kelvo
