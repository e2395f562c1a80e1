/*
 * Draws the card and its highlight images for the online session. ComputeHighlights clears the key
 * colours and renders the clean card once. Then, for each permitted email or web line and each
 * address row, it draws the highlighted items on the preview, encodes the result into that link's
 * entry of session.highlights and restores the clean image. Entries for links where nothing was
 * drawn stay empty.
 */
#include "ui/online/CardHighlights.h"

#include "core/document/TUserInfo.h"
#include "core/online/HighlightPlan.h"
#include "core/online/MapAddress.h"
#include "core/service/ServiceRequest.h"
#include "gfx/BitmapImage.h"
#include "gfx/CardRenderer.h"
#include "gfx/CardText.h"
#include "ui/online/OnlineSession.h"
#include "ui/shell/TForm1.h"

namespace kelvo::ui {

namespace {

std::vector<std::uint8_t> gifOf(const QImage &preview) { return gfx::CardImageOf(preview); }

bool blank(const std::string &text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

void redrawFrame(TUserInfo &doc, QImage &preview) {
  gfx::FrameRect(preview, 0, 0, doc.CardWidth(), doc.CardHeight(), 0x000000);
}

} // namespace

void RenderCardImage(TUserInfo &doc, OnlineSession &session, QImage &preview) {
  gfx::RenderCard(doc, preview);
  session.main().cardImage = gifOf(preview);
}

void DrawItemInColor(const TCardItem &item, std::uint32_t color, QImage &target) {
  TCardItem copy = item;
  CardFont font = gfx::ItemCardFont(item);
  font.Color = color;
  copy.Font = font;
  // A clear brush keeps the card visible behind the recoloured text, and selection and hidden
  // state are dropped so the copy draws plainly.
  copy.Brush = CardBrush{0xFFFFFF, BrushStyle::Clear};
  copy.Selected = false;
  copy.Hidden = false;
  gfx::DrawItem(copy, target, false, gfx::ItemColors{});
}

bool HighlightItem(TUserInfo &doc, TCardItem *item, int link, QImage &preview) {
  if (!item || item->Picture || blank(item->Text))
    return false;
  DrawItemInColor(*item, doc.linkHighlightColor, preview);
  item->KeyColor = link;
  redrawFrame(doc, preview);
  return true;
}

void ComputeHighlights(TUserInfo &doc, OnlineSession &session, QImage &preview) {
  for (const auto &item : doc.Items())
    if (item->Number < 899 && !item->Picture)
      item->KeyColor = 0;
  // The clean card is drawn and encoded once; every highlight image starts
  // from a copy of it (the key colours set here do not change how the card
  // draws: only pictures use theirs).
  RenderCardImage(doc, session, preview);
  const QImage clean = preview;
  const auto highlighted = [&](std::vector<std::uint8_t> &entry) {
    entry = gifOf(preview);
    preview = clean;
  };
  const auto &perm = doc.clickPermissions;
  for (int link = 1; link <= kLastEmailWebIndex; ++link) {
    auto &entry = session.highlights[static_cast<std::size_t>(link)];
    entry.clear();
    TCardItem *item = doc.FindItem(EmailWebLineOfLink(link));
    if (!item || !LineClickAllowed(item->Text, perm))
      continue;
    bool drawn = HighlightItem(doc, item, link, preview);
    // When the line shows its tag, the item numbered one lower is highlighted with the same link.
    // HighlightItem is called before the ||, so it always runs.
    if (item->TagShown)
      drawn = HighlightItem(doc, doc.FindItem(item->Number - 1), link, preview) || drawn;
    if (drawn)
      highlighted(entry);
  }
  for (int j = 1; j <= kLastAddressIndex; ++j)
    session.highlights[static_cast<std::size_t>(kLastEmailWebIndex + j)].clear();
  if (perm[kClickStreet]) {
    for (const AddressRow &row : kAddressRows) {
      bool drawn = false;
      for (int number : AddressHighlightItems(row))
        drawn = HighlightItem(doc, doc.FindItem(number), row.link, preview) || drawn;
      if (drawn)
        highlighted(session.highlights[static_cast<std::size_t>(kLastEmailWebIndex + row.link - 1000)]);
    }
  }
}

} // namespace kelvo::ui
