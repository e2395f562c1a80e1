// The editor's tools: the one-shot actions, background colour, inserting a
// picture, the text-state lists and the picture state.

#include "ui/editor/graphics/TFrame3.h"

#include "core/document/EntryNumbering.h"
#include "core/editor/EditorRules.h"
#include "core/graphics/ResampleFilter.h"
#include "core/graphics/Resampler.h"
#include "core/text/TLang.h"
#include "gfx/BitmapImage.h"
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
#include "ui/shell/TForm1.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

namespace kelvo::ui {

namespace {

// The top-left (r x b) of a picture limited to the card (less 2 pixels),
// in a bitmap one pixel larger each way, as a placed picture item holds it.
Bitmap clippedToCard(const Bitmap &picture, int cardWidth, int cardHeight) {
  const int r = std::max(1, std::min(picture.width(), cardWidth - 2));
  const int b = std::max(1, std::min(picture.height(), cardHeight - 2));
  QImage out(r + 1, b + 1, QImage::Format_RGB32);
  out.fill(Qt::white);
  QPainter(&out).drawImage(QPoint(0, 0), gfx::BitmapToQImage(picture), QRect(0, 0, r, b));
  return gfx::QImageToBitmap(out);
}

} // namespace

void TFrame3::toolButtonClicked(Tool tool) {
  switch (tool) {
  case Tool::InsertPicture:
    insertPictureAction();
    setTool(Tool::Move);
    return;
  case Tool::InsertQrCode:
    insertQrCodeAction();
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
    applyTool(tool, selected->Number, true);
    setTool(Tool::Move);
  } else {
    setTool(tool);
  }
}

void TFrame3::applyTool(Tool tool, int number, bool fromButton) {
  switch (tool) {
  case Tool::Font:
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
    painted_.erase(number);
    repaintArea(area);
    leavePictureState();
    clearTextState();
    markModified();
    return;
  }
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
    tag->Left = item->Left - item->Height - tag->Width;
    tag->Top = item->Top;
    tag->Placed = true;
  }
  RedrawItem(t, false);
}

void TFrame3::backgroundColorAction() {
  ColorDialogs::Request request;
  request.initial = toQColor(doc_.BackgroundColor());
  request.customColours = doc_.customColors;
  const ColorDialogs::Answer answer = ColorDialogs::run(this, request);
  if (!answer.accepted)
    return;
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
  request.filter = QString::fromLatin1(gfx::kPictureFileFilter);
  const QString path = FileDialogs::run(this, request);
  if (path.isEmpty())
    return;
  doc_.pictureFolder = fromQString(QDir::toNativeSeparators(QFileInfo(path).absolutePath()) + QDir::separator());
  if (LoadPicture(fromQString(path)))
    PlacePicture(false, false, 0, 100);
}

bool TFrame3::LoadPicture(const std::string &path) {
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
  loaded_ = std::move(*picture);
  scaled_ = loaded_;
  picturePath_ = path;
  main_.reopenList[0] = path;
  scale_ = {100, loaded_.width(), loaded_.height()};
  return true;
}

