#pragma once
// Replacing a file so that it is either the old or the new content, never a
// mix: the bytes go to a temp file in the same folder, which is synced and
// then renamed over the target, and the folder is synced after the rename.

#include <filesystem>
#include <string>
#include <string_view>

namespace kelvo {

// Settings files may be the first in their folder; a design file saved into
// a folder that has gone must fail rather than recreate the folder.
enum class MissingFolders { Create, Fail };

// mode: permission bits of a new file (before the umask); a replaced file
// keeps its own. On failure returns false, sets error to a short text and
// leaves the target as it was (no temp file is left behind). Temporary files
// of the same target that a killed save left behind are removed first; those
// of a process that still runs, or that some process holds locked, stay.
bool writeFileAtomically(const std::filesystem::path &path, std::string_view bytes, std::string &error,
                         unsigned mode = 0666, MissingFolders folders = MissingFolders::Create);

} // namespace kelvo
