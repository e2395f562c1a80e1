#pragma once
// The main window's caption: product or banner title, the current file's
// name, and the signed-in account.

#include <string>

namespace kelvo {

class TLang;

struct TitleState {
  bool bannerAd = false;
  std::string currentFile;    // full path or empty
  std::string userNameTyped;  // as typed at sign-in, empty when signed out
};

std::string BuildTitle(const TLang &lang, const TitleState &state);

// The file name without folder and extension, as the caption shows it.
std::string FileBaseName(const std::string &path);

} // namespace kelvo
