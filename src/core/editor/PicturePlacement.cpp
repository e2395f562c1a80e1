/*
 * Places a loaded picture on the card either as the background or as a movable picture item, and
 * holds the sizing rules both use. Each placement writes two items: the shown bitmap (the scaled
 * picture, or the loaded one when no scaled copy exists) and an unscaled copy. The unscaled copy's
 * Left and Top hold the scale percent and method index rather than a position. PictureClip and
 * ClippedPicture limit a picture item to the card less two pixels. PlacePictureItem may grow the
 * card before clipping, so the clip uses the grown size.
 */
#include "core/editor/PicturePlacement.h"

#include <algorithm>

namespace kelvo::editor {

namespace {

// Keeps the red, green and blue bytes and clears the top byte.
constexpr std::uint32_t kRgbMask = 0x00FFFFFF;

// An empty scaled bitmap means no scaling has been done yet, so the loaded picture stands in for
// it.
const Bitmap &scaledOrLoaded(const WorkPicture &picture) {
  return picture.scaled.empty() ? picture.loaded : picture.scaled;
}

// The unscaled copy of a picture: the picture as loaded, the scale and the
// method that made the shown picture from it, and the loaded size.
void storeUnscaled(TUserInfo &doc, int number, const WorkPicture &picture, int methodIndex, int percent) {
  TCardItem *u = doc.SetItemText(number, picture.path, &picture.loaded);
  // When the item cannot be made, nothing is recorded.
  if (!u)
    return;
  // Left and Top hold the percent and method index, not a position, and Width and Height hold the
  // size as loaded.
  u->Left = percent;
  u->Top = methodIndex;
  u->Width = picture.loaded.width();
  u->Height = picture.loaded.height();
}

} // namespace

int InsertPageMode(int cardWidth, int cardHeight, int pictureWidth, int pictureHeight) {
  // A picture exactly the card's size counts as fitting.
  return cardWidth >= pictureWidth && cardHeight >= pictureHeight ? kInsertModeFits : kInsertModeLarger;
}

ClipCorner PictureClip(int pictureWidth, int pictureHeight, int cardWidth, int cardHeight) {
  // Example: a 500x300 picture on a 400x400 card gives r = min(500, 398) = 398 and b = min(300,
  // 398) = 300.
  const int r = pictureWidth < cardWidth - 2 ? pictureWidth : cardWidth - 2;
  const int b = pictureHeight < cardHeight - 2 ? pictureHeight : cardHeight - 2;
  return {std::max(1, r), std::max(1, b)};
}

std::uint32_t NewPictureKeyColor(const Bitmap &picture) {
  if (picture.transparent())
    return picture.transparentColor() & kRgbMask;
  return picture.pixel(0, 0) & kRgbMask;
}

Bitmap ClippedPicture(const Bitmap &picture, int cardWidth, int cardHeight, bool transparent,
                      std::uint32_t keyColor) {
  const ClipCorner c = PictureClip(picture.width(), picture.height(), cardWidth, cardHeight);
  // In that example the bitmap is 399x301.
  Bitmap out(c.r + 1, c.b + 1, 24);
  if (out.empty())
    return out;
  const std::uint32_t blank = transparent ? (keyColor & kRgbMask) : kWhite;
  // Column 398 and row 300 fall outside w = 398 and h = 300, so they take the blank colour.
  const int w = std::min(c.r, picture.width());
  const int h = std::min(c.b, picture.height());
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x)
      out.setPixel(x, y, x < w && y < h ? picture.pixel(x, y) : blank);
  out.setTransparent(transparent);
  out.setTransparentColor(keyColor);
  return out;
}

void PlaceBackground(TUserInfo &doc, const WorkPicture &picture, int methodIndex, int percent) {
  // Both background items are removed first, so neither keeps data from an earlier picture.
  doc.RemoveItem(kBackgroundPictureItem);
  doc.RemoveItem(kUnscaledBackgroundItem);
  doc.SetItemText(kBackgroundPictureItem, picture.path, &scaledOrLoaded(picture));
  storeUnscaled(doc, kUnscaledBackgroundItem, picture, methodIndex, percent);
}

