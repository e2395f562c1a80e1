#pragma once
// The card document: the entry value store, the profile store and the card
// item list (whose order is the drawing order), the numbering of the entry
// lines with their tags, and the document state the program keeps with them.

#include "core/document/Bitmap.h"
#include "core/document/CardFont.h"
#include "core/document/EntryNumbering.h"
#include "core/document/EntryStore.h"
#include "core/document/NavigationState.h"
#include "core/document/TCardItem.h"
#include "core/document/TEntryRecord.h"
#include "core/document/TextMetrics.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kelvo {

class TLang;
struct DesignContent;

// Font style bits for MeasureItem.
enum FontStyleBits : unsigned { kStyleBold = 1, kStyleItalic = 2, kStyleUnderline = 4, kStyleStrikeOut = 8 };

struct CardRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  bool operator==(const CardRect &) const = default;
};

// Where the card lies in the editor and how big it is (card geometry item).
struct CardGeometry {
  int Left = 12;
  int Top = 10;
  int Width = 336;
  int Height = 192;
  bool operator==(const CardGeometry &) const = default;
};

// Colours used by name.
inline constexpr std::uint32_t kBlack = 0x000000;
inline constexpr std::uint32_t kWhite = 0xFFFFFF;
inline constexpr std::uint32_t kRed = 0x0000FF;
inline constexpr std::uint32_t kTeal = 0x808000;
inline constexpr std::uint32_t kSilver = 0xC0C0C0;
inline constexpr std::uint32_t kGrey = 0x808080;

// The ten window colour slots and their defaults.
inline constexpr std::array<std::uint32_t, 10> kDefaultWindowColors = {
    16753669, 6480840, 8442111, 13955581, 16777215, 12632256, 13955581, 13553358, 12632256, 13553358};

// The number a profile block received from the service ends with.
inline constexpr std::int32_t kProfileBlockEnd = 1488;

// The click permissions of the personal Web page, in link-options order.
enum ClickPermission { kClickEmail = 0, kClickWeb = 1, kClickStreet = 2, kClickVCard = 3 };

class TUserInfo {
public:
  // The text table gives the labels of the choice lists and the country
  // names; the metrics measure item texts. Both must outlive the document.
  TUserInfo(const TLang &lang, const TextMetrics &metrics);
  TUserInfo(const TUserInfo &) = delete;
  TUserInfo &operator=(const TUserInfo &) = delete;

  const TLang &Lang() const { return lang_; }
  const TextMetrics &Metrics() const { return metrics_; }

  // ---- entry value store and profile store
  void SetEntry(std::int32_t number, const std::string &text) { entries_.Set(number, text); }
  std::string GetEntry(std::int32_t number) const { return entries_.Get(number); }
  int GetEntryInt(std::int32_t number) const { return entries_.GetInt(number); }
  const std::vector<TEntryRecord> &Entries() const { return entries_.Records(); }
  void SetProfile(std::int32_t number, const std::string &text) { profile_.Set(number, text); }
  std::string GetProfile(std::int32_t number) const { return profile_.Get(number); }
  int GetProfileInt(std::int32_t number) const { return profile_.GetInt(number); }
  const std::vector<TEntryRecord> &Profiles() const { return profile_.Records(); }
  // Empties the profile store, then stores the block's records up to the one
  // numbered 1488. True when that was the last record read and the count of
  // records read equals the block's count. Records read stay stored either way.
  bool LoadProfileBlock(std::span<const std::uint8_t> block, std::string *error = nullptr);

  // ---- card item list (drawing order: first drawn first)
  const std::vector<std::unique_ptr<TCardItem>> &Items() const { return items_; }
  TCardItem *FindItem(std::int32_t number);
  const TCardItem *FindItem(std::int32_t number) const;
  // Creates or replaces an item. The address-label family folds into the city
  // label (19, 21 -> 17 ...) whose text becomes the combined tag. A picture is
  // copied; a replaced item keeps its place, geometry, key colour, flags,
  // font and brush but takes the new picture (or none).
  TCardItem *SetItemText(std::int32_t number, const std::string &text, const Bitmap *picture = nullptr);
  // The same without the combined-tag composition (stored texts as read from
  // a file, or cleared texts); the picture is moved in.
  TCardItem *StoreItemText(std::int32_t number, const std::string &text, std::optional<Bitmap> picture);
  void RemoveItem(std::int32_t number);
  void BringToFront(std::int32_t number);
  void SendToBack(std::int32_t number);
  void SetItemPos(std::int32_t number, int left, int top);
  void SetItemFont(std::int32_t number, const CardFont &font, bool force);
  void SetItemBrush(std::int32_t number, const CardBrush &brush, bool force);
  void SetItemTagShown(std::int32_t number, bool on);
  void SetItemHidden(std::int32_t number, bool on);
  // Sets or clears the selection of an item; selecting clears every other.
  void SetItemSelected(std::int32_t number, bool on);
  TCardItem *SelectedItem();
  static CardRect ItemRect(const TCardItem &item);
  // The number of the topmost content item at the point; 0 when none.
  int ItemAtPoint(int x, int y) const;
  int ItemTextWidth(const TCardItem &item) const;
  // Gives the item an "Arial" font of that colour, style and size, sets its
  // height to the height of "M" and its width to its text's; returns the height.
  int MeasureItem(std::int32_t number, std::uint32_t color, unsigned style, int size);
  int NextPictureNumber() const;
  static bool IsSpecialItem(std::int32_t number) { return kelvo::IsSpecialItem(number); }
  std::uint32_t BackgroundColor() const;
  void SetBackgroundColor(std::uint32_t color);
  int CardLeft() const;
  int CardTop() const;
  int CardWidth() const;
  int CardHeight() const;
  CardGeometry Geometry() const { return {CardLeft(), CardTop(), CardWidth(), CardHeight()}; }
  // The default card geometry of the units setting.
  CardGeometry DefaultGeometry() const;
  // Stores the geometry into the card geometry item ("left,top,width,height").
  void SetGeometry(const CardGeometry &g);

