#pragma once
// The vCard 3.0 of a deployed card, built from the entry values of its
// layout with the program's numbering, labels and country names.

#include "core/document/TUserInfo.h"

#include <string>

namespace kelvo::server {

// The vCard text (UTF-8, CRLF line ends, long lines folded). `fallbackName`
// is the formatted name used when the card has no name.
std::string BuildVCard(const TUserInfo &doc, const std::string &fallbackName);

} // namespace kelvo::server
