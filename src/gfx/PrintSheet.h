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

// Where a run is: `card` of `cards` cards finished, and `column` of
// `columns` columns drawn of the picture being printed (0 of 0 between
// pictures).
struct PrintStep {
  int card = 0;
  int cards = 0;
  int column = 0;
  int columns = 0;
};

// Called after every card, every picture item and every column of
// background tiles; false asks the run to stop (within the card under way).
using PrintProgress = std::function<bool(const PrintStep &step)>;

// Draws the sheet. screenDpiX and screenDpiY are the screen's pixels per
// inch (they count the background tiles). False when the progress callback
// asked to stop; what was drawn until then stays.
bool DrawPrintSheet(const TUserInfo &doc, QPainter &painter, const PrintLayout &layout, const PrintOptions &options,
                    double screenDpiX = 96, double screenDpiY = 96, const PrintProgress &progress = {});

} // namespace kelvo::gfx