bool ClearBackground(TUserInfo &doc) {
  // Checked before removal, because the result reports whether anything was there.
  const bool had = doc.FindItem(kBackgroundPictureItem) || doc.FindItem(kUnscaledBackgroundItem);
  doc.RemoveItem(kBackgroundPictureItem);
  doc.RemoveItem(kUnscaledBackgroundItem);
  return had;
}

PlacedPicture PlacePictureItem(TUserInfo &doc, const WorkPicture &picture, bool adjustCard, int methodIndex,
                               int percent) {
  PlacedPicture placed;
  const Bitmap &scaled = scaledOrLoaded(picture);
  if (scaled.empty())
    return placed;
  if (adjustCard) {
    CardGeometry g = doc.Geometry();
    const CardGeometry before = g;
    // The card grows only on an axis where the picture exceeds it by more than 2, and only to
    // picture + 2, so it never shrinks.
    if (scaled.width() > g.Width + 2)
      g.Width = scaled.width() + 2;
    if (scaled.height() > g.Height + 2)
      g.Height = scaled.height() + 2;
    if (g != before) {
      doc.SetGeometry(g);
      placed.cardResized = true;
    }
  }
  const int n = doc.NextPictureNumber();
  // With no free number the result has number 0, but cardResized may still be true because the
  // card has already grown.
  if (n > kLastPictureItem)
    return placed;
  // A picture transparent as loaded stays transparent with the colour its
  // transparent pixels were given; any other is opaque.
  const Bitmap &keySource = !scaled.transparent() && picture.loaded.transparent() ? picture.loaded : scaled;
  // The card size is read after any growth above, so a grown card clips the picture less.
  const Bitmap clipped = ClippedPicture(scaled, doc.CardWidth(), doc.CardHeight(), keySource.transparent(),
                                        NewPictureKeyColor(keySource));
  TCardItem *item = doc.SetItemText(n, picture.path, &clipped);
  if (!item)
    return placed;
  doc.SendToBack(n);
  doc.SetItemPos(n, 1, 1);
  // The item is looked up again by number after the move and reorder, not through the earlier
  // pointer.
  item = doc.FindItem(n);
  item->Placed = true;
  item->Width = clipped.width();
  item->Height = clipped.height();
  // An existing unscaled copy keeps the percent and method it already records.
  if (!doc.FindItem(n + kUnscaledPictureOffset))
    storeUnscaled(doc, n + kUnscaledPictureOffset, picture, methodIndex, percent);
  placed.number = n;
  return placed;
}

bool ReplacePictureItem(TUserInfo &doc, int number, const WorkPicture &picture, int methodIndex, int percent) {
  TCardItem *item = doc.FindItem(number);
  const Bitmap &scaled = scaledOrLoaded(picture);
  if (!item || !item->Picture || scaled.empty())
    return false;
  // The transparent flag and colour come from the item's current bitmap, not from the new picture.
  const Bitmap clipped = ClippedPicture(scaled, doc.CardWidth(), doc.CardHeight(), item->Picture->transparent(),
                                        item->Picture->transparentColor());
  // The item's text is copied before the item is rewritten, and serves as both the new text and
  // the unscaled copy's path.
  const std::string text = item->Text;
  item = doc.SetItemText(number, text, &clipped);
  item->Width = clipped.width();
  item->Height = clipped.height();
  TCardItem *unscaled = doc.FindItem(number + kUnscaledPictureOffset);
  if (!unscaled) {
    // The copy is built from the loaded picture with no scaled bitmap and the item's text as its
    // path.
    storeUnscaled(doc, number + kUnscaledPictureOffset, {picture.loaded, {}, text}, methodIndex, percent);
  } else {
    unscaled->Left = percent;
    unscaled->Top = methodIndex;
  }
  return true;
}

} // namespace kelvo::editor
