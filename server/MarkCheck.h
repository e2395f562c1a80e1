#pragma once
// Checks that an uploaded card image carries the mark line of its account
// in its bottom pixel row: the length byte and the characters of the
// normalised user name, bit by bit, black for 1 and 0x0A0A0A for 0, then
// one 0x0A0A0A pixel.

#include <string>
#include <string_view>

namespace kelvo::server {

bool CheckMarkLine(std::string_view gifBytes, const std::string &user, std::string &error);

} // namespace kelvo::server
