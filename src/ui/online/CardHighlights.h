#pragma once
// The card images of a deployment: the clean card (the current card image)
// and one image per clickable line with that line drawn in the link
// highlight colour. The link numbers end up in the items' key colours,
// where the layout upload carries them to the service.

#include <QImage>

#include <cstdint>

namespace kelvo {
class TUserInfo;
struct TCardItem;
} // namespace kelvo

namespace kelvo::ui {

class OnlineSession;

// Draws the card into the preview (CardWidth x CardHeight, black frame) and
// stores its GIF bytes as the main window's current card image.
void RenderCardImage(TUserInfo &doc, OnlineSession &session, QImage &preview);

// Draws an existing, picture-less item with a non-blank text in the link
// highlight colour at its place on the preview, gives it the link as its
// key colour and redraws the frame. False (nothing drawn) otherwise.
bool HighlightItem(TUserInfo &doc, TCardItem *item, int link, QImage &preview);

// Draws `item`'s text in `color` (clear background) without touching the
// item; the preview's hover uses it.
void DrawItemInColor(const TCardItem &item, std::uint32_t color, QImage &target);

// Sets the link numbers and fills the session's highlight image list from
// the click permissions; leaves the clean card in the preview and as the
// current card image.
void ComputeHighlights(TUserInfo &doc, OnlineSession &session, QImage &preview);

} // namespace kelvo::ui
