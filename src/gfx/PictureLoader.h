#pragma once
// Loading a picture file for Insert Picture. The file's extension chooses
// the loader: BMP and GIF keep their own pixel format; icons, JPEG files
// and metafiles are drawn onto a 24-bit bitmap of their own size.

#include "core/document/Bitmap.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace kelvo::gfx {

enum class PictureType { Unknown, Bmp, Gif, Ico, Jpeg, Emf, Wmf };

// Number of the text shown when a picture cannot be loaded ("Unable to open
// the file. Either a wrong type or a damaged file.").
inline constexpr int kPictureLoadFailedText = 137;

// Limits: a larger file, or a picture with a larger side or more pixels, is
// refused rather than read.
inline constexpr std::uint64_t kPictureMaxFileBytes = 64ull * 1024 * 1024;
inline constexpr int kPictureMaxSide = 16384;
inline constexpr std::uint64_t kPictureMaxPixels = 64ull * 1024 * 1024;

// The loader of a path: its extension (from the last "."), trimmed,
// upper-cased and without any ".": BMP, GIF, ICO, JPG / JPEG, EMF, WMF.
PictureType PictureTypeOfPath(const std::string &path);

// The picture of a file image of the given type. nullopt with a short
// reason in *error when the type is Unknown or the bytes are not a picture
// of that type. The result's transparency is that of the file (only a GIF
// with a transparent index is transparent).
std::optional<Bitmap> LoadPictureBytes(std::span<const std::uint8_t> bytes, PictureType type,
                                       std::string *error = nullptr);

// Reads the file (local 8-bit path) and loads it by its extension.
std::optional<Bitmap> LoadPicture(const std::string &path, std::string *error = nullptr);

} // namespace kelvo::gfx