void TFrame3::PlacePicture(bool asBackground, bool adjustCard, int methodIndex, int percent) {
  if (loaded_.empty())
    return;
  if (asBackground) {
    doc_.RemoveItem(kBackgroundPictureItem);
    doc_.RemoveItem(kUnscaledBackgroundItem);
    doc_.SetItemText(kBackgroundPictureItem, picturePath_, &scaled_);
    if (TCardItem *u = doc_.SetItemText(kUnscaledBackgroundItem, picturePath_, &loaded_)) {
      u->Left = percent;
      u->Top = methodIndex;
      u->Width = loaded_.width();
      u->Height = loaded_.height();
    }
    RepaintCard();
    markModified();
    return;
  }
  if (adjustCard) {
    CardGeometry g = doc_.Geometry();
    if (scaled_.width() > g.Width + 2)
      g.Width = scaled_.width() + 2;
    if (scaled_.height() > g.Height + 2)
      g.Height = scaled_.height() + 2;
    doc_.SetGeometry(g);
    doc_.SetShownCard(g);
    RepaintCard();
  }
  const int n = doc_.NextPictureNumber();
  const Bitmap clipped = clippedToCard(scaled_, doc_.CardWidth(), doc_.CardHeight());
  TCardItem *item = doc_.SetItemText(n, picturePath_, &clipped);
  if (!item)
    return;
  doc_.SendToBack(n);
  doc_.SetItemPos(n, 1, 1);
  item = doc_.FindItem(n);
  item->Width = clipped.width();
  item->Height = clipped.height();
  if (!doc_.FindItem(n + kUnscaledPictureOffset)) {
    if (TCardItem *u = doc_.SetItemText(n + kUnscaledPictureOffset, picturePath_, &loaded_)) {
      u->Left = percent;
      u->Top = methodIndex;
      u->Width = loaded_.width();
      u->Height = loaded_.height();
    }
  }
  SelectItem(n);
  RedrawItem(n, false);
  clearTextState();
  showPictureState(n);
}

// ---- text state

