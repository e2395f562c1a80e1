// The editor's canvas: full and incremental redraws, the Move tool's drag,
// the one-shot tools' press and release, and the card's Size and Position.

#include "ui/editor/graphics/TFrame3.h"

#include "core/document/EntryNumbering.h"
#include "core/editor/EditorRules.h"
#include "core/text/TLang.h"
#include "gfx/CardRenderer.h"
#include "ui/common/QtColor.h"
#include "ui/common/QtText.h"
#include "ui/editor/graphics/CardCanvas.h"
#include "ui/shell/TForm1.h"

#include <QAction>
#include <QLabel>
#include <QPainter>

namespace kelvo::ui {

using editor::Point;

namespace {

QRect toQRect(const CardRect &r) { return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top); }

CardRect moved(const CardRect &r, int dx, int dy) { return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy}; }

} // namespace

QImage &TFrame3::canvas() { return Image1->picture(); }

const QImage &TFrame3::canvasImage() const { return Image1->picture(); }

// Skipped while a Size or Position drag runs, since the canvas then holds the enlarged view that
// cardPress built. Otherwise the whole card is rendered into a fresh image, snapshot_ is refilled
// as the background for later partial erases, and painted_ is rebuilt from nothing so that it
// holds each visible item's rectangle as drawn now.
void TFrame3::RepaintCard() {
  if (cardDragging_)
    return;
  QImage image;
  // Reset before rendering so the snapshot holds only what this render writes into it.
  snapshot_ = QImage();
  gfx::RenderCard(doc_, image, true, &snapshot_);
  painted_.clear();
  for (const auto &item : doc_.Items())
    if (editor::IsVisibleContent(*item))
      painted_[item->Number] = TUserInfo::ItemRect(*item);
  Image1->setPicture(std::move(image));
  // The canvas widget sits at the card's own offset within the panel.
  Image1->move(doc_.CardLeft(), doc_.CardTop());
  Image1->show();
  Panel1->show();
  UpdateHintsVisibility();
}

void TFrame3::ClearSelection() {
  SelectItem(0);
  clearTextState();
  RepaintCard();
}

void TFrame3::eraseRect(const QRect &r) {
  // The background snapshot is passed when one exists, otherwise null.
  gfx::EraseRect(doc_, canvas(), snapshot_.isNull() ? nullptr : &snapshot_, r);
}

void TFrame3::drawOutline() {
  gfx::FrameRect(canvas(), 0, 0, canvas().width(), canvas().height(), kBlack);
}

// Redraws one region without rendering the whole card. RedrawClosure widens the area by the items
// that overlap it and lists the items to draw; the numbers in skip are handed to it, which the
// drag and erase paths use for items that must not be redrawn from the document. An empty area, or
// a canvas not yet made, does nothing.
void TFrame3::repaintArea(const CardRect &area, const std::vector<std::int32_t> &skip) {
  if (editor::IsEmpty(area) || canvas().isNull())
    return;
  const editor::RedrawSet set = editor::RedrawClosure(doc_, area, skip);
  // The widened area is clipped to the canvas, and nothing is done if it lies wholly outside.
  const QRect r = toQRect(set.area).intersected(canvas().rect());
  if (r.isEmpty())
    return;
  eraseRect(r);
  const gfx::ItemColors colors = gfx::DocumentColors(doc_);
  for (std::int32_t number : set.items) {
    TCardItem *item = doc_.FindItem(number);
    gfx::DrawItem(*item, canvas(), true, colors);
    // Each redrawn item's rectangle is recorded so that a later redraw or erase covers where it
    // really sits on the canvas.
    painted_[number] = TUserInfo::ItemRect(*item);
  }
  const int w = canvas().width(), h = canvas().height();
  // The outline is drawn again only when the cleared region touches the canvas border, because
  // erasing there wiped part of it; QRect right() and bottom() are inclusive, hence w - 1 and h -
  // 1.
  if (r.left() <= 0 || r.top() <= 0 || r.right() >= w - 1 || r.bottom() >= h - 1)
    drawOutline();
  // Only the changed region is pushed to the widget.
  Image1->showArea(r);
}

