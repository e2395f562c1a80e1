#pragma once
// Placing a loaded picture on the card, in one of its two roles: as the
// card's background (items 899 and 906) or as a picture item the user can
// move (n and its unscaled copy n + 10000), clipped to the card or with the
// card grown to hold it. The insert-picture page, the editor's rescaling
// and kelvo-cli all go through these functions.

#include "core/document/Bitmap.h"
#include "core/document/TUserInfo.h"

#include <cstdint>
#include <string>

namespace kelvo::editor {

// The picture being inserted or rescaled, as the main window keeps it
// between the file dialog, the insert-picture page and the editor.
struct WorkPicture {
  Bitmap loaded;    // the picture as loaded, at its own size and format
  Bitmap scaled;    // the picture after scaling (a copy of `loaded` until scaled)
  std::string path; // the file it came from
};

// The modes of the insert-picture page.
inline constexpr int kInsertModeLarger = 60;
inline constexpr int kInsertModeFits = 61;
inline constexpr int kInsertModeResizeBackground = 77;

// Fits when the card is at least as wide and as high as the picture,
// larger otherwise.
int InsertPageMode(int cardWidth, int cardHeight, int pictureWidth, int pictureHeight);

// The bottom-right corner (r, b) of the part of a picture a picture item
// holds: the picture's size, limited to the card's size less 2 pixels
// (never below 1). The item's bitmap is one pixel larger each way.
struct ClipCorner {
  int r = 1;
  int b = 1;
  bool operator==(const ClipCorner &) const = default;
};
ClipCorner PictureClip(int pictureWidth, int pictureHeight, int cardWidth, int cardHeight);

// The transparent colour a newly inserted picture item takes: for a picture
// that is transparent as loaded (a GIF with a transparent index, a picture
// with alpha) the colour its transparent pixels were given; otherwise the
// colour of its top-left pixel, the usual background of a logo.
std::uint32_t NewPictureKeyColor(const Bitmap &picture);

// The 24-bit bitmap of a picture item: (r + 1) x (b + 1) holding the
// rectangle (0, 0, r, b) of `picture`. The last column and row are blank:
// white, or the key colour when the bitmap is transparent (so that they
// stay invisible). Takes the given transparent flag and colour.
Bitmap ClippedPicture(const Bitmap &picture, int cardWidth, int cardHeight, bool transparent,
                      std::uint32_t keyColor);

// Replaces the card's background: items 899 (the scaled picture) and 906
// (the picture as loaded with Left = percent, Top = method index and its
// loaded size) are made anew.
void PlaceBackground(TUserInfo &doc, const WorkPicture &picture, int methodIndex, int percent);

// Removes the background picture items 899 and 906; false when there was
// no background picture to remove.
bool ClearBackground(TUserInfo &doc);

struct PlacedPicture {
  int number = 0;          // the new picture item (0 when none could be made)
  bool cardResized = false; // the card grew to hold the picture
};

// Places the scaled picture as a new picture item at (1, 1), behind every
// other item, clipped to the card. With `adjustCard` the card first grows
// where the picture is wider (higher) than the card + 2: the card becomes
// the picture's size + 2 that way. The unscaled copy n + 10000 is made when
// missing. Selection and drawing are the caller's.
PlacedPicture PlacePictureItem(TUserInfo &doc, const WorkPicture &picture, bool adjustCard, int methodIndex,
                               int percent);

// After a rescale in the editor: the picture item takes the scaled picture,
// clipped to the card, keeping its text, place, flags, transparent flag and
// colour; its unscaled copy (made when missing) records percent and method.
// False when `number` is not a picture item.
bool ReplacePictureItem(TUserInfo &doc, int number, const WorkPicture &picture, int methodIndex, int percent);

} // namespace kelvo::editor
