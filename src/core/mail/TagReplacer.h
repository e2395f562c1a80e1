#pragma once
// The HTML template filler: copies a document and replaces every tag
// "<#name>" by the text a callback gives for that name. Replacement texts
// are inserted as they are and never scanned for tags again, so a user's
// text holding "<#...>" cannot pull in other values.

#include <functional>
#include <string>
#include <string_view>

namespace kelvo {

// Called with the tag name (the characters between "<#" and ">", compared
// exactly by the callback); returns the replacement text.
using TagCallback = std::function<std::string(std::string_view name)>;

// A "<#" without a closing ">" is copied unchanged with the rest of the text.
std::string ReplaceTags(std::string_view document, const TagCallback &replacement);

} // namespace kelvo
