#pragma once
// SVG drawings (through QtSvg) drawn onto an image with an alpha channel.

#include <QImage>
#include <QSize>
#include <cstdint>
#include <span>
#include <string>

namespace kelvo::gfx {

// Limit on either side of the drawn picture, as for metafiles.
inline constexpr int kSvgMaxSide = 4096;

// The size an SVG document is drawn at, in pixels at 96 per inch: the root
// element's width and height (units px, in, cm, mm, pt, pc or none); a side
// that is missing, relative (%, em, ex) or unreadable comes from the
// viewBox (keeping its aspect when the other side is known). An invalid
// size when neither gives one, or the bytes do not start an <svg> element.
QSize SvgDocumentSize(std::span<const std::uint8_t> bytes);

// The drawing on a transparent image of its document size (without a
// viewBox, one user unit is one pixel). A null image and
// a short reason in *error when it cannot be drawn or its size is out of
// range. Compressed (svgz) bytes are refused, and so is a drawing whose
// <image> elements name files rather than holding their data.
QImage SvgToImage(std::span<const std::uint8_t> bytes, std::string *error = nullptr);

} // namespace kelvo::gfx
