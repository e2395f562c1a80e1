#pragma once
// The font record of a card item: what a design file stores for a font.

#include <cstdint>
#include <string>

namespace kelvo {

enum class FontPitch { Default = 0, Fixed = 1, Variable = 2 };

struct CardFont {
  std::string Name = "Arial";
  int Size = 8;                // points
  int Height = -11;            // pixels; negative = character height (the platform's convention)
  std::uint32_t Color = 0;     // 0x00BBGGRR
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  FontPitch Pitch = FontPitch::Default;
  int Charset = 1;             // DEFAULT_CHARSET
  int PixelsPerInch = 96;

  // Sets the size in points and derives the pixel height from it at the
  // font's pixels per inch, as the platform font does.
  void SetSize(int points);
  // Pixel size of the characters: |Height|, or the size converted at the
  // font's pixels per inch when Height is 0.
  int PixelSize() const;

  bool operator==(const CardFont &) const = default;
};

// A font of the given face, size (points), colour and style at 96 pixels per inch.
CardFont MakeCardFont(const std::string &name, int points, std::uint32_t color, bool bold = false,
                      bool italic = false, bool underline = false, bool strikeOut = false);

} // namespace kelvo
