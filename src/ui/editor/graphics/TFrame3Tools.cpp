// The editor's tools: the one-shot actions, background colour, inserting a
// picture, the text-state lists and the picture state.

#include "ui/editor/graphics/TFrame3.h"

#include "core/document/EntryNumbering.h"
#include "core/editor/EditorRules.h"
#include "core/editor/PicturePlacement.h"
#include "core/text/TLang.h"
#include "gfx/CardRenderer.h"
#include "gfx/CardText.h"
#include "gfx/PictureLoader.h"
#include "ui/common/ColorDialogs.h"
#include "ui/common/FileDialogs.h"
#include "ui/common/FontDialogs.h"
#include "ui/common/MessageBoxes.h"
#include "ui/common/PanelButton.h"
#include "ui/common/QtColor.h"
#include "ui/common/QtText.h"
#include "ui/editor/graphics/CardCanvas.h"
#include "ui/common/ColourList.h"
#include "ui/editor/graphics/ToolPictures.h"
#include "ui/editor/picture/ScaleControls.h"
#include "ui/shell/TForm1.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>

namespace kelvo::ui {

namespace {

// Pairs of a label and semicolon-separated patterns, each part separated by |.
const char *const kPictureFilter =
    "All (*.bmp,*.gif,*.jpg,*.jpeg,*.ico,*.emf,*.wmf)|*.bmp;*.gif;*.jpg;*.jpeg;*.ico;*.emf;*.wmf|Bitmaps "
    "(*.bmp)|*.bmp|GIF Image Files (*.gif)|*.gif|JPEG Image Files (*.jpg,*.jpeg)|*.jpg;*.jpeg|Icons "
    "(*.ico)|*.ico|Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf";

} // namespace

void TFrame3::toolButtonClicked(Tool tool) {
  // Insert Picture and Background Colour act at once and return to Move; Move, Size and Position
  // become the current tool; the other tools are one-shot.
  switch (tool) {
  case Tool::InsertPicture:
    insertPictureAction();
    setTool(Tool::Move);
    return;
  case Tool::BackgroundColor:
    backgroundColorAction();
    setTool(Tool::Move);
    return;
  case Tool::Move:
  case Tool::Size:
  case Tool::Position:
    setTool(tool);
    return;
  default:
    break;
  }
  // One-shot tools act at once on the selected item, or wait for a press.
  if (TCardItem *selected = doc_.SelectedItem()) {
    // fromButton tells applyTool that no press frame needs clearing, and it is passed on as
    // eraseAction's forced flag.
    applyTool(tool, selected->Number, true);
    setTool(Tool::Move);
  } else {
    setTool(tool);
  }
}

void TFrame3::applyTool(Tool tool, int number, bool fromButton) {
  switch (tool) {
  case Tool::Font:
    // Font does not apply to pictures; when the tool was used by a press, the item is selected and
    // repainted to clear the grey frame.
    if (const TCardItem *item = doc_.FindItem(number); item && item->Picture) {
      if (!fromButton) {
        SelectItem(number);
        repaintArea(TUserInfo::ItemRect(*item));
      }
      return;
    }
    fontAction(number);
    return;
  case Tool::LockErase:
    eraseAction(number, fromButton);
    return;
  case Tool::BringToFront:
  case Tool::SendToBack:
    if (tool == Tool::BringToFront)
      doc_.BringToFront(number);
    else
      doc_.SendToBack(number);
    SelectItem(number);
    // RedrawItem also marks the document modified.
    RedrawItem(number, false);
    return;
  case Tool::SolidTransparent:
    solidAction(number);
    return;
  case Tool::Tag:
    tagAction(number);
    return;
  default:
    return;
  }
}

void TFrame3::fontAction(int number) {
  const TCardItem *item = doc_.FindItem(number);
  if (!item)
    return;
  // An item with no font starts from a default CardFont.
  const CardFont initial = item->Font.value_or(CardFont{});
  const FontDialogs::Answer answer = FontDialogs::run(this, initial);
  if (!answer.accepted)
    return;
  doc_.SetItemFont(number, answer.font, true);
  SelectItem(number);
  RedrawItem(number, true);
}

void TFrame3::eraseAction(int number, bool forced) {
  TCardItem *item = doc_.FindItem(number);
  if (!item)
    return;
  // A picture is deleted only after confirmation (text 1228), together with the item at number +
  // kUnscaledPictureOffset, which showPictureState reads as its unscaled copy. Declining selects
  // the item and repaints it to clear the press frame.
  if (item->Picture) {
    const auto answer = MessageBoxes::show(this, MessageBoxes::Kind::Warning, main_.windowTitle(),
                                           toQString(main_.lang().GetText(1228)), QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes) {
      SelectItem(number);
      repaintArea(TUserInfo::ItemRect(*item));
      return;
    }
    const CardRect area = TUserInfo::ItemRect(*item);
    doc_.RemoveItem(number);
    doc_.RemoveItem(number + kUnscaledPictureOffset);
    // The painted_ entry is dropped because the item is gone; the saved rectangle still gives the
    // area to repaint.
    painted_.erase(number);
    repaintArea(area);
    leavePictureState();
    clearTextState();
    markModified();
    return;
  }
  // An item that is itself a tag is handled as a tag. Other text items are hidden, not removed,
  // along with their visible tag.
  if (ValueOfTag(number) != 0) {
    tagAction(number);
    return;
  }
  doc_.SetItemHidden(number, true);
  EraseItemArea(number);
  if (const int t = TagItemOf(number); t != 0 && t != number) {
    if (const TCardItem *tag = doc_.FindItem(t); tag && !tag->Hidden) {
      doc_.SetItemHidden(t, true);
      EraseItemArea(t);
    }
  }
  clearTextState();
  markModified();
  if (openItemPageHook())
    openItemPageHook()(main_, number, forced);
}

void TFrame3::solidAction(int number) {
  TCardItem *item = doc_.FindItem(number);
  if (!item)
    return;
  // A picture toggles its transparency; a text item with no brush gets a clear brush in the
  // background colour; any other brush swaps between Clear and Solid.
  if (item->Picture) {
    item->Picture->setTransparent(!item->Picture->transparent());
  } else if (!item->Brush) {
    doc_.SetItemBrush(number, CardBrush{doc_.BackgroundColor(), BrushStyle::Clear}, true);
  } else {
    CardBrush brush = *item->Brush;
    brush.Style = brush.Style == BrushStyle::Clear ? BrushStyle::Solid : BrushStyle::Clear;
    doc_.SetItemBrush(number, brush, true);
  }
  SelectItem(number);
  RedrawItem(number, false);
}

void TFrame3::tagAction(int number) {
  TCardItem *item = doc_.FindItem(number);
  if (!item)
    return;
  // Three cases: the number is a tag, so it is hidden and its value's TagShown is turned off; the
  // value's tag is shown, so TagShown is turned off and the tag hidden; otherwise the tag is
  // shown, and StoreTagText makes it if needed.
  if (const int value = ValueOfTag(number); value != 0) {
    doc_.SetItemHidden(number, true);
    EraseItemArea(number);
    if (doc_.FindItem(value))
      doc_.SetItemTagShown(value, false);
    markModified();
    return;
  }
  const int t = TagItemOf(number);
  if (item->TagShown) {
    doc_.SetItemTagShown(number, false);
    if (t != 0 && doc_.FindItem(t)) {
      doc_.SetItemHidden(t, true);
      EraseItemArea(t);
    }
    markModified();
    return;
  }
  // An item with no tag of its own, or one that is its own tag, has nothing to show.
  if (t == 0 || t == number)
    return;
  const bool existed = doc_.FindItem(t) != nullptr;
  doc_.SetItemTagShown(number, true);
  TCardItem *tag = doc_.StoreTagText(t);
  item = doc_.FindItem(number);
  if (!tag || !item)
    return;
  doc_.SetItemHidden(t, false);
  if (!existed) {
    // A new tag takes the value's look and sits to its left, one line
    // height away (it may start left of the card).
    tag->Font = item->Font;
    tag->Brush = item->Brush;
    const QSize extent = gfx::ItemExtent(*tag);
    tag->Width = extent.width();
    tag->Height = extent.height();
    // Example: a value at Left 200 with Height 14 and a tag 40 wide puts the tag at Left 146.
    tag->Left = item->Left - item->Height - tag->Width;
    tag->Top = item->Top;
    tag->Placed = true;
  }
  // RedrawItem sets the tag's extent again, draws it and marks the document modified.
  RedrawItem(t, false);
}

void TFrame3::backgroundColorAction() {
  ColorDialogs::Request request;
  request.initial = toQColor(doc_.BackgroundColor());
  request.customColours = doc_.customColors;
  const ColorDialogs::Answer answer = ColorDialogs::run(this, request);
  if (!answer.accepted)
    return;
  // The custom colours are stored and the settings written only when the dialog returns a
  // non-empty, different set.
  if (!answer.customColours.empty() && answer.customColours != doc_.customColors) {
    doc_.customColors = answer.customColours;
    main_.WriteSettings();
  }
  doc_.SetBackgroundColor(fromQColor(answer.colour));
  RepaintCard();
  markModified();
}

void TFrame3::insertPictureAction() {
  FileDialogs::Request request;
  const QString folder = toQString(doc_.pictureFolder);
  if (QDir(folder).exists())
    request.folder = folder;
  request.filter = QString::fromLatin1(kPictureFilter);
  const QString path = FileDialogs::run(this, request);
  if (path.isEmpty())
    return;
  // The folder is remembered with a trailing separator for the next dialog.
  doc_.pictureFolder = fromQString(QDir::toNativeSeparators(QFileInfo(path).absolutePath()) + QDir::separator());
  if (!LoadPicture(fromQString(path)))
    return;
  const Bitmap &loaded = main_.workPicture.loaded;
  // The page mode shown is chosen from the card's size and the loaded picture's size.
  showModeHook()(main_, editor::InsertPageMode(doc_.CardWidth(), doc_.CardHeight(), loaded.width(), loaded.height()));
}

bool TFrame3::LoadPicture(const std::string &path) {
  // Selection, text state and picture state are cleared before loading, even when the load then
  // fails.
  SelectItem(0);
  clearTextState();
  leavePictureState();
  RepaintCard();
  setTool(Tool::Move);
  std::optional<Bitmap> picture = gfx::LoadPicture(path);
  if (!picture || picture->empty()) {
    MessageBoxes::show(this, MessageBoxes::Kind::Warning, main_.windowTitle(),
                       toQString(main_.lang().GetText(gfx::kPictureLoadFailedText)), QMessageBox::Cancel);
    return false;
  }
  editor::WorkPicture &work = main_.workPicture;
  work.loaded = std::move(*picture);
  // On success the scaled picture starts equal to the loaded one, and the path goes into the first
  // reopen slot.
  work.scaled = work.loaded;
  work.path = path;
  main_.reopenList[0] = path;
  return true;
}

void TFrame3::PlacePicture(bool asBackground, bool adjustCard, int methodIndex, int percent) {
  const editor::WorkPicture &work = main_.workPicture;
  // With no loaded picture nothing is placed.
  if (work.loaded.empty())
    return;
  if (asBackground) {
    // As a background the picture makes no item, so nothing is selected.
    editor::PlaceBackground(doc_, work, methodIndex, percent);
    RepaintCard();
    markModified();
    return;
  }
  const editor::PlacedPicture placed = editor::PlacePictureItem(doc_, work, adjustCard, methodIndex, percent);
  if (placed.cardResized) {
    // The canvas takes the new size when the card is drawn anew (which
    // also decides whether the card now covers the hint pane).
    doc_.SetShownCard(doc_.Geometry());
    updateGeometry();
  }
  RepaintCard();
  // Number 0 means no item was placed.
  if (placed.number == 0)
    return;
  SelectItem(placed.number);
  RedrawItem(placed.number, false);
  clearTextState();
  showPictureState(placed.number);
  markModified();
}

// ---- text state

void TFrame3::clearTextState() {
  for (QComboBox *c : {ComboBox1, ComboBox2, static_cast<QComboBox *>(ComboBox3), ComboBox4}) {
    // The shown values are reset; an empty face makes the next showTextState set the face box
    // again.
    c->setCurrentIndex(-1);
    c->setEnabled(false);
  }
  shownFace_.clear();
  shownSize_ = -1;
  shownColour_.reset();
  shownStyle_ = -1;
}

void TFrame3::showTextState(const TCardItem *item) {
  leavePictureState();
  if (!item || !item->Font) {
    clearTextState();
    return;
  }
  const CardFont &font = *item->Font;
  for (QComboBox *c : {ComboBox1, ComboBox2, static_cast<QComboBox *>(ComboBox3), ComboBox4})
    c->setEnabled(true);
  const QString face = toQString(font.Name);
  // Each box is set only when its value differs from the one shown; faces are compared
  // case-insensitively.
  if (face.compare(shownFace_, Qt::CaseInsensitive) != 0 || shownFace_.isEmpty()) {
    shownFace_ = face;
    // The box shows the family the text is written in: a face that is not
    // installed here is drawn in the family the font matcher substitutes.
    ComboBox1->setCurrentIndex(ComboBox1->findText(QFontInfo(gfx::ItemQFont(*item)).family(), Qt::MatchFixedString));
  }
  if (font.Size != shownSize_) {
    shownSize_ = font.Size;
    ComboBox2->setCurrentIndex(ComboBox2->findText(QString::number(font.Size)));
  }
  if (shownColour_ != font.Color) {
    shownColour_ = font.Color;
    ComboBox3->showColour(font.Color);
  }
  // The style index runs 0 plain, 1 bold, 2 italic, 3 both, matching how applyStyle decodes it.
  const int style = editor::StyleIndex(font.Bold, font.Italic);
  if (style != shownStyle_) {
    shownStyle_ = style;
    ComboBox4->setCurrentIndex(style);
  }
}

void TFrame3::changeSelectedFont(const std::function<void(CardFont &)> &change) {
  TCardItem *item = doc_.SelectedItem();
  if (!item)
    return;
  const int number = item->Number;
  // With a picture selected, the font change is dropped and the selection cleared instead.
  if (item->Picture) {
    SelectItem(0);
    repaintArea(TUserInfo::ItemRect(*item));
    return;
  }
  CardFont font = item->Font.value_or(CardFont{});
  change(font);
  doc_.SetItemFont(number, font, true);
  RedrawItem(number, true);
}

void TFrame3::applyFace() {
  const std::string face = fromQString(ComboBox1->currentText());
  if (!face.empty())
    changeSelectedFont([&face](CardFont &f) { f.Name = face; });
}

void TFrame3::applySize() {
  bool ok = false;
  const int points = ComboBox2->currentText().toInt(&ok);
  if (ok && points > 0)
    changeSelectedFont([points](CardFont &f) { f.SetSize(points); });
}

void TFrame3::applyColour(std::uint32_t colour) {
  changeSelectedFont([colour](CardFont &f) { f.Color = colour; });
}

void TFrame3::applyStyle() {
  const int index = ComboBox4->currentIndex();
  changeSelectedFont([index](CardFont &f) {
    f.Bold = index == 1 || index == 3;
    f.Italic = index == 2 || index == 3;
  });
}

void TFrame3::SaveDefaultStyle() {
  bool ok = false;
  // Falls back to 8 points, to Arial for an empty face and to black for no colour.
  int points = ComboBox2->currentText().toInt(&ok);
  if (!ok || points <= 0)
    points = 8;
  // The selected item's own face, not the substitute the box may show.
  const QString face = shownFace_.isEmpty() ? ComboBox1->currentText() : shownFace_;
  const int style = ComboBox4->currentIndex();
  const CardFont font = MakeCardFont(face.isEmpty() ? std::string("Arial") : fromQString(face), points,
                                     ComboBox3->colour().value_or(kBlack), style == 1 || style == 3,
                                     style == 2 || style == 3);
  // The style lives on kDefaultStyleItem, made with the text "default" if it is missing, with a
  // clear white brush.
  if (!doc_.FindItem(kDefaultStyleItem))
    doc_.SetItemText(kDefaultStyleItem, "default");
  doc_.SetItemFont(kDefaultStyleItem, font, true);
  doc_.SetItemBrush(kDefaultStyleItem, CardBrush{kWhite, BrushStyle::Clear}, true);
  markModified();
}

// ---- picture state

void TFrame3::showPictureState(int number) {
  const TCardItem *item = doc_.FindItem(number);
  // Only picture items enter the picture state, which hides the four text boxes while the scale
  // controls show.
  if (!item || !item->Picture)
    return;
  pictureState_ = true;
  for (QWidget *w : std::initializer_list<QWidget *>{ComboBox1, ComboBox2, ComboBox3, ComboBox4})
    w->hide();
  // The scale controls work on the item's unscaled picture (or, without
  // one, on the item's picture at 100 %).
  editor::WorkPicture &work = main_.workPicture;
  const TCardItem *unscaled = doc_.FindItem(number + kUnscaledPictureOffset);
  if (unscaled && unscaled->Picture && !unscaled->Picture->empty()) {
    work.loaded = *unscaled->Picture;
    work.path = unscaled->Text;
    // The unscaled item's Left gives the starting percent (100 when it is 0 or less), and its Top
    // is passed as start's second argument.
    scale_->start(unscaled->Left > 0 ? unscaled->Left : 100, unscaled->Top);
  } else {
    work.loaded = *item->Picture;
    work.path = item->Text;
    scale_->start(100, 0);
  }
  // The scaled picture is always the item's current one.
  work.scaled = *item->Picture;
  scale_->setShown(true);
  ShowHelp(2533);
}

void TFrame3::leavePictureState() {
  // Nothing happens outside the picture state, so repeated calls leave the boxes as they are.
  if (!pictureState_)
    return;
  pictureState_ = false;
  scale_->setShown(false);
  for (QWidget *w : std::initializer_list<QWidget *>{ComboBox1, ComboBox2, ComboBox3, ComboBox4})
    w->show();
}

void TFrame3::ScaleUp() {
  if (pictureState_)
    scale_->ScaleUp();
}

void TFrame3::ScaleDown() {
  if (pictureState_)
    scale_->ScaleDown();
}

bool TFrame3::AcceptTypedScale(const QString &text) {
  // The text is put into Edit1 even outside the picture state, where false is returned.
  Edit1->setText(text);
  return pictureState_ && scale_->AcceptTyped();
}

void TFrame3::replaceSelectedPicture() {
  TCardItem *item = doc_.SelectedItem();
  if (!pictureState_ || !item || !item->Picture)
    return;
  const int number = item->Number;
  // The old rectangle is repainted after the replacement, and RedrawItem then draws the item at
  // its new extent.
  const CardRect before = TUserInfo::ItemRect(*item);
  if (!editor::ReplacePictureItem(doc_, number, main_.workPicture, scale_->method(), scale_->scale().percent))
    return;
  repaintArea(before);
  RedrawItem(number, false);
}

} // namespace kelvo::ui
