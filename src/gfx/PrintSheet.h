#pragma once
// Drawing a printed sheet: ten cards in two columns of five (or one card),
// redrawn from the card item list at the device's resolution, with crop
// marks and outlines. The painter may be on a printer, a PDF writer or an
// image; its coordinates are device pixels.

#include "core/graphics/PrintLayout.h"

#include <functional>

class QPainter;

namespace kelvo {
class TUserInfo;
}

namespace kelvo::gfx {

struct PrintOptions {
  bool outlines = false;
  bool cropMarks = false;
  bool singleCard = false;
  bool printGraphics = true;
  bool printText = true;
};

// Called after every card and every picture; false asks the run to stop.
using PrintProgress = std::function<bool()>;

// Draws the sheet. screenDpiX and screenDpiY are the screen's pixels per
// inch (they count the background tiles). False when the progress callback
// asked to stop; what was drawn until then stays.
bool DrawPrintSheet(const TUserInfo &doc, QPainter &painter, const PrintLayout &layout, const PrintOptions &options,
                    double screenDpiX = 96, double screenDpiY = 96, const PrintProgress &progress = {});

} // namespace kelvo::gfx
