// Feeds arbitrary bytes to the Insert Picture loaders. The first byte picks
// the loader (BMP, GIF, ICO, JPEG, EMF, WMF); the rest is the file. A
// refused file must come with a reason; an accepted one must be a non-empty
// picture within the limits, 24 bits per pixel unless BMP or GIF.

#include "gfx/BitmapImage.h"
#include "gfx/PictureLoader.h"

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>

namespace {
// Metafile conversion is slow; larger inputs add nothing but time.
constexpr std::size_t kMaxInput = 64 * 1024;
constexpr kelvo::gfx::PictureType kTypes[] = {
    kelvo::gfx::PictureType::Bmp, kelvo::gfx::PictureType::Gif, kelvo::gfx::PictureType::Ico,
    kelvo::gfx::PictureType::Jpeg, kelvo::gfx::PictureType::Emf, kelvo::gfx::PictureType::Wmf,
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
  // The metafiles' texts need the font database of a GUI application.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*argc, *argv);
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
  if (picture->empty() || picture->width() > kelvo::gfx::kPictureMaxSide ||
      picture->height() > kelvo::gfx::kPictureMaxSide)
    std::abort();
  const bool ownFormat = type == kelvo::gfx::PictureType::Bmp || type == kelvo::gfx::PictureType::Gif;
  if (!ownFormat && picture->bitsPerPixel() != 24)
    std::abort();
  // Every picture must be drawable.
  if (kelvo::gfx::BitmapToQImage(*picture).isNull())
    std::abort();
  return 0;
}
