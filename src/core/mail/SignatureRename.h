#pragma once
// The signature description typed in the Outlook setup window renames the
// signature file, when it can be a file name.

#include <optional>
#include <string>
#include <string_view>

namespace kelvo {

// The signature file path with its name replaced by the trimmed description
// (folder and extension kept), or nullopt when the trimmed description is
// empty or holds a "\", "/", ":", "*" or "." (my:card and a.b are refused).
std::optional<std::string> RenamedSignaturePath(const std::string &signatureFilePath,
                                                std::string_view description);

} // namespace kelvo
