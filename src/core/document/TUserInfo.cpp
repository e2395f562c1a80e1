/*
 * Implements the card document's item list, its geometry item and profile block loading. Items are
 * owned through unique_ptr in a vector whose order is the drawing order, and they are found by a
 * linear search on their number. New content items cascade by the count of items not yet placed
 * and take the default style item's font and brush style. The card geometry is kept as
 * comma-separated text in a special item and read back one field at a time, each with its own
 * fallback.
 */
#include "core/document/TUserInfo.h"

#include "core/text/TLang.h"
#include "core/text/Utf8.h"

#include <algorithm>

namespace kelvo {

// NewCard runs in the constructor, so a new document starts in its new-card state; lang and
// metrics are held by reference.
TUserInfo::TUserInfo(const TLang &lang, const TextMetrics &metrics) : lang_(lang), metrics_(metrics) { NewCard(); }

// ---------------------------------------------------------------- items

std::size_t TUserInfo::indexOf(std::int32_t number) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i]->Number == number)
      return i;
  // size() is the not-found marker that callers compare against.
  return items_.size();
}

TCardItem *TUserInfo::FindItem(std::int32_t number) {
  const std::size_t i = indexOf(number);
  return i < items_.size() ? items_[i].get() : nullptr;
}

const TCardItem *TUserInfo::FindItem(std::int32_t number) const {
  const std::size_t i = indexOf(number);
  return i < items_.size() ? items_[i].get() : nullptr;
}

// Counts the content items that SetItemPos has never moved; the count sets where the next new item
// cascades.
int TUserInfo::unplacedContentCount() const {
  int k = 0;
  for (const auto &item : items_)
    if (!IsSpecialItem(item->Number) && !item->Placed)
      ++k;
  return k;
}

TCardItem *TUserInfo::appendItem(std::int32_t number, std::string text, std::optional<Bitmap> picture,
                                 const TCardItem *defaultStyle, int cascade) {
  auto item = std::make_unique<TCardItem>();
  item->Number = number;
  // Cascade 0 places an item at 10,10 and cascade 2 at 30,30; min keeps a huge cascade within
  // INT32_MAX.
  const long long pos = 10 + 10LL * cascade;
  item->Left = item->Top = static_cast<std::int32_t>(std::min<long long>(pos, INT32_MAX));
  item->Font = MakeCardFont("Arial", 8, kBlack);
  // Only numbers below 899 take the default style; special and picture items keep plain Arial 8
  // black.
  if (number < kBackgroundPictureItem && defaultStyle) {
    if (defaultStyle->Font) {
      const CardFont &d = *defaultStyle->Font;
      CardFont &f = *item->Font;
      f.Name = d.Name;
      f.SetSize(d.Size);
      f.Color = d.Color;
      f.Bold = d.Bold;
      f.Italic = d.Italic;
      f.Underline = d.Underline;
      f.StrikeOut = d.StrikeOut;
    }
    // Only the brush style is copied; the colour keeps CardBrush's default.
    if (defaultStyle->Brush) {
      CardBrush b;
      b.Style = defaultStyle->Brush->Style;
      item->Brush = b;
    }
  }
  if (picture) {
    item->KeyColor = static_cast<std::int32_t>(picture->transparentColor());
    item->Picture = std::move(picture);
  }
  item->Text = std::move(text);
  items_.push_back(std::move(item));
  return items_.back().get();
}

TCardItem *TUserInfo::StoreItemText(std::int32_t number, const std::string &text, std::optional<Bitmap> picture) {
  // The item's copy keeps the transparent colour the picture has now (a
  // picture without one set takes its bottom-left pixel's).
  if (picture)
    picture->setTransparentColor(picture->transparentColor());
  std::string t = TrimRight(text);
  t.resize(Utf8Prefix(t, kMaxDocumentText).size());
  // A null picture here removes any picture the existing item had.
  if (TCardItem *item = FindItem(number)) {
    item->Picture = std::move(picture);
    item->Text = std::move(t);
    return item;
  }
  // The default style item is looked up on each creation, so a style change affects only items
  // created after it.
  return appendItem(number, std::move(t), std::move(picture), FindItem(kDefaultStyleItem), unplacedContentCount());
}

TCardItem *TUserInfo::SetItemText(std::int32_t number, const std::string &text, const Bitmap *picture) {
  // The combined tag is built from the unfolded number, so this member's own label joins the
  // others before the item is stored under the folded number.
  const int m = FoldItemNumber(number);
  std::string t = AddressTagFamily(number) ? CombinedTagText(number, text) : text;
  std::optional<Bitmap> copy;
  if (picture)
    copy = *picture;
  return StoreItemText(m, t, std::move(copy));
}

void TUserInfo::RemoveItem(std::int32_t number) {
  const std::size_t i = indexOf(number);
  if (i < items_.size())
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
}