void TFrame3::clearTextState() {
  for (QComboBox *c : {ComboBox1, ComboBox2, static_cast<QComboBox *>(ComboBox3), ComboBox4}) {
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
  int points = ComboBox2->currentText().toInt(&ok);
  if (!ok || points <= 0)
    points = 8;
  // The selected item's own face, not the substitute the box may show.
  const QString face = shownFace_.isEmpty() ? ComboBox1->currentText() : shownFace_;
  const int style = ComboBox4->currentIndex();
  const CardFont font = MakeCardFont(face.isEmpty() ? std::string("Arial") : fromQString(face), points,
                                     ComboBox3->colour().value_or(kBlack), style == 1 || style == 3,
                                     style == 2 || style == 3);
  if (!doc_.FindItem(kDefaultStyleItem))
    doc_.SetItemText(kDefaultStyleItem, "default");
  doc_.SetItemFont(kDefaultStyleItem, font, true);
  doc_.SetItemBrush(kDefaultStyleItem, CardBrush{kWhite, BrushStyle::Clear}, true);
  markModified();
}

// ---- picture state

void TFrame3::showPictureState(int number) {
  const TCardItem *item = doc_.FindItem(number);
  if (!item || !item->Picture)
    return;
  pictureState_ = true;
  for (QWidget *w : std::initializer_list<QWidget *>{ComboBox1, ComboBox2, ComboBox3, ComboBox4})
    w->hide();
  for (QWidget *w : std::initializer_list<QWidget *>{Edit1, UpArrow, DownArrow, ComboBox5})
    w->show();
  typedScaleMode(false);
  const TCardItem *unscaled = doc_.FindItem(number + kUnscaledPictureOffset);
  if (unscaled && unscaled->Picture && !unscaled->Picture->empty()) {
    loaded_ = *unscaled->Picture;
    const int percent = unscaled->Left > 0 ? unscaled->Left : 100;
    scale_ = ScaleToPercent(percent, loaded_.width(), loaded_.height());
    ComboBox5->setCurrentIndex(unscaled->Top >= 0 && unscaled->Top < kResampleFilterCount ? unscaled->Top : 0);
  } else {
    loaded_ = *item->Picture;
    scale_ = {100, item->Picture->width(), item->Picture->height()};
    ComboBox5->setCurrentIndex(0);
  }
  picturePath_ = unscaled ? unscaled->Text : item->Text;
  Edit1->setText(QString::number(scale_.percent) + QLatin1Char('%'));
  ShowHelp(2533);
}

void TFrame3::leavePictureState() {
  if (!pictureState_)
    return;
  pictureState_ = false;
  for (QWidget *w : std::initializer_list<QWidget *>{Edit1, UpArrow, DownArrow, ComboBox5})
    w->hide();
  for (QWidget *w : std::initializer_list<QWidget *>{ComboBox1, ComboBox2, ComboBox3, ComboBox4})
    w->show();
}

void TFrame3::typedScaleMode(bool on) {
  typingScale_ = on;
  ComboBox5->setVisible(!on && pictureState_);
  if (on) {
    const bool valid = ParseScaleText(fromQString(Edit1->text())).has_value();
    UpArrow->captionLabel()->setPixmap(MakeToolPicture(valid ? ToolPicture::Accept : ToolPicture::Invalid));
    DownArrow->captionLabel()->setPixmap(MakeToolPicture(ToolPicture::Cancel));
  } else {
    UpArrow->captionLabel()->setPixmap(MakeToolPicture(ToolPicture::ArrowUp));
    DownArrow->captionLabel()->setPixmap(MakeToolPicture(ToolPicture::ArrowDown));
  }
}

void TFrame3::ScaleUp() {
  if (typingScale_) {
    AcceptTypedScale(Edit1->text());
    return;
  }
  if (!pictureState_ || loaded_.empty())
    return;
  scale_ = ScaleTwice(scale_, loaded_.width(), loaded_.height());
  resample();
}

void TFrame3::ScaleDown() {
  if (typingScale_) {
    Edit1->setText(QString::number(scale_.percent) + QLatin1Char('%'));
    typedScaleMode(false);
    return;
  }
  if (!pictureState_ || loaded_.empty())
    return;
  scale_ = ScaleHalf(scale_, loaded_.width(), loaded_.height());
  resample();
}

bool TFrame3::AcceptTypedScale(const QString &text) {
  const std::optional<int> percent = ParseScaleText(fromQString(text));
  typedScaleMode(false);
  if (!percent || loaded_.empty()) {
    Edit1->setText(QString::number(scale_.percent) + QLatin1Char('%'));
    return false;
  }
  scale_ = ScaleToPercent(*percent, loaded_.width(), loaded_.height());
  resample();
  return true;
}

void TFrame3::resample() {
  if (!pictureState_ || loaded_.empty())
    return;
  Edit1->setEnabled(false);
  ComboBox5->setEnabled(false);
  Bitmap result = Resample(loaded_, scale_.width, scale_.height, ResampleFilterAt(resizeMethod()));
  Edit1->setEnabled(true);
  ComboBox5->setEnabled(true);
  Edit1->setText(QString::number(scale_.percent) + QLatin1Char('%'));
  if (result.empty())
    return; // a size past the limits: the picture stays as it is
  scaled_ = std::move(result);
  replaceSelectedPicture();
}

void TFrame3::replaceSelectedPicture() {
  TCardItem *item = doc_.SelectedItem();
  if (!item || !item->Picture)
    return;
  const int number = item->Number;
  const bool transparent = item->Picture->transparent();
  const std::uint32_t key = item->Picture->transparentColor();
  const CardRect before = TUserInfo::ItemRect(*item);
  Bitmap clipped = clippedToCard(scaled_, doc_.CardWidth(), doc_.CardHeight());
  clipped.setTransparent(transparent);
  clipped.setTransparentColor(key);
  const std::string text = item->Text;
  item = doc_.SetItemText(number, text, &clipped);
  item->Width = clipped.width();
  item->Height = clipped.height();
  TCardItem *unscaled = doc_.FindItem(number + kUnscaledPictureOffset);
  if (!unscaled) {
    unscaled = doc_.SetItemText(number + kUnscaledPictureOffset, text, &loaded_);
    if (unscaled) {
      unscaled->Width = loaded_.width();
      unscaled->Height = loaded_.height();
    }
  }
  if (unscaled) {
    unscaled->Left = scale_.percent;
    unscaled->Top = resizeMethod();
  }
  repaintArea(before);
  RedrawItem(number, false);
}

} // namespace kelvo::ui