void TFrame3::RedrawItem(int number, bool updateLists) {
  markModified();
  Image1->show();
  Panel1->show();
  TCardItem *item = doc_.FindItem(number);
  // The area to repaint joins where the item was last painted with where it will be now, so a
  // move, a new text or a new font leaves no stale pixels. The old painted_ entry is dropped here;
  // repaintArea records it again if the item is drawn, so a hidden or deleted item is only erased.
  CardRect area{};
  if (auto it = painted_.find(number); it != painted_.end()) {
    area = it->second;
    painted_.erase(it);
  }
  if (item && editor::IsVisibleContent(*item)) {
    // The item's extent in its current text and font, so that the erased
    // area covers where it is about to be drawn.
    const QSize extent = gfx::ItemExtent(*item);
    item->Width = extent.width();
    item->Height = extent.height();
    area = editor::Union(area, TUserInfo::ItemRect(*item));
  }
  repaintArea(area);
  // The text lists are refreshed only on request and only for text items.
  if (updateLists && item && !item->Picture)
    showTextState(item);
}

void TFrame3::EraseItemArea(int number) {
  const TCardItem *item = doc_.FindItem(number);
  // Joins the item's current rectangle with its last painted one and skips the item itself, so
  // that after it is hidden the area shows only the background and the other items. An unknown
  // number with no painted entry gives an empty area, which repaintArea ignores.
  CardRect area = item ? TUserInfo::ItemRect(*item) : CardRect{};
  if (auto it = painted_.find(number); it != painted_.end()) {
    area = editor::Union(area, it->second);
    painted_.erase(it);
  }
  repaintArea(area, {number});
}

void TFrame3::SelectItem(int number) {
  TCardItem *before = doc_.SelectedItem();
  // The old selection is cleared and repainted only when it differs from the new one; the new
  // selection is not repainted here, so callers repaint it. Number 0 means no selection.
  if (before && before->Number != number) {
    before->Selected = false;
    repaintArea(TUserInfo::ItemRect(*before));
  }
  if (number != 0)
    doc_.SetItemSelected(number, true);
  else if (before)
    before->Selected = false;
}

void TFrame3::showCoordinates(const TCardItem &item) {
  QAction *coords = main_.menuItem("coords1");
  // Shown only when the status panel exists and the coordinates menu entry is checked; the labels
  // are language texts 1460 to 1463, each followed by Left, Top, Right and Bottom.
  if (!main_.StatusPanel0 || !coords || !coords->isChecked())
    return;
  const TLang &lang = main_.lang();
  const CardRect r = TUserInfo::ItemRect(item);
  main_.StatusPanel0->setText(QStringLiteral("%1=%2 %3=%4 %5=%6 %7=%8")
                                  .arg(toQString(lang.GetText(1460)))
                                  .arg(r.Left)
                                  .arg(toQString(lang.GetText(1461)))
                                  .arg(r.Top)
                                  .arg(toQString(lang.GetText(1462)))
                                  .arg(r.Right)
                                  .arg(toQString(lang.GetText(1463)))
                                  .arg(r.Bottom));
}

void TFrame3::showColourAt(QPoint p) {
  QAction *colours = main_.menuItem("colors1");
  // Points outside the canvas are ignored, so pixel() is never read out of range.
  if (!main_.StatusPanel0 || !colours || !colours->isChecked() || !canvas().rect().contains(p))
    return;
  const TLang &lang = main_.lang();
  const QRgb rgb = canvas().pixel(p);
  main_.StatusPanel0->setText(QStringLiteral("%1=%2 %3=%4 %5=%6")
                                  .arg(toQString(lang.GetText(1464)))
                                  .arg(qRed(rgb))
                                  .arg(toQString(lang.GetText(1465)))
                                  .arg(qGreen(rgb))
                                  .arg(toQString(lang.GetText(1466)))
                                  .arg(qBlue(rgb)));
}

