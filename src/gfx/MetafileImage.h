#pragma once
// Enhanced metafiles (EMF, through libemf2svg and QtSvg) and Windows
// metafiles (WMF, through libwmf) drawn onto an image at their own size.

#include <QImage>
#include <cstdint>
#include <span>
#include <string>

namespace kelvo::gfx {

// Limits: larger files, or pictures whose own size is larger, are refused.
inline constexpr std::size_t kMetafileMaxBytes = 16u * 1024 * 1024;
inline constexpr int kMetafileMaxSide = 4096;

// The metafile drawn on white at its own size in pixels (96 per inch).
// A null image and a short reason in *error when the bytes cannot be drawn.
QImage EmfToImage(std::span<const std::uint8_t> bytes, std::string *error = nullptr);
QImage WmfToImage(std::span<const std::uint8_t> bytes, std::string *error = nullptr);

} // namespace kelvo::gfx
