/*
 * Tests how a card document is saved to and read back from its design-file format, both in memory
 * and on disk. Most tests do the same three things: build bytes from the fixture's doc with
 * BuildDesignBytes, change words in place with put32 or cut the buffer short, then parse into the
 * separate document other and compare entries and items. The boolean argument selects template
 * mode, which keeps only the entries TemplateKeeps accepts and, when reading, leaves the user's
 * own values in place. recordEnds rebuilds the record layout independently of the reader, so
 * truncation results are checked against a separate model.
 */
#include "DocumentFixture.h"

#include "core/document/BmpCodec.h"
#include "core/document/DesignFile.h"

#include "support/BmpFixtures.h"
#include "support/TestSupport.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

#include <cstdlib>
#include <cstring>
#include <filesystem>

using namespace kelvo;
using kelvo::test::DocumentTest;
using kelvo::test::saveSeed;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads a little-endian signed 32-bit word at offset at. The top byte is cast to unsigned before
// the 24-bit shift so that a byte of 0x80 or more never shifts into int's sign bit. Example: bytes
// 01 00 00 80 give 0x80000001, which the final cast turns into -2147483647.
std::int32_t le32(const Bytes &b, std::size_t at) {
  return static_cast<std::int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// Overwrites four bytes at offset at with v in little-endian order. The caller must make sure at +
// 4 <= b.size(). A negative value such as -1 is written as FF FF FF FF.
void put32(Bytes &b, std::size_t at, std::int32_t v) {
  for (int i = 0; i < 4; ++i)
    b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
}

// A comparable picture of the whole document.
struct Snapshot {
  std::vector<TEntryRecord> entries;
  std::vector<TCardItem> items;
};

// Copies each item object by value, not its pointer, so later edits to doc cannot change a
// snapshot taken earlier.
Snapshot snapshot(const TUserInfo &doc) {
  Snapshot s{doc.Entries(), {}};
  for (const auto &item : doc.Items())
    s.items.push_back(*item);
  return s;
}

// Compares items field by field. For Picture only its presence is compared; picture pixels are
// checked separately by the picture tests. ASSERT_EQ on the sizes returns early, so the loop never
// indexes past the shorter list.
void expectSameItems(const std::vector<TCardItem> &a, const std::vector<TCardItem> &b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE(a[i].Number);
    EXPECT_EQ(a[i].Number, b[i].Number);
    EXPECT_EQ(a[i].Text, b[i].Text);
    EXPECT_EQ(a[i].Left, b[i].Left);
    EXPECT_EQ(a[i].Top, b[i].Top);
    EXPECT_EQ(a[i].Width, b[i].Width);
    EXPECT_EQ(a[i].Height, b[i].Height);
    EXPECT_EQ(a[i].KeyColor, b[i].KeyColor);
    EXPECT_EQ(a[i].Placed, b[i].Placed);
    EXPECT_EQ(a[i].TagShown, b[i].TagShown);
    EXPECT_EQ(a[i].Selected, b[i].Selected);
    EXPECT_EQ(a[i].Hidden, b[i].Hidden);
    EXPECT_EQ(a[i].Font, b[i].Font);
    EXPECT_EQ(a[i].Brush, b[i].Brush);
    EXPECT_EQ(a[i].Picture.has_value(), b[i].Picture.has_value());
  }
}

// other is a second document with its own text measure and is the target of every parse, so
// reading never touches doc, the source of the bytes.
class DesignFileTest : public DocumentTest {
protected:
  FixedTextMetrics otherMetrics;
  TUserInfo other{kelvo::test::builtInLang(), otherMetrics};
};

// A default card's header carries version 2000 and 27 entries after the file magic, and its last
// word is the end magic. Parsing it and building again must reproduce the same bytes exactly.
TEST_F(DesignFileTest, NewCardFileLayout) {
  const Bytes b = BuildDesignBytes(doc, false);
  saveSeed("new.kc", b);
  EXPECT_EQ(le32(b, 0), 2384597);
  EXPECT_EQ(le32(b, 4), 2000);
  EXPECT_EQ(le32(b, 8), 27);
  EXPECT_EQ(le32(b, b.size() - 4), 9132875);
  ASSERT_TRUE(ParseDesignBytes(other, b, false));
  EXPECT_EQ(other.Entries(), doc.Entries());
  expectSameItems(snapshot(other).items, snapshot(doc).items);
  EXPECT_EQ(BuildDesignBytes(other, false), b);
}

