#pragma once
// A deterministic text measure for tests and headless tools: every character
// (not byte) of the UTF-8 text is half the font's pixel size wide (one more when bold), and a line is the
// pixel size plus a quarter high.

#include "core/document/TextMetrics.h"

namespace kelvo {

class FixedTextMetrics final : public TextMetrics {
public:
  int TextWidth(const CardFont &font, const std::string &text) const override;
  int TextHeight(const CardFont &font, const std::string &text) const override;
};

} // namespace kelvo
