#pragma once
// The save dialog offered when the signature file cannot be written where it
// belongs. The user interface implements it; the core only asks.

#include <optional>
#include <string>

namespace kelvo {

struct SignatureSaveRequest {
  std::string defaultExtension = "html";
  std::string fileName = "Card_1.html";
  std::string filter = "HTML files (*.html)|*.html";
};

class SignatureSaveDialog {
public:
  virtual ~SignatureSaveDialog() = default;
  // The file the user chose, or nullopt when the dialog was cancelled.
  virtual std::optional<std::string> askSignatureFile(const SignatureSaveRequest &request) = 0;
};

} // namespace kelvo
