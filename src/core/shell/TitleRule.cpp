/*
 * Builds the main window caption from the text table and a TitleState, and gives the bare file
 * name a path shows.
 */
#include "core/shell/TitleRule.h"

#include "core/service/UserName.h"
#include "core/text/TLang.h"

namespace kelvo {

namespace {
bool blank(const std::string &s) {
  // Any byte at or below space counts as blank, so such a path adds no file part.
  for (char c : s)
    if (static_cast<unsigned char>(c) > ' ')
      return false;
  return true;
}
} // namespace

std::string FileBaseName(const std::string &path) {
  const auto slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // The dot is searched only in the name, so dots in folders do not count. "archive.tar.gz" gives
  // "archive.tar".
  const auto dot = name.find_last_of('.');
  if (dot != std::string::npos)
    name.erase(dot);
  return name;
}

std::string BuildTitle(const TLang &lang, const TitleState &state) {
  std::string title = lang.GetText(state.bannerAd ? 3000 : 0);
  if (!blank(state.currentFile))
    title += " - " + lang.GetText(429) + " " + FileBaseName(state.currentFile);
  // The name is tested after normalising but shown as typed.
  if (!NormalizeUserName(state.userNameTyped).empty())
    title += " - " + lang.GetText(430) + " " + state.userNameTyped;
  return title;
}

} // namespace kelvo
