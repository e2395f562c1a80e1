#pragma once
// Loading a picture file for Insert Picture. The file's extension chooses
// the loader: BMP and GIF keep their own pixel format; icons, JPEG files
// and metafiles are drawn onto a 24-bit bitmap of their own size; PNG,
// WebP and SVG pictures, which may have see-through parts, become 24-bit
// bitmaps with a key colour for those parts.

#include "core/document/Bitmap.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace kelvo::gfx {

enum class PictureType { Unknown, Bmp, Gif, Ico, Jpeg, Emf, Wmf, Png, Webp, Svg };

// Number of the text shown when a picture cannot be loaded ("Unable to open
// the file. Either a wrong type or a damaged file.").
inline constexpr int kPictureLoadFailedText = 137;

// Limits: a larger file, or a picture with a larger side or more pixels, is
// refused rather than read.
inline constexpr std::uint64_t kPictureMaxFileBytes = 64ull * 1024 * 1024;
inline constexpr int kPictureMaxSide = 16384;
inline constexpr std::uint64_t kPictureMaxPixels = 64ull * 1024 * 1024;

// The file dialog's filter of the picture files that can be inserted: "All"
// of them first, then one line per type ("Name (*.ext)|*.ext|...").
extern const char *const kPictureFileFilter;

// The loader of a path: its extension (from the last "."), trimmed,
// upper-cased and without any ".": BMP, GIF, ICO, JPG / JPEG, EMF, WMF,
// PNG, WEBP, SVG.
PictureType PictureTypeOfPath(const std::string &path);

// The picture of a file image of the given type. nullopt with a short
// reason in *error when the type is Unknown or the bytes are not a picture
// of that type. The result's transparency is that of the file: a GIF with a
// transparent index, or a PNG, WebP or SVG picture with see-through pixels
// (alpha below half). Such a PNG, WebP or SVG picture is transparent with a
// fixed transparent colour that none of its visible pixels has, given to
// every see-through pixel; its visible pixels, and every pixel of one
// without see-through parts, are composed over white. An SVG drawing is
// drawn at its own size (or its viewBox's, at 96 pixels per inch).
std::optional<Bitmap> LoadPictureBytes(std::span<const std::uint8_t> bytes, PictureType type,
                                       std::string *error = nullptr);

// Reads the file (local 8-bit path) and loads it by its extension.
std::optional<Bitmap> LoadPicture(const std::string &path, std::string *error = nullptr);

} // namespace kelvo::gfx