void TFrame3::canvasMouse(int stepValue, QPoint p, Qt::MouseButtons buttons) {
  const auto step = static_cast<CardCanvas::MouseStep>(stepValue);
  // For Size and Position, a move or release counts only after a press has started the card drag.
  if (tool_ == Tool::Size || tool_ == Tool::Position) {
    if (step == CardCanvas::MouseStep::Press)
      cardPress(p);
    else if (step == CardCanvas::MouseStep::Move && cardDragging_)
      cardDrag(p);
    else if (step == CardCanvas::MouseStep::Release && cardDragging_)
      cardRelease(p);
    return;
  }
  if (tool_ == Tool::Move) {
    if (step == CardCanvas::MouseStep::Press)
      movePress(p);
    else if (step == CardCanvas::MouseStep::Move) {
      // Dragging needs an item press and the left button; hovering with no press shows the colour
      // under the mouse. Any other step is taken as the release.
      if (pressed_ && (buttons & Qt::LeftButton))
        moveDrag(p);
      else if (!pressed_)
        showColourAt(p);
    } else
      moveRelease(p);
    return;
  }
  // A one-shot tool waiting for an item: the press frames it, a release on
  // the same item applies the action.
  if (step == CardCanvas::MouseStep::Press) {
    // pressed_ holds the framed item's number, or 0 when the press hit no item.
    pressed_ = doc_.ItemAtPoint(p.x(), p.y());
    if (const TCardItem *item = doc_.FindItem(pressed_)) {
      const CardRect r = TUserInfo::ItemRect(*item);
      gfx::FrameRect(canvas(), r.Left, r.Top, r.Right, r.Bottom, kGrey);
      // The shown area is grown by one pixel on each side so the frame's edge is pushed too.
      Image1->showArea(toQRect(r).adjusted(-1, -1, 1, 1));
    }
  } else if (step == CardCanvas::MouseStep::Release) {
    const int pressed = pressed_;
    // Cleared before acting, so a release with no press after it does nothing.
    pressed_ = 0;
    if (!pressed)
      return;
    // A release on another item or on empty card cancels: redrawing the item's area paints over
    // the grey frame.
    if (doc_.ItemAtPoint(p.x(), p.y()) == pressed) {
      applyTool(tool_, pressed, false);
      setTool(Tool::Move);
    } else if (const TCardItem *item = doc_.FindItem(pressed)) {
      repaintArea(TUserInfo::ItemRect(*item));
    }
  }
}

void TFrame3::movePress(QPoint p) {
  const int number = doc_.ItemAtPoint(p.x(), p.y());
  // Selecting first repaints the previous selection. pressed_ stays 0 until the press proves to be
  // on an item, so a click on empty card leaves moveDrag idle and moveRelease only repaints the
  // card.
  SelectItem(number);
  pressed_ = 0;
  TCardItem *item = doc_.FindItem(number);
  if (!item) {
    clearTextState();
    leavePictureState();
    if (main_.StatusPanel0)
      main_.StatusPanel0->clear();
    return;
  }
  if (item->Picture) {
    clearTextState();
    showPictureState(number);
  } else {
    leavePictureState();
    showTextState(item);
  }
  const gfx::ItemColors colors = gfx::DocumentColors(doc_);
  // Rendered once per press, with a grey frame, and stamped onto the canvas at each drag step.
  dragImage_ = gfx::ItemImage(*item, colors);
  if (!dragImage_.isNull())
    gfx::FrameRect(dragImage_, 0, 0, dragImage_.width(), dragImage_.height(), kGrey);
  repaintArea(TUserInfo::ItemRect(*item));
  showCoordinates(*item);
  pressed_ = number;
  pressPoint_ = p;
  pressRect_ = TUserInfo::ItemRect(*item);
  dragRect_ = pressRect_;
  // The item's tag travels with it: drawn when shown, moved unseen when
  // hidden.
  tag_ = 0;
  tagShown_ = false;
  tagImage_ = QImage();
  // The tag is carried when it is shown (the item's TagShown is on and the tag is not hidden) or
  // when it is hidden; a visible tag whose value has TagShown off is left in place.
  if (const int t = TagItemOf(number); t != 0 && t != number) {
    if (TCardItem *tag = doc_.FindItem(t)) {
      tagShown_ = item->TagShown && !tag->Hidden;
      if (tagShown_ || tag->Hidden) {
        tag_ = t;
        tagRect_ = TUserInfo::ItemRect(*tag);
        tagDragRect_ = tagRect_;
        if (tagShown_)
          tagImage_ = gfx::ItemImage(*tag, colors);
      }
    }
  }
}

