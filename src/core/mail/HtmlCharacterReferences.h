#pragma once
// HTML text for a store that holds only Windows-1252: the characters it
// cannot hold become numeric character references, which every HTML reader
// turns back into the same characters.

#include <string>
#include <string_view>

namespace kelvo {

// The UTF-8 text with every character outside Windows-1252 written as
// "&#" decimal code point ";" (a malformed byte as "&#65533;", the
// replacement character). The result holds only characters Windows-1252
// has; a text that already fits comes back unchanged.
std::string ReferencesBeyondCp1252(std::string_view utf8);

} // namespace kelvo
