#pragma once
// Whether template files are registered to open in this program: the
// template type's "shell\open\ddeexec" keys must name this program's
// service and topic. Another program's (or a half-removed) registration
// does not count.

#include <string>

namespace kelvo {

class Registry;

// `productTitle` is text 0; the template type is its identifier (blanks
// replaced by ".") followed by ".Template". Reads only; creates no key.
bool IsTemplateTypeRegistered(Registry &registry, const std::string &productTitle);

} // namespace kelvo
