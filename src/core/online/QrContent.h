#pragma once
// What a QR code on a card holds: the signed-in user's personal page on the
// service, their vCard there, or a web address the user typed.

#include <optional>
#include <string>
#include <string_view>

namespace kelvo {

enum class QrContentKind { Info, VCard, Url };

// "info" and "vcard" name the user's pages; any other word is a typed address.
QrContentKind QrContentKindOf(std::string_view word);

// The text of the code: "?info=U" or "?vcard=U" on the service for the
// signed-in user, or the typed address as a card line opens it ("http://"
// put in front of a bare address, "mailto:" for an e-mail address).
// nullopt with a short reason when there is no signed-in user, or the typed
// address is blank or names another scheme.
std::optional<std::string> QrContentText(QrContentKind kind, std::string_view baseUrl, std::string_view userName,
                                         std::string_view typed, std::string *error = nullptr);

} // namespace kelvo
