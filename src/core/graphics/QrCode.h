#pragma once
// QR codes for cards. The modules come from libqrencode; the picture is made
// here, every module a whole number of pixels square and the code framed by
// a quiet zone of four white modules, so that a printed card still scans.

#include "core/document/Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

// White modules around the code on every side.
inline constexpr int kQrQuietZone = 4;
// Most bytes one code holds at error correction level M (version 40).
inline constexpr std::size_t kQrMaxBytes = 2331;
// Pixels per module a card uses when it has the room (about 0.8 mm printed
// at 96 pixels per inch).
inline constexpr int kQrPreferredPixelsPerModule = 3;

struct QrCode {
  int modules = 0;               // side of the symbol, without the quiet zone
  std::vector<std::uint8_t> dark; // modules x modules, row by row; non-zero = dark
  bool isDark(int x, int y) const {
    return x >= 0 && y >= 0 && x < modules && y < modules &&
           dark[static_cast<std::size_t>(y) * static_cast<std::size_t>(modules) + static_cast<std::size_t>(x)] != 0;
  }
  // Side in modules with the quiet zone.
  int side() const { return modules + 2 * kQrQuietZone; }
};

// The code of the bytes (8-bit mode, level M, smallest version that holds
// them). nullopt with a short reason when the text is empty or too long.
std::optional<QrCode> EncodeQrCode(std::string_view text, std::string *error = nullptr);

// The code as a 24-bit picture, opaque: dark modules black, the rest and the
// quiet zone white, each module pixelsPerModule pixels square. Empty when
// pixelsPerModule is below 1 or the picture would be over 16384 pixels a side.
Bitmap QrCodePicture(const QrCode &code, int pixelsPerModule);

// The whole number of pixels per module a code is placed with on a card of
// the given size: `preferred`, or fewer when the card (less its 2-pixel
// frame) cannot hold it; 0 when not even one pixel per module fits.
int QrPixelsPerModule(const QrCode &code, int cardWidth, int cardHeight,
                      int preferred = kQrPreferredPixelsPerModule);

// A code ready to be placed on a card as a picture item: the picture as
// loaded has one pixel per module, the scaled picture the whole number of
// pixels per module the card holds (Box scaling by that multiple gives it
// exactly), and `percent` records that multiple.
struct QrCardPicture {
  Bitmap loaded;
  Bitmap scaled;
  int percent = 100;
};

// The code of `text` sized for a card; nullopt with a short reason when the
// text cannot be encoded or the card is too small for the code.
std::optional<QrCardPicture> MakeQrCardPicture(std::string_view text, int cardWidth, int cardHeight,
                                               std::string *error = nullptr);

} // namespace kelvo
