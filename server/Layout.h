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
// A template design file with its pictures.
inline constexpr std::size_t kMaxTemplateBytes = 4 * 1024 * 1024;

class CardLayout {
public:
  // Reads a layout block; nullptr with a short error unless the reader
  // accepts it whole (up to its end magic).
  static std::unique_ptr<const CardLayout> Read(std::string_view bytes, std::string &error);
  // Checks a template design file (pictures included) as the program's
  // template intake would read it.
  static bool CheckTemplate(std::string_view bytes, std::string &error);
  // The template the program would save from the design file: no personal
  // entry values and no texts of items 1..899, whatever the bytes held.
  // Empty with a short error unless the file reads whole.
  static std::string FilterTemplate(std::string_view bytes, std::string &error);
  // The layout as the card shows it: a personal entry value whose card
  // line is missing, hidden or blank is dropped, so that the pages and the
  // vCard built from it show no more than the card.
  static std::unique_ptr<const CardLayout> ReadShown(std::string_view bytes, std::string &error);

  const TUserInfo &doc() const { return doc_; }

private:
  CardLayout();
  static std::unique_ptr<CardLayout> read(std::string_view bytes, std::string &error);
  TUserInfo doc_;
};

} // namespace kelvo::server
