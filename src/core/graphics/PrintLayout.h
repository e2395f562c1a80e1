#pragma once
// Where the cards of a printed sheet go, in device pixels: the arithmetic
// of a print run that needs no painter.

#include <optional>
#include <string>

namespace kelvo {

// v rounded to the nearest integer, halves to the even neighbour (the
// rounding of the printer arithmetic), clamped into the int range.
int NearestEven(double v);

// The measurements a print run needs from its device.
struct PrintDevice {
  int dpiX = 600;    // pixels per inch
  int dpiY = 600;
  int offsetX = 0;   // physical offset of the printable area
  int offsetY = 0;
  int width = 5100;  // printable width and height in device pixels
  int height = 6600;
};

// Card size and margins in inches.
struct PrintSizes {
  double cardWidth = 3.5;
  double cardHeight = 2;
  double left = 0.75;
  double top = 0.5;
};

// The inch defaults, and the millimetre defaults (85 x 55 at 20, 11).
PrintSizes DefaultInchSizes();
PrintSizes DefaultMillimetreSizes();

// A size box's text as a number: the first "," reads as "."; nullopt unless
// the whole text is a number from 0.1 to 10000.
std::optional<double> ReadPrintSize(const std::string &text);

// The derived values of a print run.
struct PrintLayout {
  int x0 = 0; // card origin
  int y0 = 0;
  int W = 0;  // card extent
  int H = 0;
  double sx = 1; // card pixels to device pixels
  double sy = 1;
  PrintDevice device;
  PrintSizes sizes; // in inches
};

// x0 = nearest(dx * left) - ox, y0 = nearest(dy * top) - oy,
// W = nearest(dx * card width), H = nearest(dy * card height),
// sx = W / cardPixelsWide, sy = H / cardPixelsHigh.
PrintLayout MakePrintLayout(const PrintSizes &inches, const PrintDevice &device, int cardPixelsWide,
                            int cardPixelsHigh);

// True for the tag items (the choice numbers), printed right-aligned.
bool IsPrintedTagItem(int number);

} // namespace kelvo