  // ---- whole document
  void NewCard();
  void ClearDocument(bool withProfile);
  void ClearItems();
  // Refills a template's items from the user's entries. The card size of size
  // mode 1601 is `shownCard` (what the editor shows), or, when none is given,
  // the geometry set with SetShownCard, or else the current geometry item.
  void ApplyTemplate(std::optional<CardGeometry> shownCard = std::nullopt);
  void ApplyCardOptions();
  static bool TemplateKeeps(std::int32_t number);
  // The card as the editor shows it; used by ApplyTemplate for size mode 1601.
  void SetShownCard(std::optional<CardGeometry> g) { shownCard_ = g; }

  // ---- tags
  // A choice box changed its label: replaces the tag's text keeping its right
  // edge. False when the tag item does not exist.
  bool RetitleTag(std::int32_t number, const std::string &text);
  // Shows or hides a value item's tag after the value changed. True when the
  // tag's hidden flag changed.
  bool FollowTag(std::int32_t valueItem);

  // ---- numbering of the entry lines
  NavigationState &Navigation() { return navigation_; }
  const NavigationState &Navigation() const { return navigation_; }
  void NextStep() { navigation_.NextStep(); }
  void PreviousStep() { navigation_.PreviousStep(); }
  // Value number of a line of the current page and section (address frames:
  // lines 1-5, 6 free-text country, 7 country list; the free-text country is
  // stored under the negative of the returned number). 0 when none.
  int ValueNumber(int line, PageKind kind) const;
  // Choice number of a box (address frames: ComboBox1..6; other frames: box n
  // belongs to line n). 0 when none.
  int ChoiceNumber(int box, PageKind kind, int section, int page) const;
  // Fills the list of a box (numbered as in ChoiceNumber).
  void ChoiceList(int box, PageKind kind, int section, int page, std::vector<std::string> &list) const;
  // The choice list of a line of the numbering table.
  std::vector<std::string> ChoiceListOf(const EntryLine &line) const;
  // The chosen label of a choice number ("n/a" never counts); the combined
  // address tags join their three labels. Empty when nothing usable is chosen.
  std::string TagText(int choiceNumber) const;
  // The label of one choice number alone (no joining).
  std::string LabelText(int choiceNumber) const;
  // Gives a tag item its tag text. The item's own label goes through
  // SetItemText, which joins the other two labels of a combined address tag,
  // so the three are joined once.
  TCardItem *StoreTagText(int tagItem);
  // The combined address tag of a family member, with `number`'s label
  // replaced by `text`.
  std::string CombinedTagText(int number, const std::string &text) const;
  // The country shown for a country value number: the free-text country when
  // the country label box chose anything but "Country" or the country list
  // chose its free-text entry, otherwise the name of the stored country code.
  std::string CountryText(int countryValue) const;
  // The card text composed from the entries for a card item (full name, city
  // line, country, or the entry itself).
  std::string ComposedCardText(int cardItem) const;

  // ---- document state
  bool modified = false;
  std::string currentFile;
  std::string templateFile;
  std::string designFolder = "\\My Documents\\";
  std::string templateFolder = "\\My Documents\\";
  std::string pictureFolder = "\\My Documents\\My Pictures\\";
  int units = 0; // 0 not chosen (inches), 1 inches, 2 millimetres
  int snapStep = 1;
  std::array<std::uint32_t, 10> windowColors = kDefaultWindowColors;
  std::uint32_t selectionFrameColor = kGrey;
  std::uint32_t linkHighlightColor = kRed;
  std::array<bool, 4> clickPermissions = {true, true, true, true};
  CardFont defaultFont = MakeCardFont("Arial", 10, kBlack);
  // "colorA=hex" ... lines of the colour dialogs' custom colours.
  std::vector<std::string> customColors;

private:
  TCardItem *appendItem(std::int32_t number, std::string text, std::optional<Bitmap> picture,
                        const TCardItem *defaultStyle, int cascade);
  int unplacedContentCount() const;
  std::size_t indexOf(std::int32_t number) const;
  std::string geometryField(int field) const;
  const std::string &cachedText(int number, std::string &cache) const;
  friend bool ApplyDesignContent(TUserInfo &doc, DesignContent &&content, bool asTemplate);

  const TLang &lang_;
  const TextMetrics &metrics_;
  EntryStore entries_;
  EntryStore profile_;
  std::vector<std::unique_ptr<TCardItem>> items_;
  NavigationState navigation_;
  std::optional<CardGeometry> shownCard_;
  // "Customize..." and "n/a", looked up once: every choice list ends in them.
  mutable std::string customizeText_;
  mutable std::string notApplicableText_;
};

} // namespace kelvo
