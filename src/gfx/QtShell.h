#pragma once
// The desktop's "open" through QDesktopServices.

#include "core/platform/Shell.h"

namespace kelvo::gfx {

class QtShell : public Shell {
public:
  // The UTF-8 address is converted to a QUrl as typed (tolerant mode).
  bool openUrl(const std::string &url) override;
  // A relative path is taken from the current folder.
  bool openFile(const std::string &path) override;
};

} // namespace kelvo::gfx
