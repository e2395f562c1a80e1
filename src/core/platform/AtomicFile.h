#pragma once
// Replacing a file so that it is either the old or the new content, never a
// mix: the bytes go to a temp file in the same folder, which is synced and
// then renamed over the target. Missing parent folders are created.

#include <filesystem>
#include <string>
#include <string_view>

namespace kelvo {

// mode: permission bits of a newly created file (before the umask). On
// failure returns false, sets error to a short text and leaves the target as
// it was (no temp file is left behind).
bool writeFileAtomically(const std::filesystem::path &path, std::string_view bytes,
                         std::string &error, unsigned mode = 0666);

} // namespace kelvo
