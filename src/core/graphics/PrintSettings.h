#pragma once
// The print settings the main window keeps while it runs: the option flags,
// the measuring unit and one set of six size texts per unit, with the rule
// for typing into a size box and the card sizes a print run reads from them.

#include "core/graphics/PrintLayout.h"

#include <array>
#include <string>

namespace kelvo {

enum class PrintBox { PaperWidth = 0, PaperHeight, CardWidth, CardHeight, LeftMargin, TopMargin };
inline constexpr int kPrintBoxCount = 6;
using PrintTexts = std::array<std::string, kPrintBoxCount>;

struct PrintSettings {
  bool outlines = false;
  bool cropMarks = false;
  bool singleCard = false;
  bool printGraphics = true;
  bool printText = true;
  bool inches = true;
  PrintTexts inchTexts = InchDefaults();
  PrintTexts millimetreTexts = MillimetreDefaults();

  static PrintTexts InchDefaults() { return {"8.5", "11", "3.5", "2", "0.75", "0.5"}; }
  static PrintTexts MillimetreDefaults() { return {"210", "297", "85", "55", "20", "11"}; }

  // Back to the start values; the unit is millimetres only for a document
  // whose units setting is 2.
  void Reset(int documentUnits);

  const PrintTexts &Texts() const { return inches ? inchTexts : millimetreTexts; }
  const std::string &Text(PrintBox box) const { return Texts()[static_cast<std::size_t>(box)]; }

  // A text typed into a box: stored into the current unit's set when it
  // reads as a size (ReadPrintSize); returns what the box shows afterwards
  // (the typed text, or the stored one that replaces a refused text).
  std::string Type(PrintBox box, const std::string &text);

  // Card size and margins of a print run in inches; an unreadable text
  // counts as its set's start value.
  PrintSizes Sizes() const;
};

} // namespace kelvo