void TUserInfo::BringToFront(std::int32_t number) {
  const std::size_t i = indexOf(number);
  if (items_.size() < 2 || i >= items_.size())
    return;
  // Rotating [i, i+1, end) moves item i to the end, so it is drawn last and lies on top; the
  // others keep their order.
  std::rotate(items_.begin() + static_cast<std::ptrdiff_t>(i), items_.begin() + static_cast<std::ptrdiff_t>(i) + 1,
              items_.end());
}

void TUserInfo::SendToBack(std::int32_t number) {
  const std::size_t i = indexOf(number);
  if (items_.size() < 2 || i >= items_.size())
    return;
  // Rotating [begin, i, i+1) moves item i to the front, so it is drawn first, behind all others.
  std::rotate(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(i),
              items_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
}

void TUserInfo::SetItemPos(std::int32_t number, int left, int top) {
  if (TCardItem *item = FindItem(number)) {
    // Only an actual move marks the item placed; setting the same position leaves it counted for
    // cascading.
    if (item->Left != left || item->Top != top)
      item->Placed = true;
    item->Left = left;
    item->Top = top;
  }
}

void TUserInfo::SetItemFont(std::int32_t number, const CardFont &font, bool force) {
  if (TCardItem *item = FindItem(number))
    if (force || !item->Font)
      item->Font = font;
}

void TUserInfo::SetItemBrush(std::int32_t number, const CardBrush &brush, bool force) {
  if (TCardItem *item = FindItem(number))
    if (force || !item->Brush)
      item->Brush = brush;
}

void TUserInfo::SetItemTagShown(std::int32_t number, bool on) {
  if (TCardItem *item = FindItem(number))
    item->TagShown = on;
}

void TUserInfo::SetItemHidden(std::int32_t number, bool on) {
  if (TCardItem *item = FindItem(number))
    item->Hidden = on;
}

void TUserInfo::SetItemSelected(std::int32_t number, bool on) {
  TCardItem *target = FindItem(number);
  if (!target)
    return;
  // Selecting clears every item first, so at most one stays selected; deselecting touches only the
  // target.
  if (on)
    for (auto &item : items_)
      item->Selected = false;
  target->Selected = on;
}

TCardItem *TUserInfo::SelectedItem() {
  for (auto &item : items_)
    if (item->Selected)
      return item.get();
  return nullptr;
}

namespace {
// Sums of stored coordinates, kept inside the int range (a file may hold any
// 32-bit values).
int clampedSum(long long a, long long b) {
  const long long s = a + b;
  return s > INT32_MAX ? INT32_MAX : (s < INT32_MIN ? INT32_MIN : static_cast<int>(s));
}
} // namespace

// Right and Bottom use clamped sums; e.g. Left INT32_MAX with Width 5 gives Right INT32_MAX.
CardRect TUserInfo::ItemRect(const TCardItem &item) {
  return {item.Left, item.Top, clampedSum(item.Left, item.Width), clampedSum(item.Top, item.Height)};
}

int TUserInfo::ItemAtPoint(int x, int y) const {
  int hit = 0;
  for (const auto &item : items_) {
    if (IsSpecialItem(item->Number) || item->Hidden)
      continue;
    // long long keeps l + Width from overflowing; all four edges count as inside.
    const long long l = item->Left, t = item->Top;
    if (x < l || x > l + item->Width || y < t || y > t + item->Height)
      continue;
    // An item with no picture and only blank text cannot be hit.
    if (!item->Picture && Trim(item->Text).empty())
      continue;
    // The loop does not stop at a hit, so the last match, which is drawn on top, wins.
    hit = item->Number;
  }
  return hit;
}

int TUserInfo::ItemTextWidth(const TCardItem &item) const {
  if (item.Font)
    return metrics_.TextWidth(*item.Font, item.Text);
  // An item without a font is measured with the same Arial 8 black that new items get.
  return metrics_.TextWidth(MakeCardFont("Arial", 8, kBlack), item.Text);
}

int TUserInfo::MeasureItem(std::int32_t number, std::uint32_t color, unsigned style, int size) {
  TCardItem *item = FindItem(number);
  if (!item)
    return 0;
  // Each style bit selects one attribute, e.g. style 5 is bold and underline.
  item->Font = MakeCardFont("Arial", size, color, style & kStyleBold, style & kStyleItalic, style & kStyleUnderline,
                            style & kStyleStrikeOut);
  item->Height = metrics_.TextHeight(*item->Font, "M");
  item->Width = metrics_.TextWidth(*item->Font, item->Text);
  return item->Height;
}

int TUserInfo::NextPictureNumber() const {
  int highest = 0;
  for (const auto &item : items_)
    if (item->Number >= kFirstPictureItem && item->Number <= kLastPictureItem)
      highest = std::max(highest, static_cast<int>(item->Number));
  // The next number is one above the highest picture present, so gaps are not reused; e.g.
  // pictures 10000 and 10005 give 10006.
  return highest ? highest + 1 : kFirstPictureItem;
}

std::uint32_t TUserInfo::BackgroundColor() const {
  const TCardItem *item = FindItem(kBackgroundColorItem);
  if (!item || !item->Brush)
    return kWhite;
  return item->Brush->Color;
}

void TUserInfo::SetBackgroundColor(std::uint32_t color) {
  // The item is created first because SetItemBrush does nothing for a missing item.
  SetItemText(kBackgroundColorItem, "");
  SetItemBrush(kBackgroundColorItem, CardBrush{color, BrushStyle::Solid}, true);
}

// ---------------------------------------------------------------- geometry

CardGeometry TUserInfo::DefaultGeometry() const {
  // Units 2 has its own default size; 0, 1 and any other value share the other default.
  if (units == 2)
    return {12, 10, 321, 208};
  return {12, 10, 336, 192};
}

void TUserInfo::SetGeometry(const CardGeometry &g) {
  SetItemText(kCardGeometryItem, std::to_string(g.Left) + "," + std::to_string(g.Top) + "," +
                                     std::to_string(g.Width) + "," + std::to_string(g.Height));
}

// The text of one of the four fields of the geometry item: field 0 is the
// text before the first comma, fields 1 and 2 drop through the first comma
// once or twice and stop at the next, field 3 drops through three times and
// keeps the rest. Dropping through a missing comma drops nothing.
std::string TUserInfo::geometryField(int field) const {
  const TCardItem *item = FindItem(kCardGeometryItem);
  std::string s = item ? item->Text : std::string();
  auto drop = [](const std::string &t) {
    const auto p = t.find(',');
    return p == std::string::npos ? t : t.substr(p + 1);
  };
  auto upTo = [](const std::string &t) {
    const auto p = t.find(',');
    return p == std::string::npos ? t : t.substr(0, p);
  };
  // Example: "12,10,336,192" field 2 drops twice to "336,192" and keeps "336".
  for (int i = 0; i < field; ++i)
    s = drop(s);
  return field == 3 ? s : upTo(s);
}

namespace {
int geometryValue(const TUserInfo &doc, const std::string &field, int fallback) {
  const TCardItem *item = doc.FindItem(kCardGeometryItem);
  // An item text without any comma makes every field fall back; otherwise a field that does not
  // parse falls back on its own.
  if (!item || item->Text.find(',') == std::string::npos)
    return fallback;
  int v = 0;
  return ParseDecimal(field, v, true) ? v : fallback;
}
} // namespace

// Left and Top fall back to fixed values, while Width and Height follow DefaultGeometry and so
// depend on units.
int TUserInfo::CardLeft() const { return geometryValue(*this, geometryField(0), 12); }
int TUserInfo::CardTop() const { return geometryValue(*this, geometryField(1), 10); }
int TUserInfo::CardWidth() const { return geometryValue(*this, geometryField(2), DefaultGeometry().Width); }
int TUserInfo::CardHeight() const { return geometryValue(*this, geometryField(3), DefaultGeometry().Height); }

// ---------------------------------------------------------------- profile block

namespace {
std::int32_t readLe32(const std::uint8_t *p) {
  // The bytes are assembled little-endian by hand, so the result does not depend on host byte
  // order.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                   static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
}
} // namespace

bool TUserInfo::LoadProfileBlock(std::span<const std::uint8_t> block, std::string *error) {
  auto fail = [&](const char *why) {
    if (error)
      *error = why;
    return false;
  };
  // The store is cleared first, so after a failure it holds only the records read before the
  // failure.
  profile_.Clear();
  // Blocks of 7 bytes or fewer fail here; longer blocks that lack a complete end record fail the
  // end check below.
  if (block.size() <= 7)
    return fail("profile block too short");
  const std::int32_t count = readLe32(block.data());
  std::size_t pos = 4;
  long long read = 0;
  std::int32_t last = 0;
  bool sawAny = false;
  // Each record is a number, a length and then length bytes of text; subtracting from size never
  // wraps because pos never exceeds size.
  while (block.size() - pos >= 8) {
    const std::int32_t number = readLe32(block.data() + pos);
    const std::int32_t length = readLe32(block.data() + pos + 4);
    // A bad or overrunning length stops reading before the end record, so the end check then
    // fails.
    if (length < 0 || static_cast<std::size_t>(length) > kMaxDocumentText)
      break;
    if (block.size() - pos - 8 < static_cast<std::size_t>(length))
      break;
    const char *text = reinterpret_cast<const char *>(block.data() + pos + 8);
    profile_.Set(number, std::string(text, static_cast<std::size_t>(length)));
    pos += 8 + static_cast<std::size_t>(length);
    ++read;
    last = number;
    sawAny = true;
    // Any bytes after the end record are ignored.
    if (number == kProfileBlockEnd)
      break;
  }
  if (!sawAny || last != kProfileBlockEnd)
    return fail("profile block does not end with record 1488");
  // Example: count 3 with the end record read third succeeds, while count 2 fails even though
  // every record read stays stored.
  if (read != count)
    return fail("profile block record count does not match");
  if (error)
    error->clear();
  return true;
}

} // namespace kelvo