void TFrame3::moveDrag(QPoint p) {
  const int w = pressRect_.Right - pressRect_.Left, h = pressRect_.Bottom - pressRect_.Top;
  // The target is the pressed rectangle moved by the mouse offset, clamped to the canvas. Example:
  // a press at (100,50) on an item whose top-left is (80,40), then the mouse at (130,60), gives
  // (110,50), so dx 30 and dy 10 unless clamped.
  const Point at = editor::ClampDragPosition({pressRect_.Left + p.x() - pressPoint_.x(), pressRect_.Top + p.y() - pressPoint_.y()},
                                             w, h, canvas().width(), canvas().height());
  const int dx = at.x - pressRect_.Left, dy = at.y - pressRect_.Top;
  // The previous drag rectangle is included so the image drawn there last step is wiped.
  CardRect area = editor::Union(dragRect_, moved(pressRect_, dx, dy));
  dragRect_ = moved(pressRect_, dx, dy);
  // The dragged item and its shown tag are skipped, because the document still has them at the
  // press position; they are drawn from the cached images on top instead.
  std::vector<std::int32_t> skip = {pressed_};
  if (tag_ && tagShown_) {
    area = editor::Union(area, tagDragRect_);
    tagDragRect_ = moved(tagRect_, dx, dy);
    area = editor::Union(area, tagDragRect_);
    skip.push_back(tag_);
  }
  repaintArea(area, skip);
  QPainter painter(&canvas());
  if (!dragImage_.isNull())
    painter.drawImage(dragRect_.Left, dragRect_.Top, dragImage_);
  if (tag_ && tagShown_ && !tagImage_.isNull())
    painter.drawImage(tagDragRect_.Left, tagDragRect_.Top, tagImage_);
  painter.end();
  Image1->showArea(toQRect(dragRect_));
  if (tag_ && tagShown_)
    Image1->showArea(toQRect(tagDragRect_));
  // showCoordinates reads an item, so the drag position is put into an unsaved TCardItem.
  TCardItem shown;
  shown.Left = dragRect_.Left;
  shown.Top = dragRect_.Top;
  shown.Width = w;
  shown.Height = h;
  showCoordinates(shown);
}

void TFrame3::moveRelease(QPoint p) {
  const int number = pressed_;
  pressed_ = 0;
  // With no item pressed, the whole card is repainted.
  if (!number) {
    RepaintCard();
    return;
  }
  const int w = pressRect_.Right - pressRect_.Left, h = pressRect_.Bottom - pressRect_.Top;
  const int cw = canvas().width(), ch = canvas().height();
  // The drop is clamped by its own rule and then snapped to the document's snapStep, so the final
  // place can differ from the last drag frame; the area covers the last frame, the original place
  // and the final place.
  Point at = editor::ClampDropPosition({pressRect_.Left + p.x() - pressPoint_.x(), pressRect_.Top + p.y() - pressPoint_.y()},
                                       w, h, cw, ch);
  at = editor::SnapPosition(at, doc_.snapStep, cw, ch);
  const int dx = at.x - pressRect_.Left, dy = at.y - pressRect_.Top;
  doc_.SetItemPos(number, at.x, at.y);
  doc_.SetItemSelected(number, true);
  CardRect area = editor::Union(dragRect_, editor::Union(pressRect_, moved(pressRect_, dx, dy)));
  if (tag_) {
    // A hidden tag is moved by the same offset, with nothing drawn.
    doc_.SetItemPos(tag_, tagRect_.Left + dx, tagRect_.Top + dy);
    if (tagShown_)
      area = editor::Union(area, editor::Union(tagDragRect_, editor::Union(tagRect_, moved(tagRect_, dx, dy))));
  }
  repaintArea(area);
  // The outline is drawn and the whole canvas pushed whatever the area was.
  drawOutline();
  Image1->showArea(canvas().rect());
  if (const TCardItem *item = doc_.FindItem(number))
    showCoordinates(*item);
  dragImage_ = QImage();
  tagImage_ = QImage();
  // Cleared so the next press looks for the tag again.
  tag_ = 0;
  markModified();
  if (openItemPageHook())
    openItemPageHook()(main_, number, false);
}

