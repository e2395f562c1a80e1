#pragma once
// The two built-in images: the small card icon a signature may show instead
// of the card, and the 1x1 transparent GIF served where no banner is shown.

#include <string>

namespace kelvo::server {

const std::string &CardIconGif();
const std::string &TransparentGif();

} // namespace kelvo::server
