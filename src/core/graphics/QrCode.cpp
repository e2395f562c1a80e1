/*
 * Turns a text into a grid of QR modules with libqrencode and draws that grid as an opaque picture
 * framed by the quiet zone. MakeQrCardPicture encodes the text, asks QrPixelsPerModule for a whole
 * pixel multiple that fits the card, then draws the code twice: once at one pixel per module and
 * once at that multiple. Any failure gives nullopt, with a reason in the optional error string.
 */
#include "core/graphics/QrCode.h"

#include <qrencode.h>

#include <algorithm>
#include <memory>

namespace kelvo {

namespace {

constexpr int kQrMaxPictureSide = 16384;

// Writes the reason only when the caller passed a string, and returns false so that a caller can
// return nullopt in one comma expression.
bool fail(std::string *error, const std::string &why) {
  if (error)
    *error = why;
  return false;
}

} // namespace

std::optional<QrCode> EncodeQrCode(std::string_view text, std::string *error) {
  if (text.empty())
    return fail(error, "nothing to encode"), std::nullopt;
  if (text.size() > kQrMaxBytes)
    return fail(error, "too long for a QR code"), std::nullopt;
  // Version 0 lets libqrencode pick the smallest version that holds the bytes, and the deleter
  // frees its result on every return below.
  const std::unique_ptr<QRcode, void (*)(QRcode *)> qr(
      QRcode_encodeData(static_cast<int>(text.size()), reinterpret_cast<const unsigned char *>(text.data()), 0,
                        QR_ECLEVEL_M),
      QRcode_free);
  if (!qr || qr->width <= 0 || !qr->data)
    return fail(error, "the text cannot be made into a QR code"), std::nullopt;
  QrCode code;
  code.modules = qr->width;
  const std::size_t n = static_cast<std::size_t>(qr->width) * static_cast<std::size_t>(qr->width);
  code.dark.resize(n);
  // Bit 0 of each module's byte tells whether it is dark.
  for (std::size_t i = 0; i < n; ++i)
    code.dark[i] = qr->data[i] & 1;
  return code;
}

Bitmap QrCodePicture(const QrCode &code, int pixelsPerModule) {
  // The cap is divided by the multiple rather than the side multiplied by it, so the check itself
  // cannot overflow.
  if (code.modules <= 0 || pixelsPerModule < 1 || code.side() > kQrMaxPictureSide / pixelsPerModule)
    return {};
  const int side = code.side() * pixelsPerModule;
  Bitmap picture(side, side, 24);
  if (picture.empty())
    return {};
  for (int y = 0; y < side; ++y) {
    std::uint8_t *row = picture.row(y);
    // Pixels in the quiet zone get module coordinates that are negative or past the symbol, and
    // isDark reports those as light, so they come out white.
    const int my = y / pixelsPerModule - kQrQuietZone;
    for (int x = 0; x < side; ++x) {
      const std::uint8_t v = code.isDark(x / pixelsPerModule - kQrQuietZone, my) ? 0 : 255;
      row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = v;
    }
  }
  return picture;
}

int QrPixelsPerModule(const QrCode &code, int cardWidth, int cardHeight, int preferred) {
  if (code.modules <= 0 || preferred < 1)
    return 0;
  // Example: on a 200 x 120 card, a 25-module code has a side of 33. The room is 118, and 118 / 33
  // = 3, so the preferred 3 is kept.
  const int room = std::min(cardWidth, cardHeight) - 2;
  return room <= 0 ? 0 : std::min(preferred, room / code.side());
}

std::optional<QrCardPicture> MakeQrCardPicture(std::string_view text, int cardWidth, int cardHeight,
                                               std::string *error) {
  const std::optional<QrCode> code = EncodeQrCode(text, error);
  if (!code)
    return std::nullopt;
  const int k = QrPixelsPerModule(*code, cardWidth, cardHeight);
  if (k < 1)
    return fail(error, "the card is too small for the QR code"), std::nullopt;
  // The scaled picture is exactly k times the loaded one, and percent records that multiple as a
  // scale.
  QrCardPicture picture{QrCodePicture(*code, 1), QrCodePicture(*code, k), 100 * k};
  if (picture.loaded.empty() || picture.scaled.empty())
    return fail(error, "out of memory"), std::nullopt;
  return picture;
}

} // namespace kelvo