void TFrame3::cardPress(QPoint p) {
  // Set first so that RepaintCard stays out until the release. The canvas and the geometry are
  // saved, and the widget's picture becomes an image filling Panel3 less a 2-pixel margin, with
  // the card drawn at its current offset; cardNow_ tracks the card in that image's coordinates,
  // hence the -2. max(1, ...) keeps the image non-empty on a tiny panel.
  cardDragging_ = true;
  UpdateHintsVisibility();
  cardSnapshot_ = canvas().copy();
  cardBefore_ = doc_.Geometry();
  const QRect area(2, 2, std::max(1, Panel3->width() - 4), std::max(1, Panel3->height() - 4));
  cardNow_ = QRect(cardBefore_.Left - 2, cardBefore_.Top - 2, cardBefore_.Width, cardBefore_.Height);
  cardPressOffset_ = p;
  QImage enlarged(area.size(), QImage::Format_RGB32);
  enlarged.fill(main_.SchemeColor(3));
  QPainter(&enlarged).drawImage(cardNow_.topLeft(), cardSnapshot_);
  Image1->setPicture(std::move(enlarged));
  Image1->move(area.topLeft());
}

void TFrame3::cardDrag(QPoint p) {
  QImage &c = canvas();
  QPainter painter(&c);
  if (tool_ == Tool::Size) {
    // The new bottom-right corner is clamped to the panel, and the width and height are kept at
    // least 1.
    const int x = editor::ClampSizeCorner(p.x(), Panel3->width());
    const int y = editor::ClampSizeCorner(p.y(), Panel3->height());
    cardNow_.setWidth(std::max(1, x - cardNow_.left()));
    cardNow_.setHeight(std::max(1, y - cardNow_.top()));
    // Layers: the scheme colour, then the new extent in the card's background colour, then the old
    // card image on top, then a black frame with a selection-coloured frame inside it.
    c.fill(main_.SchemeColor(3));
    painter.fillRect(cardNow_, toQColor(doc_.BackgroundColor()));
    painter.drawImage(QPoint(cardBefore_.Left - 2, cardBefore_.Top - 2), cardSnapshot_);
    painter.end();
    // FrameRect takes exclusive right and bottom edges, while QRect's are inclusive, hence the +1.
    gfx::FrameRect(c, cardNow_.left(), cardNow_.top(), cardNow_.right() + 1, cardNow_.bottom() + 1, kBlack);
    gfx::FrameRect(c, cardNow_.left() + 1, cardNow_.top() + 1, cardNow_.right(), cardNow_.bottom(),
                   doc_.selectionFrameColor);
    if (main_.StatusPanel0)
      main_.StatusPanel0->setText(QStringLiteral("%1 x %2").arg(cardNow_.width()).arg(cardNow_.height()));
  } else {
    // The card's top-left follows the mouse less the press point, clamped to the canvas.
    const Point at = editor::ClampCardPosition({p.x() - cardPressOffset_.x(), p.y() - cardPressOffset_.y()},
                                               cardNow_.width(), cardNow_.height(), c.width(), c.height());
    cardNow_.moveTo(at.x, at.y);
    c.fill(main_.SchemeColor(3));
    painter.drawImage(cardNow_.topLeft(), cardSnapshot_);
  }
  Image1->update();
}

void TFrame3::cardRelease(QPoint p) {
  // One last drag step, so that cardNow_ matches the release point. cardDragging_ is cleared
  // before RepaintCard so that the repaint runs.
  cardDrag(p);
  cardDragging_ = false;
  CardGeometry g = cardBefore_;
  if (tool_ == Tool::Size) {
    // Size changes only the width and height, and the card is rendered anew at the new size.
    g.Width = cardNow_.width();
    g.Height = cardNow_.height();
    doc_.SetGeometry(g);
    doc_.SetShownCard(g);
    RepaintCard();
    if (main_.StatusPanel0)
      main_.StatusPanel0->setText(QStringLiteral("%1 x %2").arg(g.Width).arg(g.Height));
  } else {
    // Position changes only the left and top; +2 undoes the margin, and the saved image is shown
    // again with no new render.
    g.Left = cardNow_.left() + 2;
    g.Top = cardNow_.top() + 2;
    doc_.SetGeometry(g);
    doc_.SetShownCard(g);
    Image1->setPicture(cardSnapshot_);
    Image1->move(g.Left, g.Top);
  }
  cardSnapshot_ = QImage();
  UpdateHintsVisibility();
  markModified();
  setTool(Tool::Move);
}

} // namespace kelvo::ui
