#pragma once
// The check of the signature template window: does an edited signature still
// show the user's card?

#include <string_view>

namespace kelvo {

// True when the upper-cased text holds the service base URL without its
// scheme, followed by "?CARD=", "?BIZCARD=" or "?ICON=" and the user: the
// normalised user name, or the name as signed in upper-cased (which is how
// the produced signature writes it). The last two are the addresses this
// program's own signatures use, so they are never offered for a reset.
bool TemplateIncludesCard(std::string_view text, std::string_view serverUrl,
                          std::string_view userName);

} // namespace kelvo
