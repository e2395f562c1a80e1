#pragma once
// The program's texts are UTF-8 in std::string. These read and write it one
// character (code point) at a time and check it where outside bytes claim
// to be UTF-8.

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvo {

// Reads the character that starts at text[pos] and moves pos past it. False,
// with pos unchanged, when the bytes there are not well-formed UTF-8 (cut
// short, a bad continuation byte, an overlong form, a surrogate, beyond
// U+10FFFF) or pos is at the end.
bool DecodeUtf8(std::string_view text, std::size_t &pos, char32_t &cp);

// Appends the UTF-8 form of a code point (at most U+10FFFF).
void AppendUtf8(std::string &out, char32_t cp);

// True when the whole text is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

// The number of characters of a well-formed UTF-8 text.
std::size_t Utf8Length(std::string_view text);

// The longest start of the text with at most maxChars characters; never
// cuts a character in two.
std::string_view Utf8Prefix(std::string_view text, std::size_t maxChars);

// The longest start of the text of at most maxBytes bytes that does not cut
// a character in two.
std::string_view Utf8PrefixBytes(std::string_view text, std::size_t maxBytes);

} // namespace kelvo
