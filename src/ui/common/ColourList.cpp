/*
 * A combo box of colour entries, drawn by one shared drawEntry() both in the open list (through
 * EntryDelegate) and in the closed field (through paintEvent). fill() rebuilds the items from the
 * document's custom colours plus an optional extra colour; each item stores its colour, or a flag
 * for the "Customize..." entry, in a user role. previous_ holds the last entry chosen, so a
 * cancelled colour dialog can put the selection back. Picking a colour entry emits colourChosen;
 * picking "Customize..." runs the colour dialog and then refills the list around the chosen
 * colour.
 */
#include "ui/common/ColourList.h"

#include "core/text/TLang.h"
#include "ui/common/ColorDialogs.h"
#include "ui/common/QtColor.h"
#include "ui/common/QtText.h"

#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QStylePainter>

namespace kelvo::ui {

namespace {

constexpr int kSwatchWidth = 18;
constexpr int kSwatchInset = 3;
constexpr int kNameGap = 8;
constexpr int kColourRole = Qt::UserRole + 1;
constexpr int kCustomizeRole = Qt::UserRole + 2;

// With r.left() = 0 the swatch covers x 3 to 20, 18 wide and 3 pixels in from the top and bottom,
// and the name starts at 20 + 1 + 8 = 29. "Customize..." entries, and entries without a colour,
// have no swatch, so their name starts at 3.
void drawEntry(QPainter &p, const QRect &r, const QString &name, const QVariant &colour, bool customize) {
  int x = r.left() + kSwatchInset;
  if (!customize && colour.isValid()) {
    const QRect swatch(x, r.top() + kSwatchInset, kSwatchWidth, r.height() - 2 * kSwatchInset);
    p.fillRect(swatch, toQColor(colour.toUInt()));
    p.setPen(Qt::black);
    // The frame is shrunk by one pixel so that it is drawn inside the swatch rectangle.
    p.drawRect(swatch.adjusted(0, 0, -1, -1));
    x = swatch.right() + 1 + kNameGap;
  }
  p.setPen(Qt::black);
  p.drawText(QRect(x, r.top(), r.right() - x, r.height()), Qt::AlignVCenter | Qt::AlignLeft, name);
}

// Entries on white, the selected one on silver.
class EntryDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  int entryHeight = 18;
  void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    p->save();
    p->fillRect(option.rect, (option.state & QStyle::State_Selected) ? QColor(0xC0, 0xC0, 0xC0) : Qt::white);
    drawEntry(*p, option.rect, index.data().toString(), index.data(kColourRole),
              index.data(kCustomizeRole).toBool());
    p->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    // The height is never smaller than the style's own hint, so a small setEntryHeight() value
    // cannot clip the text.
    s.setHeight(std::max(s.height(), entryHeight));
    return s;
  }
};

} // namespace

ColourList::ColourList(const TLang &lang, std::vector<std::string> &customColours, QWidget *parent)
    : QComboBox(parent), lang_(lang), custom_(customColours) {
  setItemDelegate(new EntryDelegate(this));
  // A list without an extra colour is built at once; the index of -1 shows an empty field until
  // showColour() is called.
  fill(std::nullopt);
  setCurrentIndex(-1);
  connect(this, &QComboBox::activated, this, &ColourList::entryActivated);
}

// The closed field shows the chosen entry as the open list does: swatch
// and name.
void ColourList::paintEvent(QPaintEvent *) {
  QStylePainter p(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  // The text and icon are cleared so that the style draws only the frame and arrow; the entry is
  // then painted inside the edit-field rectangle.
  option.currentText.clear();
  option.currentIcon = QIcon();
  p.drawComplexControl(QStyle::CC_ComboBox, option);
  const int i = currentIndex();
  if (i < 0)
    return;
  const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  drawEntry(p, field, itemText(i), itemData(i, kColourRole), itemData(i, kCustomizeRole).toBool());
}

void ColourList::setEntryHeight(int pixels) {
  // The cast holds because the constructor always installs an EntryDelegate.
  static_cast<EntryDelegate *>(itemDelegate())->entryHeight = pixels;
}

void ColourList::setFieldColour(const QColor &colour) {
  QPalette p = palette();
  p.setColor(QPalette::Button, colour);
  p.setColor(QPalette::Base, colour);
  p.setColor(QPalette::ButtonText, Qt::black);
  p.setColor(QPalette::Text, Qt::black);
  setPalette(p);
}

void ColourList::fill(std::optional<std::uint32_t> extra) {
  // Signals are blocked so that clearing and refilling the items does not report changes of the
  // current index.
  const QSignalBlocker block(this);
  entries_ = editor::ColourEntries(editor::SetCustomColours(custom_), extra);
  clear();
  for (const editor::ColourEntry &e : entries_) {
    addItem(fromAnsi(lang_.GetText(e.nameText)));
    const int i = count() - 1;
    if (e.customize)
      setItemData(i, true, kCustomizeRole);
    else
      setItemData(i, e.colour, kColourRole);
  }
}

void ColourList::showColour(std::optional<std::uint32_t> colour) {
  fill(colour);
  const QSignalBlocker block(this);
  // previous_ becomes the shown colour's index, or -1 for no colour, so a cancelled dialog returns
  // to it.
  previous_ = colour ? editor::ColourEntryIndex(entries_, *colour) : -1;
  setCurrentIndex(previous_);
}

std::optional<std::uint32_t> ColourList::colour() const {
  const int i = currentIndex();
  // Returns no colour when nothing is selected or when "Customize..." is current.
  if (i < 0 || i >= static_cast<int>(entries_.size()) || entries_[static_cast<std::size_t>(i)].customize)
    return std::nullopt;
  return entries_[static_cast<std::size_t>(i)].colour;
}

void ColourList::entryActivated(int index) {
  if (index < 0 || index >= static_cast<int>(entries_.size()))
    return;
  if (!entries_[static_cast<std::size_t>(index)].customize) {
    previous_ = index;
    emit colourChosen(entries_[static_cast<std::size_t>(index)].colour);
    return;
  }
  ColorDialogs::Request request;
  const std::optional<std::uint32_t> before =
      previous_ >= 0 ? std::optional(entries_[static_cast<std::size_t>(previous_)].colour) : std::nullopt;
  request.initial = toQColor(before.value_or(0));
  request.customColours = custom_;
  const ColorDialogs::Answer answer = ColorDialogs::run(this, request);
  if (!answer.accepted) {
    const QSignalBlocker block(this);
    // On cancel the selection goes back to the previous entry, or to none when previous_ is -1,
    // without any signal.
    setCurrentIndex(previous_);
    return;
  }
  // An empty answer or unchanged lines leave the document's custom colours alone; otherwise they
  // are replaced before colourChosen is sent.
  if (!answer.customColours.empty() && answer.customColours != custom_) {
    custom_ = answer.customColours;
    emit customColoursChanged();
  }
  const std::uint32_t chosen = fromQColor(answer.colour);
  // Refilling with the chosen colour adds it as an extra entry when the list does not already hold
  // it, and then selects it.
  showColour(chosen);
  emit colourChosen(chosen);
}

} // namespace kelvo::ui
