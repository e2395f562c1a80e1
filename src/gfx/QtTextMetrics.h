#pragma once
// Text measuring for the document with the platform's font metrics. A text is
// measured at its font's own pixels per inch, never at the screen's, so the
// same card measures alike on every machine. Needs a QGuiApplication.

#include "core/document/TextMetrics.h"

#include <QFont>

namespace kelvo::gfx {

class QtTextMetrics final : public TextMetrics {
public:
  int TextWidth(const CardFont &font, const std::string &text) const override;
  int TextHeight(const CardFont &font, const std::string &text) const override;

  // The QFont a card font is measured with: pixel size = points x ppi / 72, rounded.
  static QFont MeasuringFont(const CardFont &font);
};

} // namespace kelvo::gfx
