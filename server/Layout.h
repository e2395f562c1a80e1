#pragma once
// An uploaded layout block (or banner layout) read into a card document with
// the core's design file reader, so that the pages use the same numbering,
// labels and country names as the program.

#include "core/document/TUserInfo.h"

#include <memory>
#include <string>
#include <string_view>

namespace kelvo::server {

inline constexpr std::size_t kMaxLayoutBytes = 1024 * 1024;
inline constexpr std::size_t kMaxDesignBytes = 16 * 1024 * 1024;

class CardLayout {
public:
  // Reads a layout block; nullptr with a short error unless the reader
  // accepts it whole (up to its end magic).
  static std::unique_ptr<const CardLayout> Read(std::string_view bytes, std::string &error);
  // Checks a template design file (pictures included) as the program's
  // template intake would read it.
  static bool CheckTemplate(std::string_view bytes, std::string &error);

  const TUserInfo &doc() const { return doc_; }

private:
  CardLayout();
  TUserInfo doc_;
};

} // namespace kelvo::server
