/*
 * Geometry helpers for the graphics editor, all free functions with no state of their own.
 * Snapping and clamping adjust positions against the card or area size. RedrawClosure reads the
 * document's items to grow a dirty rectangle until it is closed under overlap.
 */
#include "core/editor/EditorRules.h"

#include <algorithm>

namespace kelvo::editor {

// Ties go back: with step 10, 23 becomes 20, 25 becomes 20 and 26 becomes 30. Division truncates
// toward zero, so negatives between -step and 0 snap to 0 (-7 gives rem -7, which yields 0).
int SnapValue(int position, int step) {
  if (step < kMinSnapStep)
    return position;
  const int q = position / step;
  const int rem = position - step * q;
  if (step / 2 >= rem)
    return position - rem;
  return position + (step - rem);
}

Point SnapPosition(Point position, int step, int cardWidth, int cardHeight) {
  if (step < kMinSnapStep)
    return position;
  const int x = SnapValue(position.x, step);
  const int y = SnapValue(position.y, step);
  // A snapped value of 0 or the full card size is rejected, and that coordinate keeps its
  // unsnapped value.
  if (x > 0 && x < cardWidth)
    position.x = x;
  if (y > 0 && y < cardHeight)
    position.y = y;
  return position;
}

namespace {
// The max is applied after the min, so the lower bound wins. For example, width 300 in a 200-wide
// card gives min(x, 199 - 300 = -101), then max(1, ...) = 1.
Point clampInside(Point p, int width, int height, int minLeft, int maxRight, int minTop, int maxBottom) {
  p.x = std::max(minLeft, std::min(p.x, maxRight - width));
  p.y = std::max(minTop, std::min(p.y, maxBottom - height));
  return p;
}
} // namespace

Point ClampDragPosition(Point position, int width, int height, int cardWidth, int cardHeight) {
  return clampInside(position, width, height, 1, cardWidth - 1, 1, cardHeight - 1);
}

Point ClampDropPosition(Point position, int width, int height, int cardWidth, int cardHeight) {
  return clampInside(position, width, height, 0, cardWidth, 0, cardHeight);
}

// For areaSize 400, a value of 399 reaches 398 and becomes 397. With areaSize 52, a value of 50
// stays 50 because kMinCardCorner wins.
int ClampSizeCorner(int value, int areaSize) {
  value = std::max(value, kMinCardCorner);
  if (value >= areaSize - 2)
    value = std::max(kMinCardCorner, areaSize - 3);
  return value;
}

Point ClampCardPosition(Point position, int width, int height, int areaWidth, int areaHeight) {
  return clampInside(position, width, height, 0, areaWidth, 0, areaHeight);
}

bool HasDrawableContent(const TUserInfo &doc) {
  for (const auto &item : doc.Items())
    if ((item->Number < 900 || item->Number > 999) && !item->Text.empty())
      return true;
  return false;
}

bool IsVisibleContent(const TCardItem &item) { return !IsSpecialItem(item.Number) && !item.Hidden; }

bool Intersects(const CardRect &a, const CardRect &b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

bool IsEmpty(const CardRect &r) { return r.Right <= r.Left || r.Bottom <= r.Top; }

CardRect Union(const CardRect &a, const CardRect &b) {
  if (IsEmpty(a))
    return b;
  if (IsEmpty(b))
    return a;
  return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
}

RedrawSet RedrawClosure(const TUserInfo &doc, const CardRect &start, const std::vector<std::int32_t> &skip) {
  RedrawSet out{start, {}};
  if (IsEmpty(start))
    return out;
  const auto &items = doc.Items();
  std::vector<bool> taken(items.size(), false);
  // Each growth of the area can make an item skipped earlier in the pass intersect, so passes
  // repeat until one adds no growth. Taken items are not revisited, and the area only grows, so
  // the loop ends.
  for (bool grew = true; grew;) {
    grew = false;
    for (std::size_t i = 0; i < items.size(); ++i) {
      const TCardItem &it = *items[i];
      if (taken[i] || !IsVisibleContent(it) || std::find(skip.begin(), skip.end(), it.Number) != skip.end())
        continue;
      const CardRect r = TUserInfo::ItemRect(it);
      if (IsEmpty(r) || !Intersects(r, out.area))
        continue;
      taken[i] = true;
      const CardRect grown = Union(out.area, r);
      if (!(grown == out.area)) {
        out.area = grown;
        grew = true;
      }
    }
  }
  // A second pass gathers the numbers so the output keeps list order, not the order items were
  // taken.
  for (std::size_t i = 0; i < items.size(); ++i)
    if (taken[i])
      out.items.push_back(items[i]->Number);
  return out;
}

int StyleIndex(bool bold, bool italic) {
  if (bold && italic)
    return 3;
  if (italic)
    return 2;
  return bold ? 1 : 0;
}

} // namespace kelvo::editor
