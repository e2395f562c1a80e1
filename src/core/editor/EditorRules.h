#pragma once
// The arithmetic of the graphics editor that needs no painter: snapping a
// dropped item to the grid, keeping a dragged item on the card, the floor
// of the card size tool, and which items a redraw must repaint.

#include "core/document/TUserInfo.h"

#include <cstdint>
#include <vector>

namespace kelvo::editor {

// The card size tool never makes the card reach less than this in the
// card area.
inline constexpr int kMinCardCorner = 50;

// A snap step below this does not snap.
inline constexpr int kMinSnapStep = 2;

// The snapped value of one coordinate: back to the grid line when the
// remainder is at most half the step, forward otherwise.
int SnapValue(int position, int step);

// A dropped position after snapping: each coordinate takes its snapped
// value only when that stays strictly inside the card (1 .. size - 1).
struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point &) const = default;
};
Point SnapPosition(Point position, int step, int cardWidth, int cardHeight);

// While dragging: the item (width x height) at `position` is kept strictly
// inside the card frame (left and top at least 1, right at most
// cardWidth - 1, bottom at most cardHeight - 1). Left and top win when the
// item is larger than the card.
Point ClampDragPosition(Point position, int width, int height, int cardWidth, int cardHeight);

// On release: left and top at least 0, right at most cardWidth, bottom at
// most cardHeight (left and top win again).
Point ClampDropPosition(Point position, int width, int height, int cardWidth, int cardHeight);

// The lower-right corner of the card size tool in the enlarged canvas: at
// least kMinCardCorner, and a value reaching areaSize - 2 becomes
// areaSize - 3.
int ClampSizeCorner(int value, int areaSize);

// Keeps a card image (width x height) at `position` entirely inside an
// area of areaWidth x areaHeight (the position tool).
Point ClampCardPosition(Point position, int width, int height, int areaWidth, int areaHeight);

// True when the card holds something the editor draws: an item outside
// 900..999 with a non-empty text.
bool HasDrawableContent(const TUserInfo &doc);

// A visible content item: not special, not hidden.
bool IsVisibleContent(const TCardItem &item);

// True when two rectangles (right and bottom excluded) share a pixel.
bool Intersects(const CardRect &a, const CardRect &b);

// What a redraw paints: the area to erase and the items to draw whole, in
// list order. Every visible content item touching the area is drawn, and
// the area grows to cover each one until no other item touches it, so
// erasing the area and drawing the items gives exactly the full repaint's
// pixels there. Items in `skip` (an item and its tag being dragged) are
// left out.
struct RedrawSet {
  CardRect area;
  std::vector<std::int32_t> items;
};
RedrawSet RedrawClosure(const TUserInfo &doc, const CardRect &start, const std::vector<std::int32_t> &skip = {});

// The smallest rectangle holding both (an empty one counts as nothing).
CardRect Union(const CardRect &a, const CardRect &b);
bool IsEmpty(const CardRect &r);

// The text-state style index of a font: 3 bold italic, 2 italic, 1 bold, 0.
int StyleIndex(bool bold, bool italic);

} // namespace kelvo::editor
