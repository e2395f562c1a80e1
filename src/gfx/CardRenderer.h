#pragma once
// Drawing the card item list into pixels: one item, the tiled background,
// and the whole card. The editor's canvas, the card image for the service
// and the preview all draw through these, on a QImage at card pixels.
// Texts need a QGuiApplication (the offscreen platform serves).

#include "core/document/TCardItem.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <cstdint>

namespace kelvo {
class TUserInfo;
}

namespace kelvo::gfx {

// The colours an item needs beyond its own record.
struct ItemColors {
  std::uint32_t background = 0xFFFFFF; // the card background colour (text boxes)
  std::uint32_t selectionFrame = 0x808080;
};

// The colours of the document (background colour item, selection frame).
ItemColors DocumentColors(const TUserInfo &doc);

// Draws one item onto the target and updates its Width and Height; a hidden
// item is left alone. A picture is drawn at its own size: an opaque one by
// stretching its top-left (w - 1) x (h - 1) pixels over w x h, a transparent
// one pixel for pixel, leaving out its last column and row and every pixel
// of the item's key colour. A text (not blank) is written with its top-left
// corner at (Left, Top) in the item's font; a solid brush first paints the
// text's box in the card background colour, a clear brush leaves it alone.
// With editorMarks, a selected item gets a one-pixel frame on
// (Left, Top, Left + Width, Top + Height). A target that does not hold
// 0xAARRGGBB pixels is turned into Format_RGB32 first.
void DrawItem(TCardItem &item, QImage &target, bool editorMarks, const ItemColors &colors);
void DrawItem(const TUserInfo &doc, TCardItem &item, QImage &target, bool editorMarks);

// The Width and Height DrawItem would give the item (0 x 0 for a blank
// text), without drawing.
QSize ItemExtent(const TCardItem &item);

// The item alone on the card background colour, at its own size, as the
// editor drags it (no selection frame). A null image when it has no extent.
QImage ItemImage(const TCardItem &item, const ItemColors &colors);

// Erases a rectangle of the card (right and bottom excluded): copied from
// the background snapshot when the card has a background picture, filled
// with the background colour otherwise.
void EraseRect(const TUserInfo &doc, QImage &target, const QImage *snapshot, const QRect &rect);

// Fills the target with the background picture (item 899) when there is
// one: white first, then tiles stepping by (bw - 1) x (bh - 1) from the
// top-left corner until the card is covered. The snapshot, when given, gets
// the background alone: (W - 1) x (H - 1) pixels of the target's top-left.
// Without a background picture nothing changes (the snapshot neither).
void TileBackground(const TUserInfo &doc, QImage &target, QImage *snapshot = nullptr);
// Tiles a picture of bw x bh over an image the way the card's background is
// tiled (white first); the preview of the insert-picture page uses it too.
void TilePicture(const QImage &picture, QImage &target);

// How many tiles of a step cover a length: enough that the last one reaches
// the far edge. 0 when the step is not positive.
int TileCount(int length, int step);

// The whole card: the target becomes CardWidth x CardHeight, filled with the
// background colour, tiled, every visible content item drawn in list order,
// and a black one-pixel frame on its outermost pixels. editorMarks draws
// the selection frame as the editor's full repaint does.
void RenderCard(TUserInfo &doc, QImage &target, bool editorMarks = false, QImage *snapshot = nullptr);

// A one-pixel outline on (left, top, right, bottom), right and bottom
// excluded, as the card frame and the selection frame are drawn.
void FrameRect(QImage &target, int left, int top, int right, int bottom, std::uint32_t color);

} // namespace kelvo::gfx
