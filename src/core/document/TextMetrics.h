#pragma once
// How the document measures texts. The graphics layer implements it with the
// platform's font metrics; core tests use FixedTextMetrics.

#include "core/document/CardFont.h"

#include <string>

namespace kelvo {

class TextMetrics {
public:
  virtual ~TextMetrics() = default;
  // Width and height in pixels of a UTF-8 text drawn in the font, at the
  // font's own pixels per inch.
  virtual int TextWidth(const CardFont &font, const std::string &text) const = 0;
  virtual int TextHeight(const CardFont &font, const std::string &text) const = 0;
};

} // namespace kelvo