// Besides a fully styled item 195, items 905 and 904 carry card options. The expectations show
// that Left = 1 on item 905 turns off e-mail click permission, and item 904's KeyColor becomes the
// link highlight colour.
TEST_F(DesignFileTest, RichItemsRoundTrip) {
  doc.SetEntry(-36, "Direct");
  doc.SetItemText(195, "Slogan");
  // The lambda runs in place, so pitch and charset, which MakeCardFont does not take as arguments,
  // can be set before the font is passed on.
  doc.SetItemFont(195, [] {
    CardFont f = MakeCardFont("Times New Roman", 14, 0x112233, false, true, true, true);
    f.Pitch = FontPitch::Variable;
    f.Charset = 0;
    return f;
  }(), true);
  doc.SetItemBrush(195, CardBrush{0x445566, BrushStyle::DiagCross}, true);
  doc.SetItemSelected(195, true);
  doc.SetItemText(905, "clks");
  doc.FindItem(905)->Left = 1;
  doc.SetItemText(904, "hclr");
  doc.FindItem(904)->KeyColor = 0x00FF00;
  const Bytes b = BuildDesignBytes(doc, false);
  saveSeed("rich.kc", b);
  ASSERT_TRUE(ParseDesignBytes(other, b, false));
  EXPECT_EQ(other.Entries(), doc.Entries());
  expectSameItems(snapshot(other).items, snapshot(doc).items);
  EXPECT_FALSE(other.clickPermissions[kClickEmail]);
  EXPECT_EQ(other.linkHighlightColor, 0x00FF00u);
}

// In template mode the personal phone value (entry 39 and item 39's text) must be absent. Entries
// -36 and 195, item 903's text and the given layout text must all be present.
TEST_F(DesignFileTest, TemplateFilter) {
  doc.SetEntry(39, "555 1234");
  doc.SetEntry(-36, "Direct");
  doc.SetEntry(195, "Slogan");
  doc.SetItemText(39, "555 1234");
  doc.SetItemText(903, "default");
  doc.SetItemText(902, "1601");
  const Bytes t = BuildDesignBytes(doc, true);
  saveSeed("filtered.kt", t);
  const std::string s(t.begin(), t.end());
  EXPECT_EQ(s.find("555 1234"), std::string::npos);
  EXPECT_NE(s.find("Direct"), std::string::npos);
  EXPECT_NE(s.find("Slogan"), std::string::npos);
  EXPECT_NE(s.find("default"), std::string::npos);
  EXPECT_NE(s.find("12,10,336,192"), std::string::npos);
  EXPECT_EQ(s.find("Phone"), std::string::npos); // tag texts are items below 900
  DesignContent c = ParseDesignContent(t, false);
  ASSERT_TRUE(c.ok);
  // The third header word must count exactly the entries written, that is, only those
  // TemplateKeeps accepts.
  EXPECT_EQ(static_cast<std::size_t>(le32(t, 8)), c.entries.size());
  for (const auto &e : c.entries)
    EXPECT_TRUE(TUserInfo::TemplateKeeps(e.Number)) << e.Number;
  EXPECT_EQ(c.items.size(), doc.Items().size());
}

// Reading a template into a filled card takes the template's layout (item 39 moves to Left 5) but
// keeps the user's entries and profile. Item 1 is refilled from the user's entry 2. Item 36, the
// tag of entry 39 according to the numbering table, stays visible because entry 39 has a value.
TEST_F(DesignFileTest, ReadingATemplateKeepsTheUserValues) {
  // the template: a card whose phone line sits elsewhere and a slogan
  TUserInfo &tpl = other;
  tpl.SetItemPos(39, 5, 150);
  tpl.SetEntry(195, "Template slogan");
  tpl.SetItemText(195, "Template slogan");
  tpl.SetItemText(902, "1603");
  const Bytes t = BuildDesignBytes(tpl, true);

  doc.SetEntry(39, "555 1234");
  doc.SetEntry(2, "John");
  doc.SetProfile(1702, "jsmith");
  ASSERT_TRUE(ParseDesignBytes(doc, t, true));
  EXPECT_EQ(doc.GetEntry(39), "555 1234");
  EXPECT_EQ(doc.GetProfile(1702), "jsmith");
  EXPECT_EQ(doc.FindItem(39)->Text, "555 1234");
  EXPECT_EQ(doc.FindItem(39)->Left, 5);
  EXPECT_EQ(doc.FindItem(1)->Text, "John");
  EXPECT_FALSE(doc.FindItem(36)->Hidden);
  ASSERT_NE(doc.FindItem(195), nullptr);
  EXPECT_EQ(doc.FindItem(195)->Text, "") << "the user has no notepad line 3";

  // the same file opened as a card holds only the template's choices
  ASSERT_TRUE(ParseDesignBytes(other, t, false));
  for (const auto &e : other.Entries())
    EXPECT_TRUE(TUserInfo::TemplateKeeps(e.Number)) << e.Number;
  EXPECT_EQ(other.GetEntry(195), "Template slogan");
}

// The accepted versions run from 1000 to 2001 inclusive. Each row overwrites the version word of
// the same buffer, so the rows do not depend on each other.
TEST_F(DesignFileTest, VersionsAndMagic) {
  const struct {
    std::int32_t version;
    bool ok;
  } rows[] = {{999, false}, {1000, true}, {1500, true}, {2000, true}, {2001, true}, {2002, false}};
  Bytes b = BuildDesignBytes(doc, false);
  for (const auto &r : rows) {
    put32(b, 4, r.version);
    EXPECT_EQ(ParseDesignBytes(other, b, false), r.ok) << r.version;
  }
}

