/*
 * Keeps separate inch and millimetre texts for the size boxes. Type accepts only valid text, and
 * Sizes reads the active set, with defaults standing in for invalid boxes.
 */
#include "core/graphics/PrintSettings.h"

namespace kelvo {

namespace {
constexpr double kMillimetresPerInch = 25.4;
} // namespace

void PrintSettings::Reset(int documentUnits) {
  *this = PrintSettings{};
  // Only units value 2 selects millimetres; every other value selects inches.
  inches = documentUnits != 2;
}

std::string PrintSettings::Type(PrintBox box, const std::string &text) {
  PrintTexts &set = inches ? inchTexts : millimetreTexts;
  std::string &stored = set[static_cast<std::size_t>(box)];
  // Invalid text leaves the stored text in place, and that text is what is returned.
  if (ReadPrintSize(text))
    stored = text;
  return stored;
}

PrintSizes PrintSettings::Sizes() const {
  const PrintTexts defaults = inches ? InchDefaults() : MillimetreDefaults();
  const auto read = [&](PrintBox box) {
    const auto i = static_cast<std::size_t>(box);
    if (auto v = ReadPrintSize(Texts()[i]))
      return *v;
    return *ReadPrintSize(defaults[i]);
  };
  PrintSizes s{read(PrintBox::CardWidth), read(PrintBox::CardHeight), read(PrintBox::LeftMargin),
               read(PrintBox::TopMargin)};
  if (!inches) {
    // Millimetres become inches: 85 mm / 25.4 ≈ 3.35 in.
    s.cardWidth /= kMillimetresPerInch;
    s.cardHeight /= kMillimetresPerInch;
    s.left /= kMillimetresPerInch;
    s.top /= kMillimetresPerInch;
  }
  return s;
}

} // namespace kelvo
