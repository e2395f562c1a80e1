#pragma once
// Changing one "Key=Value" of a "[Section]" text (see IniText.h) without
// touching any other byte: the value of the key's first line in the section
// is replaced after its "="; a missing key is added after the section's last
// entry; a missing section is added at the end. New lines take the line end
// the text already uses (CR LF or LF).

#include <string>
#include <string_view>

namespace kelvo {

// `text` with the key set to `rawValue` (written as given: escape it first
// where the file's reader unescapes). The text must be one parseIniText
// understands.
std::string setIniValue(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view rawValue);

// `text` without the lines of `key` in the section (every one of them).
std::string removeIniValue(std::string_view text, std::string_view section, std::string_view key);

// A value as desktop config files write it: \\ \n \r \t escaped, and a
// blank at either end written as \s so that it survives the reader's trim.
std::string escapeIniValue(std::string_view value);

} // namespace kelvo
