#pragma once
// The owner-drawn colour list (the editor's text colour, the highlight
// colour of the card's links): a swatch framed in black and the colour's
// name per entry, "Customize..." opening the colour dialog with the
// document's custom colours.

#include "core/editor/ColourListModel.h"

#include <QComboBox>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelvo {
class TLang;
}

namespace kelvo::ui {

class ColourList : public QComboBox {
  Q_OBJECT
public:
  // The custom colour lines live in the document (`customColours`), which
  // outlives the list.
  ColourList(const TLang &lang, std::vector<std::string> &customColours, QWidget *parent = nullptr);

  // Refills the entries and selects the colour (adding the extra entry
  // when it is in neither set); no colourChosen signal.
  void showColour(std::optional<std::uint32_t> colour);
  std::optional<std::uint32_t> colour() const;
  const std::vector<editor::ColourEntry> &entries() const { return entries_; }

  // Height of an entry of the open list (at least the text's height).
  void setEntryHeight(int pixels);

  // Background of the closed field.
  void setFieldColour(const QColor &colour);

signals:
  // The user chose a colour (from an entry or from the dialog).
  void colourChosen(std::uint32_t colour);
  // The colour dialog changed the custom colours (sent before colourChosen).
  void customColoursChanged();

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  void entryActivated(int index);
  void fill(std::optional<std::uint32_t> extra);

  const TLang &lang_;
  std::vector<std::string> &custom_;
  std::vector<editor::ColourEntry> entries_;
  int previous_ = -1;
};

} // namespace kelvo::ui