// Input rejected at the header (an HTML page, version 2002, or zero bytes) must fail in both
// modes, report an error and leave every entry and item as it was.
TEST_F(DesignFileTest, WrongFileTypeLeavesTheDocumentAlone) {
  doc.SetEntry(7, "Acme");
  doc.SetItemText(7, "Acme");
  const Snapshot before = snapshot(doc);
  const std::string page = "<html><body>Not found</body></html>";
  Bytes b(page.begin(), page.end());
  for (bool asTemplate : {false, true}) {
    std::string error;
    EXPECT_FALSE(ParseDesignBytes(doc, b, asTemplate, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(doc.Entries(), before.entries);
    expectSameItems(snapshot(doc).items, before.items);
  }
  Bytes v = BuildDesignBytes(other, false);
  put32(v, 4, 2002);
  EXPECT_FALSE(ParseDesignBytes(doc, v, false));
  EXPECT_EQ(doc.GetEntry(7), "Acme");
  EXPECT_FALSE(ParseDesignBytes(doc, {}, false));
  EXPECT_EQ(doc.GetEntry(7), "Acme");
}

// Bytes after the end magic are not read, so trailing data does not make parsing fail.
TEST_F(DesignFileTest, AppendedBytesAreIgnored) {
  Bytes b = BuildDesignBytes(doc, false);
  b.insert(b.end(), {1, 2, 3, 4, 5});
  EXPECT_TRUE(ParseDesignBytes(other, b, false));
}

// Checks how stored brush style codes are read back: codes 9 and -1, which match no known style,
// fall back to Solid.
TEST_F(DesignFileTest, BrushCodes) {
  doc.SetItemBrush(7, CardBrush{0x010203, BrushStyle::Vertical}, true);
  Bytes b = BuildDesignBytes(doc, false);
  // find the brush of item 7: its style code 7 follows its colour
  const std::uint8_t pattern[8] = {3, 2, 1, 0, 7, 0, 0, 0};
  // Colour 0x010203 is stored little-endian as 03 02 01 00 and is followed by style word 7
  // (Vertical). The match plus 4 therefore points at the style word.
  auto at = std::search(b.begin(), b.end(), std::begin(pattern), std::end(pattern));
  ASSERT_NE(at, b.end());
  const std::size_t pos = static_cast<std::size_t>(at - b.begin()) + 4;
  const struct {
    std::int32_t code;
    BrushStyle style;
  } rows[] = {{0, BrushStyle::Solid}, {1, BrushStyle::Clear}, {6, BrushStyle::Horizontal},
              {9, BrushStyle::Solid}, {-1, BrushStyle::Solid}};
  for (const auto &r : rows) {
    put32(b, pos, r.code);
    ASSERT_TRUE(ParseDesignBytes(other, b, false));
    EXPECT_EQ(other.FindItem(7)->Brush->Style, r.style) << r.code;
  }
}

// SetItemText(17, "City") stores the composed three-part tag. Three save-and-open cycles must
// leave it unchanged rather than composing it again.
TEST_F(DesignFileTest, CombinedAddressTagSurvivesSaveAndOpen) {
  doc.SetItemText(17, "City");
  ASSERT_EQ(doc.FindItem(17)->Text, "City, State, Zip Code");
  for (int i = 0; i < 3; ++i) {
    const Bytes b = BuildDesignBytes(doc, false);
    ASSERT_TRUE(ParseDesignBytes(doc, b, false));
  }
  EXPECT_EQ(doc.FindItem(17)->Text, "City, State, Zip Code");
}

// What the document holds after a file cut at a given length.
enum class After { Unchanged, Emptied, EntriesSoFar, AllEntries, ItemsSoFar };

// Where each record of a picture-free document ends in its file, worked out
// from the record layout rather than by the reader.
struct RecordEnds {
  std::vector<std::size_t> entries; // end of each entry record
  std::size_t itemCountEnd = 0;     // end of the item magic and count
  std::vector<std::size_t> items;   // end of each item record
};

// Computes record end offsets from the layout: a 12-byte header; each entry takes 8 bytes plus its
// text; the item magic and count take 8 bytes; each item takes 11 words, its text and 4 bytes,
// then 11 words plus the face name if it has a font, then 4 bytes, 8 more if it has a brush, then
// 4. Example: an entry with text "555 1234" takes 16 bytes, and an item with a 4-byte text and no
// font or brush takes 44 + 4 + 4 + 4 + 4 = 60 bytes.
RecordEnds recordEnds(const TUserInfo &doc) {
  RecordEnds r;
  std::size_t pos = 12; // file magic, version, entry count
  for (const auto &e : doc.Entries())
    r.entries.push_back(pos += 8 + e.Text.size());
  r.itemCountEnd = pos += 8;
  for (const auto &item : doc.Items()) {
    pos += 11 * 4 + item.get()->Text.size() + 4;
    if (item->Font)
      pos += 11 * 4 + item->Font->Name.size();
    pos += 4 + (item->Brush ? 8 : 0) + 4;
    r.items.push_back(pos);
  }
  return r;
}

// Counts the records that are complete within the first cut bytes. upper_bound finds the first end
// greater than cut, so a record ending exactly at cut still counts. Example: ends {20, 36, 50}
// with cut 36 give 2.
std::size_t countUpTo(const std::vector<std::size_t> &ends, std::size_t cut) {
  return static_cast<std::size_t>(std::upper_bound(ends.begin(), ends.end(), cut) - ends.begin());
}

// Every prefix shorter than the whole file must fail, in both modes. The profile always survives.
// In card mode, entries read in full are kept. In either mode, items read in full are kept, and
// the last one kept must match the source in number and font.
TEST_F(DesignFileTest, TruncatedFilesFollowTheFailureTable) {
  doc.SetEntry(39, "555 1234");
  doc.SetItemText(39, "555 1234");
  doc.SetItemFont(39, MakeCardFont("Verdana", 9, 0x10), true);
  doc.SetItemBrush(39, CardBrush{0x20, BrushStyle::Clear}, true);
  const Bytes full = BuildDesignBytes(doc, false);
  const RecordEnds ends = recordEnds(doc);
  // The model's last item end plus the 4-byte end magic must equal the real file size, otherwise
  // the expected counts below would be meaningless.
  ASSERT_EQ(ends.items.back() + 4, full.size());

  for (bool asTemplate : {false, true}) {
    for (std::size_t cut = 0; cut < full.size(); ++cut) {
      SCOPED_TRACE(testing::Message() << "cut at " << cut << (asTemplate ? " template" : ""));
      // other is reset for each cut and given a marker entry 500 and a profile value, so the
      // checks show what a failed read removed or kept.
      other.NewCard();
      other.SetEntry(500, "mine");
      other.SetProfile(1702, "kept");
      const std::size_t otherItems = other.Items().size();
      const Bytes part(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut));
      EXPECT_FALSE(ParseDesignBytes(other, part, asTemplate));
      EXPECT_EQ(other.GetProfile(1702), "kept");
      if (cut < 8) { // not even a header: not a design file
        EXPECT_EQ(other.GetEntry(500), "mine");
        EXPECT_EQ(other.Items().size(), otherItems);
        continue;
      }
      if (asTemplate) {
        EXPECT_EQ(other.GetEntry(500), "mine");
      } else {
        EXPECT_EQ(other.Entries().size(), countUpTo(ends.entries, cut));
      }
      // Until the item count has been read, no items are kept, even when every entry was complete.
      const std::size_t items = cut < ends.itemCountEnd ? 0 : countUpTo(ends.items, cut);
      EXPECT_EQ(other.Items().size(), items);
      if (items > 0) {
        EXPECT_EQ(other.Items().back()->Number, doc.Items()[items - 1]->Number);
        EXPECT_EQ(other.Items().back()->Font, doc.Items()[items - 1]->Font);
      }
    }
  }
}

// Length and count words out of range must be refused. How much the document keeps depends on how
// far reading got: nothing for a bad entry length or entry count, and all 27 entries but no items
// for a bad item count or item magic.
TEST_F(DesignFileTest, BadLengthsAreRefused) {
  const Bytes full = BuildDesignBytes(doc, false);
  // the first entry's length
  Bytes b = full;
  // Offset 16 is the first entry's length word: the 12-byte header plus 4.
  put32(b, 16, 4097);
  EXPECT_FALSE(ParseDesignBytes(other, b, false));
  EXPECT_TRUE(other.Entries().empty());
  put32(b, 16, -1);
  EXPECT_FALSE(ParseDesignBytes(other, b, false));
  // entry count and item count out of range
  b = full;
  put32(b, 8, 1001);
  EXPECT_FALSE(ParseDesignBytes(other, b, false));
  EXPECT_TRUE(other.Entries().empty());
  EXPECT_TRUE(other.Items().empty());
  b = full;
  const DesignContent c = ParseDesignContent(full, false);
  // The item magic follows the header and the entry records, each record being 8 bytes plus its
  // text.
  std::size_t itemMagicAt = 12;
  for (const auto &e : c.entries)
    itemMagicAt += 8 + e.Text.size();
  ASSERT_EQ(le32(b, itemMagicAt), kDesignItemMagic);
  put32(b, itemMagicAt + 4, 100001);
  EXPECT_FALSE(ParseDesignBytes(other, b, false));
  EXPECT_EQ(other.Entries().size(), 27u);
  EXPECT_TRUE(other.Items().empty());
  put32(b, itemMagicAt + 4, -1);
  EXPECT_FALSE(ParseDesignBytes(other, b, false));
  b = full;
  put32(b, itemMagicAt, 1);
  EXPECT_FALSE(ParseDesignBytes(other, b, false));
  EXPECT_EQ(other.Entries().size(), 27u);
  // wrong end magic: everything read and the card options applied
  b = full;
  put32(b, b.size() - 4, 0);
  // The permissions are cleared first, so seeing e-mail allowed afterwards proves the reader
  // applied the card options despite the bad end magic.
  other.clickPermissions = {false, false, false, false};
  EXPECT_FALSE(ParseDesignBytes(other, b, false));
  EXPECT_EQ(other.Items().size(), doc.Items().size());
  EXPECT_TRUE(other.clickPermissions[kClickEmail]);
}

// ---------------------------------------------------------------- pictures

Bitmap testPicture(int w, int h) {
  // Builds a 24-bit picture whose pixels depend on their position. Example: pixel (4, 2) is 160 |
  // 80 << 8 | 0x800000 = 0x8050A0.
  Bitmap b(w, h, 24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b.setPixel(x, y, static_cast<std::uint32_t>((x * 40) | (y * 40) << 8 | 0x800000));
  return b;
}

// A picture that has a transparent colour but is not transparent reads back with KeyColor 0. A
// transparent picture keeps its colour on both the picture and the item, and its pixels stay
// identical.
TEST_F(DesignFileTest, PictureKeyColourRoundTrip) {
  Bitmap opaque = testPicture(5, 3);
  opaque.setTransparentColor(0x0000FF);
  Bitmap clear = testPicture(4, 4);
  clear.setTransparent(true);
  clear.setTransparentColor(0x00FF00);
  doc.SetItemText(10000, "opaque.bmp", &opaque);
  doc.SetItemText(10001, "clear.bmp", &clear);
  EXPECT_EQ(doc.FindItem(10001)->KeyColor, 0x00FF00);
  const Bytes b = BuildDesignBytes(doc, false);
  saveSeed("pictures.kc", b);
  ASSERT_TRUE(ParseDesignBytes(other, b, false));
  const TCardItem *o = other.FindItem(10000);
  ASSERT_TRUE(o && o->Picture);
  EXPECT_FALSE(o->Picture->transparent());
  EXPECT_EQ(o->KeyColor, 0);
  EXPECT_EQ(o->Picture->width(), 5);
  EXPECT_EQ(o->Picture->pixel(4, 2), opaque.pixel(4, 2));
  const TCardItem *c = other.FindItem(10001);
  ASSERT_TRUE(c && c->Picture);
  EXPECT_TRUE(c->Picture->transparent());
  EXPECT_EQ(c->Picture->transparentColor(), 0x00FF00u);
  EXPECT_EQ(c->KeyColor, 0x00FF00);
  EXPECT_EQ(other.FindItem(10001)->Picture->pixels(), clear.pixels());
}

// A picture's transparent flag and colour come back from the file exactly,
// so that saving the opened design writes the same bytes again; colours
// with bits above the 24 colour bits (as other programs store them) too.
TEST_F(DesignFileTest, PictureTransparencyRoundTripsByteForByte) {
  // Rows include colours with bits above bit 23 and a colour of 0. Each must come back unchanged,
  // and a second build must equal the first byte for byte.
  const struct {
    bool transparent;
    std::uint32_t colour;
  } rows[] = {{true, 0x00FFFFFF}, {true, 0x02FFFFFF}, {true, 0}, {false, 0x02FFFFFF}, {false, 0x00FFFFFF}};
  for (const auto &r : rows) {
    SCOPED_TRACE(testing::Message() << r.transparent << " " << std::hex << r.colour);
    doc.ClearItems();
    Bitmap pic = testPicture(6, 4);
    pic.setTransparentColor(r.colour);
    pic.setTransparent(r.transparent);
    TCardItem *item = doc.SetItemText(10000, "logo.bmp", &pic);
    EXPECT_EQ(static_cast<std::uint32_t>(item->KeyColor), r.colour);
    const Bytes first = BuildDesignBytes(doc, false);
    ASSERT_TRUE(ParseDesignBytes(other, first, false));
    const TCardItem *back = other.FindItem(10000);
    ASSERT_TRUE(back && back->Picture);
    EXPECT_EQ(back->Picture->transparent(), r.transparent);
    EXPECT_EQ(back->Picture->transparentColor(), r.colour);
    EXPECT_EQ(BuildDesignBytes(other, false), first);
  }
}

// A picture given to an item without a transparent colour takes its
// bottom-left pixel's, and keeps it whatever its pixels become.
TEST_F(DesignFileTest, PictureWithoutTransparentColourTakesItsBottomLeftPixel) {
  // For a 6x4 picture the bottom-left pixel is (0, 3). Setting it to white first makes that the
  // colour taken, and changing the pixel afterwards must not move the fixed colour.
  Bitmap pic = testPicture(6, 4);
  pic.setPixel(0, 3, 0x00FFFFFF);
  TCardItem *item = doc.SetItemText(10000, "logo.bmp", &pic);
  EXPECT_TRUE(item->Picture->transparentColorFixed());
  EXPECT_EQ(item->KeyColor, 0x00FFFFFF);
  item->Picture->setPixel(0, 3, 0);
  EXPECT_EQ(item->Picture->transparentColor(), 0x00FFFFFFu);
}

// The layout block keeps each item's text but no picture. The full file must therefore exceed it
// by more than the 50 * 50 * 3 = 7500 raw pixel bytes.
TEST_F(DesignFileTest, LayoutBlockCarriesNoPictures) {
  Bitmap pic = testPicture(50, 50);
  doc.SetItemText(10000, "big.bmp", &pic);
  doc.SetEntry(39, "555 1234");
  doc.SetItemText(39, "555 1234");
  const Bytes layout = BuildLayoutBlock(doc);
  saveSeed("layout.bin", layout);
  const Bytes file = BuildDesignBytes(doc, false);
  EXPECT_LT(layout.size() + 50 * 50 * 3, file.size());
  const DesignContent c = ParseDesignContent(layout, false);
  ASSERT_TRUE(c.ok);
  EXPECT_EQ(c.items.size(), doc.Items().size());
  for (const auto &item : c.items)
    EXPECT_FALSE(item.Picture.has_value());
  EXPECT_EQ(c.items.back().Text, "big.bmp");
  EXPECT_EQ(c.entries.size(), doc.Entries().size());
}

// Changing the first 'B','M' found spoils the embedded bitmap's signature. The read then fails,
// only that item is dropped, and the items before it are kept.
TEST_F(DesignFileTest, UnreadablePictureDropsTheItem) {
  Bitmap pic = testPicture(3, 3);
  doc.SetItemText(10000, "p.bmp", &pic);
  Bytes b = BuildDesignBytes(doc, false);
  const std::uint8_t bm[2] = {'B', 'M'};
  auto at = std::search(b.begin(), b.end(), std::begin(bm), std::end(bm));
  ASSERT_NE(at, b.end());
  *at = 'X';
  EXPECT_FALSE(ParseDesignBytes(other, b, false));
  EXPECT_EQ(other.Items().size(), doc.Items().size() - 1);
  EXPECT_EQ(other.FindItem(10000), nullptr);
}

TEST_F(DesignFileTest, PictureWithAlphaFieldsInAV2HeaderIsReadInsideItsBytes) {
  // The picture of the last item is a BMP whose 52-byte header holds three
  // masks; the file ends right after it, so reading a fourth mask would run
  // past the file. The picture is refused, the items before it stay.
  Bitmap pic = testPicture(1, 1);
  doc.SetItemText(10000, "p.bmp", &pic);
  const Bytes file = BuildDesignBytes(doc, false);
  const Bytes old = WriteBmp(pic);
  const Bytes cut = kelvo::test::replacePicture(file, old, kelvo::test::alphaFieldsV2Bmp(false), true);
  ASSERT_FALSE(cut.empty());
  DesignContent c = ParseDesignContent(cut, false);
  EXPECT_EQ(c.error, "picture cannot be read");
  EXPECT_EQ(c.items.size(), doc.Items().size() - 1);

  // With its pixel the picture reads; the end mark is all that is missing.
  const Bytes whole = kelvo::test::replacePicture(file, old, kelvo::test::alphaFieldsV2Bmp(true), true);
  c = ParseDesignContent(whole, false);
  EXPECT_EQ(c.error, "wrong end magic");
  ASSERT_EQ(c.items.size(), doc.Items().size());
  ASSERT_TRUE(c.items.back().Picture);
  EXPECT_EQ(c.items.back().Picture->pixel(0, 0), 0x112233u);
}

// ---------------------------------------------------------------- files

TEST_F(DesignFileTest, WriteAndReadFiles) {
  // A card write clears modified and a template write does not. Exactly two files remain in the
  // folder afterwards. A failed read of a missing file leaves other's entry 500 alone.
  kelvo::test::TempDir dir;
  const std::string path = dir.file("card.kc");
  doc.modified = true;
  std::string error;
  ASSERT_TRUE(WriteDesignFile(doc, path, false, &error)) << error;
  EXPECT_FALSE(doc.modified);
  ASSERT_TRUE(ReadDesignFile(other, path, false, &error)) << error;
  EXPECT_EQ(other.Entries(), doc.Entries());
  doc.modified = true;
  ASSERT_TRUE(WriteDesignFile(doc, dir.file("t.kt"), true));
  EXPECT_TRUE(doc.modified); // a template write leaves the card unsaved
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);

  other.SetEntry(500, "mine");
  EXPECT_FALSE(ReadDesignFile(other, dir.file("missing.kc"), false, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(other.GetEntry(500), "mine");
}

// Runs the write in a child process with a file size limit of the old size plus 100 bytes, so the
// much longer new file cannot be written.
TEST_F(DesignFileTest, FailedWriteKeepsThePreviousFile) {
  kelvo::test::TempDir dir;
  const std::string path = dir.file("card.kc");
  ASSERT_TRUE(WriteDesignFile(doc, path, false));
  const std::string before = kelvo::test::readFile(path);
  Bitmap pic = testPicture(64, 64); // makes the new file far longer than the old
  doc.SetItemText(10000, "p.bmp", &pic);
  doc.modified = true;
  // A child process whose file size limit stops the write half-way.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // SIGXFSZ is ignored so that going over the limit makes the write return an error instead of
  // killing the child. Exit code 3 means the write failed and modified stayed set, 4 means it
  // failed but modified was cleared, and 0 means it succeeded.
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit {};
    limit.rlim_cur = limit.rlim_max = before.size() + 100;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const bool ok = WriteDesignFile(doc, path, false);
    ::_exit(ok ? 0 : (doc.modified ? 3 : 4));
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3) << "the write must fail and keep the modified flag";
  // The old file must be byte-identical and the only entry left in the folder.
  EXPECT_EQ(kelvo::test::readFile(path), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary file left";
}

// Writing into a folder that does not exist must fail with a message and keep the card marked
// modified.
TEST_F(DesignFileTest, WriteIntoMissingFolderFails) {
  kelvo::test::TempDir dir;
  doc.modified = true;
  std::string error;
  EXPECT_FALSE(WriteDesignFile(doc, dir.file("no/such/card.kc"), false, &error));
  EXPECT_TRUE(doc.modified);
  EXPECT_FALSE(error.empty());
}

} // namespace

namespace {

// Files saved by an earlier build must keep reading the same.
TEST_F(DesignFileTest, StoredFixturesStillRead) {
  std::string error;
  // pictures.kc and filtered.kt have the same names as the seeds built by
  // PictureKeyColourRoundTrip and TemplateFilter.
  ASSERT_TRUE(ReadDesignFile(other, KELVO_TEST_DATA "/document/pictures.kc", false, &error)) << error;
  const TCardItem *opaque = other.FindItem(10000);
  const TCardItem *clear = other.FindItem(10001);
  ASSERT_TRUE(opaque && opaque->Picture && clear && clear->Picture);
  EXPECT_EQ(opaque->Text, "opaque.bmp");
  EXPECT_FALSE(opaque->Picture->transparent());
  EXPECT_EQ(opaque->Picture->width(), 5);
  EXPECT_EQ(opaque->Picture->height(), 3);
  EXPECT_TRUE(clear->Picture->transparent());
  EXPECT_EQ(clear->KeyColor, 0x00FF00);

  doc.SetEntry(39, "555 1234");
  ASSERT_TRUE(ReadDesignFile(doc, KELVO_TEST_DATA "/document/filtered.kt", true, &error)) << error;
  EXPECT_EQ(doc.GetEntry(39), "555 1234");
  EXPECT_EQ(doc.FindItem(39)->Text, "555 1234");
  EXPECT_EQ(doc.FindItem(903)->Text, "default");
}

} // namespace

// ---------------------------------------------------------------- texts and versions

namespace {

const std::string kMuller = "M\xC3\xBCller & S\xC3\xB8n";          // fits Windows-1252
const std::string kLukasz = "\xC5\x81ukasz \xC5\xBB\xC3\xB3\xC5\x82\xC4\x87"; // Polish
const std::string kWang = "\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E";            // Chinese

// A card written before texts were UTF-8 (Windows-1252, version 2000) reads
// as UTF-8 and writes back to the very same bytes.
TEST_F(DesignFileTest, Windows1252FileWritesBackByteForByte) {
  // The file has version 2000 and its texts become UTF-8 strings. Since every text still fits
  // Windows-1252, DesignVersionFor stays at kDesignVersion and the rebuilt bytes equal the stored
  // ones.
  const std::string stored = test::readFile(KELVO_TEST_DATA "/document/cp1252.kc");
  const Bytes original(stored.begin(), stored.end());
  std::string error;
  ASSERT_TRUE(ParseDesignBytes(other, original, false, &error)) << error;
  EXPECT_EQ(other.GetEntry(7), kMuller);
  EXPECT_EQ(other.FindItem(7)->Text, kMuller);
  EXPECT_EQ(other.FindItem(195)->Text, "\xE2\x82\xAC 5 \xE2\x80\x9Cquoted\xE2\x80\x9D");
  EXPECT_EQ(other.FindItem(195)->Font->Name, "Caf\xC3\xA9 Sans");
  EXPECT_EQ(DesignVersionFor(other, false), kDesignVersion);
  EXPECT_EQ(BuildDesignBytes(other, false), original);
}

// Where the texts decide the version: any text Windows-1252 cannot hold makes
// the file version 2001 with UTF-8 texts; every text comes back exactly.
TEST_F(DesignFileTest, VersionFollowsTheTexts) {
  // Each row places a non-Windows-1252 text in a different field: an entry, an item text or a face
  // name. Any one of them is enough to raise the version to 2001, and all texts must come back
  // unchanged.
  const struct {
    const char *name;
    std::string entry, itemText, fontName;
    std::int32_t version;
  } rows[] = {
      {"Windows-1252 only", kMuller, kMuller, "Arial", 2000},
      {"Polish entry", kLukasz, "x", "Arial", 2001},
      {"Chinese item text", "x", kWang, "Arial", 2001},
      {"Greek face name", "x", "x", "\xCE\x91\xCE\xB2", 2001},
      {"Cyrillic everywhere", "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD", "\xD0\x98", "\xD0\x98", 2001},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(r.name);
    TUserInfo card(test::builtInLang(), metrics);
    card.SetEntry(7, r.entry);
    card.SetItemText(195, r.itemText);
    card.SetItemFont(195, MakeCardFont(r.fontName, 10, 0), true);
    const Bytes b = BuildDesignBytes(card, false);
    EXPECT_EQ(le32(b, 4), r.version);
    EXPECT_EQ(DesignVersionFor(card, false), r.version);
    std::string error;
    ASSERT_TRUE(ParseDesignBytes(other, b, false, &error)) << error;
    EXPECT_EQ(other.GetEntry(7), r.entry);
    EXPECT_EQ(other.FindItem(195)->Text, r.itemText);
    EXPECT_EQ(other.FindItem(195)->Font->Name, r.fontName);
    EXPECT_EQ(BuildDesignBytes(other, false), b);
    // the layout block follows the card's rule
    EXPECT_EQ(le32(BuildLayoutBlock(card), 4), r.version);
    // &r - rows is the row index, which gives each saved seed its own name.
    if (r.version == 2001)
      saveSeed(std::string("utf8-") + std::to_string(&r - rows) + ".kc", b);
  }
}

// A template leaves out the personal texts, so only what it keeps decides.
TEST_F(DesignFileTest, TemplateVersionCountsOnlyWhatItKeeps) {
  // Entry 7 and item 7's text are personal, so they raise only the card's version. The template
  // stays at 2000 until a kept item text, 903, needs UTF-8.
  doc.SetEntry(7, kWang);      // a personal value: not in a template
  doc.SetItemText(7, kWang);   // item text below 900: emptied
  EXPECT_EQ(DesignVersionFor(doc, false), kDesignUtf8Version);
  EXPECT_EQ(DesignVersionFor(doc, true), kDesignVersion);
  EXPECT_EQ(le32(BuildDesignBytes(doc, true), 4), 2000);
  doc.SetItemText(903, kLukasz); // a template item text
  const Bytes t = BuildDesignBytes(doc, true);
  saveSeed("utf8.kt", t);
  EXPECT_EQ(le32(t, 4), 2001);
  ASSERT_TRUE(ParseDesignBytes(other, t, true));
  EXPECT_EQ(other.FindItem(903)->Text, kLukasz);
}

// In a version 2001 file each text must be valid UTF-8. Breaking the first, second or third byte
// of the first Chinese character must make the whole read fail, and entry 7 must stay unset.
TEST_F(DesignFileTest, InvalidUtf8InAVersion2001FileIsRefused) {
  doc.SetEntry(7, kWang);
  const Bytes good = BuildDesignBytes(doc, false);
  ASSERT_EQ(le32(good, 4), 2001);
  const DesignContent c = ParseDesignContent(good, false);
  ASSERT_TRUE(c.ok);
  // The first entry text's bytes: find the Chinese text and break it.
  const std::string s(good.begin(), good.end());
  // find returns the first occurrence, which is entry 7's text written in the entry records.
  const std::size_t at = s.find(kWang);
  ASSERT_NE(at, std::string::npos);
  const struct {
    const char *name;
    std::uint8_t byte;
    std::size_t offset;
  } rows[] = {
      {"lone continuation byte", 0x80, 0},
      {"bad continuation", 0x41, 1},
      {"not UTF-8 at all", 0xFF, 2},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(r.name);
    Bytes bad = good;
    bad[at + r.offset] = r.byte;
    std::string error;
    EXPECT_FALSE(ParseDesignBytes(other, bad, false, &error));
    EXPECT_EQ(error, "text is not valid UTF-8");
    EXPECT_EQ(other.GetEntry(7), "");
    // the same bytes in a version 2000 file are Windows-1252 texts
    put32(bad, 4, 2000);
    EXPECT_TRUE(ParseDesignBytes(other, bad, false, &error)) << error;
  }
}

// Texts are cut at kMaxDocumentText characters, never inside one, so a long
// text in any script still writes a readable file.
TEST_F(DesignFileTest, LongTextsAreCutBetweenCharacters) {
  // Each character is 3 bytes, so cutting at kMaxDocumentText characters keeps exactly 3 *
  // kMaxDocumentText bytes and never splits a character.
  std::string longText;
  for (std::size_t i = 0; i < kMaxDocumentText + 10; ++i)
    longText += "\xE7\x8E\x8B";
  doc.SetItemText(195, longText);
  // Setting Text directly gets past SetItemText's own cut, so the limit is tested in the writer.
  doc.FindItem(195)->Text = longText; // also past the store's own cut
  const Bytes b = BuildDesignBytes(doc, false);
  std::string error;
  ASSERT_TRUE(ParseDesignBytes(other, b, false, &error)) << error;
  EXPECT_EQ(other.FindItem(195)->Text, longText.substr(0, 3 * kMaxDocumentText));
}

} // namespace
