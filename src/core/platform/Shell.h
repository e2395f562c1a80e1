#pragma once
// The desktop shell's "open": a web address in the user's browser, a file in
// the program the desktop associates with it. Texts are UTF-8.

#include <string>

namespace kelvo {

class Shell {
public:
  virtual ~Shell() = default;
  // True when the desktop accepted the request.
  virtual bool openUrl(const std::string &url) = 0;
  virtual bool openFile(const std::string &path) = 0;
};

} // namespace kelvo
