// Feeds arbitrary bytes to the loaders of pictures with see-through parts.
// The first byte picks the loader (PNG, WebP, SVG); the rest is the file. A
// refused file must come with a reason; an accepted one must be a drawable
// 24-bit picture within the limits whose key colour, when it is
// transparent, is fixed.

#include "gfx/BitmapImage.h"
#include "gfx/PictureLoader.h"
#include "gfx/SvgImage.h"

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>

namespace {
// Larger inputs add nothing but time.
constexpr std::size_t kMaxInput = 64 * 1024;
constexpr kelvo::gfx::PictureType kTypes[] = {
    kelvo::gfx::PictureType::Png,
    kelvo::gfx::PictureType::Webp,
    kelvo::gfx::PictureType::Svg,
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
  // SVG texts need the font database of a GUI application.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*argc, *argv);
  // Qt's notes about damaged files are not findings.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 1 || size > kMaxInput)
    return 0;
  const auto type = kTypes[data[0] % std::size(kTypes)];
  std::string error;
  const auto picture = kelvo::gfx::LoadPictureBytes(std::span(data + 1, size - 1), type, &error);
  if (!picture) {
    if (error.empty())
      std::abort();
    return 0;
  }
  const int maxSide = type == kelvo::gfx::PictureType::Svg ? kelvo::gfx::kSvgMaxSide : kelvo::gfx::kPictureMaxSide;
  if (picture->empty() || picture->width() > maxSide || picture->height() > maxSide || picture->bitsPerPixel() != 24)
    std::abort();
  if (picture->transparent() && !picture->transparentColorFixed())
    std::abort();
  if (kelvo::gfx::BitmapToQImage(*picture).isNull())
    std::abort();
  return 0;
}
