#include "core/document/DesignFile.h"

#include "core/document/BmpCodec.h"
#include "core/document/EntryStore.h"
#include "core/document/TUserInfo.h"
#include "core/platform/AtomicFile.h"
#include "core/platform/ReadWholeFile.h"
#include "core/text/Cp1252.h"
#include "core/text/Utf8.h"

#include <unordered_map>

namespace kelvo {

namespace {

// ---------------------------------------------------------------- writing

// A text of the document as UTF-8. A text that is not well-formed UTF-8 can
// only hold Windows-1252 bytes that reached the document unconverted; it is
// read as such rather than written as a broken file.
std::string asUtf8(const std::string &text) { return IsValidUtf8(text) ? text : Cp1252ToUtf8(text); }

class ByteWriter {
public:
  ByteWriter(std::vector<std::uint8_t> &out, bool utf8) : out_(out), utf8_(utf8) {}
  void put32(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    out_.push_back(static_cast<std::uint8_t>(u));
    out_.push_back(static_cast<std::uint8_t>(u >> 8));
    out_.push_back(static_cast<std::uint8_t>(u >> 16));
    out_.push_back(static_cast<std::uint8_t>(u >> 24));
  }
  void putFlag(bool on) { put32(on ? 1 : 0); }
  // Texts longer than kMaxDocumentText characters are cut (never inside a
  // character), so that every file written can be read back.
  void putText(const std::string &text) {
    std::string bytes;
    if (utf8_) {
      bytes = std::string(Utf8Prefix(asUtf8(text), kMaxDocumentText));
    } else {
      // Every text fits (DesignTextsFitCp1252); a text that is not UTF-8
      // already holds its Windows-1252 bytes.
      bytes = Utf8ToCp1252(text).value_or(text);
      if (bytes.size() > kMaxDocumentText)
        bytes.resize(kMaxDocumentText);
    }
    put32(static_cast<std::int32_t>(bytes.size()));
    out_.insert(out_.end(), bytes.begin(), bytes.end());
  }
  void putBytes(const std::vector<std::uint8_t> &bytes) { out_.insert(out_.end(), bytes.begin(), bytes.end()); }

private:
  std::vector<std::uint8_t> &out_;
  bool utf8_;
};

enum class WriteMode { Card, Template, Layout };

std::int32_t pitchCode(FontPitch p) {
  switch (p) {
  case FontPitch::Fixed:
    return 1;
  case FontPitch::Variable:
    return 2;
  default:
    return 0;
  }
}

void writeItem(ByteWriter &w, const TCardItem &item, WriteMode mode) {
  w.put32(item.Number);
  w.put32(item.Left);
  w.put32(item.Top);
  w.put32(item.Width);
  w.put32(item.Height);
  w.put32(item.Picture && !item.Picture->transparent() ? -1 : item.KeyColor);
  w.putFlag(item.Placed);
  w.putFlag(item.TagShown);
  w.putFlag(item.Selected);
  w.putFlag(item.Hidden);
  const bool emptyText = mode == WriteMode::Template && item.Number >= 1 && item.Number <= kTemplateEmptyTextLast;
  w.putText(emptyText ? std::string() : item.Text);

  w.putFlag(item.Font.has_value());
  if (item.Font) {
    const CardFont &f = *item.Font;
    w.put32(f.Charset);
    w.put32(static_cast<std::int32_t>(f.Color));
    w.put32(f.Height);
    w.put32(pitchCode(f.Pitch));
    w.put32(f.PixelsPerInch);
    w.put32(f.Size);
    w.putFlag(f.Bold);
    w.putFlag(f.Italic);
    w.putFlag(f.Underline);
    w.putFlag(f.StrikeOut);
    w.putText(f.Name);
  }

  w.putFlag(item.Brush.has_value());
  if (item.Brush) {
    w.put32(static_cast<std::int32_t>(item.Brush->Color));
    w.put32(static_cast<std::int32_t>(item.Brush->Style));
  }

  const bool withPicture = item.Picture.has_value() && mode != WriteMode::Layout;
  w.putFlag(withPicture);
  if (withPicture) {
    const Bitmap &pic = *item.Picture;
    w.put32(pic.height());
    w.put32(pic.width());
    w.put32(static_cast<std::int32_t>(pic.transparentColor()));
    if (pic.empty()) {
      w.put32(0);
    } else {
      const std::vector<std::uint8_t> bmp = WriteBmp(pic);
      w.put32(static_cast<std::int32_t>(bmp.size()));
      w.putBytes(bmp);
    }
  }
}

bool textFits(const std::string &text) { return FitsCp1252(asUtf8(text)); }

bool textsFit(const TUserInfo &doc, WriteMode mode) {
  for (const auto &e : doc.Entries())
    if ((mode != WriteMode::Template || TUserInfo::TemplateKeeps(e.Number)) && !textFits(e.Text))
      return false;
  for (const auto &item : doc.Items()) {
    const bool emptyText =
        mode == WriteMode::Template && item->Number >= 1 && item->Number <= kTemplateEmptyTextLast;
    if (!emptyText && !textFits(item->Text))
      return false;
    if (item->Font && !textFits(item->Font->Name))
      return false;
  }
  return true;
}

std::vector<std::uint8_t> build(const TUserInfo &doc, WriteMode mode) {
  std::vector<std::uint8_t> out;
  std::size_t estimate = 64;
  for (const auto &e : doc.Entries())
    estimate += 8 + e.Text.size();
  for (const auto &item : doc.Items()) {
    estimate += 128 + item->Text.size();
    if (item->Picture && mode != WriteMode::Layout)
      estimate += 1078 + item->Picture->pixels().size();
  }
  out.reserve(estimate);

  const bool utf8 = !textsFit(doc, mode);
  ByteWriter w(out, utf8);
  w.put32(kDesignFileMagic);
  w.put32(utf8 ? kDesignUtf8Version : kDesignVersion);
  std::int32_t count = 0;
  for (const auto &e : doc.Entries())
    if (mode != WriteMode::Template || TUserInfo::TemplateKeeps(e.Number))
      ++count;
  w.put32(count);
  for (const auto &e : doc.Entries()) {
    if (mode == WriteMode::Template && !TUserInfo::TemplateKeeps(e.Number))
      continue;
    w.put32(e.Number);
    w.putText(e.Text);
  }
  w.put32(kDesignItemMagic);
  w.put32(static_cast<std::int32_t>(doc.Items().size()));
  for (const auto &item : doc.Items())
    writeItem(w, *item, mode);
  w.put32(kDesignEndMagic);
  return out;
}

// ---------------------------------------------------------------- reading

class ByteReader {
public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  // From the version on, texts are UTF-8 rather than Windows-1252.
  void setUtf8(bool utf8) { utf8_ = utf8; }
  bool get32(std::int32_t &v) {
    if (bytes_.size() - pos_ < 4)
      return false;
    const std::uint8_t *p = bytes_.data() + pos_;
    v = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                  static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
    pos_ += 4;
    return true;
  }
  bool getFlag(bool &on) {
    std::int32_t v = 0;
    if (!get32(v))
      return false;
    on = v == 1;
    return true;
  }
  // A length-prefixed text: 0..kMaxDocumentText Windows-1252 bytes, or in a
  // version 2001 file 0..kDesignMaxUtf8TextBytes bytes of well-formed UTF-8.
  // Comes out as UTF-8.
  bool getText(std::string &text, const char *&why) {
    std::int32_t n = 0;
    if (!get32(n)) {
      why = "file ends inside a text length";
      return false;
    }
    if (n < 0 || static_cast<std::size_t>(n) > (utf8_ ? kDesignMaxUtf8TextBytes : kMaxDocumentText)) {
      why = "text length out of range";
      return false;
    }
    if (bytes_.size() - pos_ < static_cast<std::size_t>(n)) {
      why = "file ends inside a text";
      return false;
    }
    const std::string_view raw(reinterpret_cast<const char *>(bytes_.data() + pos_), static_cast<std::size_t>(n));
    if (utf8_) {
      if (!IsValidUtf8(raw)) {
        why = "text is not valid UTF-8";
        return false;
      }
      text.assign(raw);
    } else {
      text = Cp1252ToUtf8(raw);
    }
    pos_ += static_cast<std::size_t>(n);
    return true;
  }
  bool getSpan(std::size_t n, std::span<const std::uint8_t> &out) {
    if (bytes_.size() - pos_ < n)
      return false;
    out = bytes_.subspan(pos_, n);
    pos_ += n;
    return true;
  }

private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  bool utf8_ = false;
};

// Reads one card item record; false with a reason when it is cut or bad.
bool readItem(ByteReader &r, bool asTemplate, TCardItem &item, std::uint64_t &pictureBytes, const char *&why) {
  why = "file ends inside an item";
  std::int32_t key = 0;
  if (!r.get32(item.Number) || !r.get32(item.Left) || !r.get32(item.Top) || !r.get32(item.Width) ||
      !r.get32(item.Height) || !r.get32(key) || !r.getFlag(item.Placed) || !r.getFlag(item.TagShown) ||
      !r.getFlag(item.Selected) || !r.getFlag(item.Hidden))
    return false;
  item.KeyColor = key;
  if (!r.getText(item.Text, why))
    return false;
  if (asTemplate && item.Number >= 1 && item.Number <= kTemplateEmptyTextLast)
    item.Text.clear();

  why = "file ends inside an item";
  bool present = false;
  if (!r.getFlag(present))
    return false;
  if (present) {
    CardFont f;
    std::int32_t charset = 0, color = 0, height = 0, pitch = 0, ppi = 0, size = 0;
    if (!r.get32(charset) || !r.get32(color) || !r.get32(height) || !r.get32(pitch) || !r.get32(ppi) ||
        !r.get32(size))
      return false;
    f.Charset = charset & 0xFF;
    f.Color = static_cast<std::uint32_t>(color);
    f.Height = height;
    f.Pitch = pitch == 1 ? FontPitch::Fixed : (pitch == 2 ? FontPitch::Variable : FontPitch::Default);
    f.PixelsPerInch = ppi;
    f.SetSize(size); // the stored size decides the height
    if (!r.getFlag(f.Bold) || !r.getFlag(f.Italic) || !r.getFlag(f.Underline) || !r.getFlag(f.StrikeOut))
      return false;
    if (!r.getText(f.Name, why))
      return false;
    why = "file ends inside an item";
    item.Font = std::move(f);
  }

  if (!r.getFlag(present))
    return false;
  if (present) {
    std::int32_t color = 0, style = 0;
    if (!r.get32(color) || !r.get32(style))
      return false;
    item.Brush = CardBrush{static_cast<std::uint32_t>(color), BrushStyleFromCode(style)};
  }

  if (!r.getFlag(present))
    return false;
  if (present) {
    std::int32_t height = 0, width = 0, transparentColor = 0, size = 0;
    if (!r.get32(height) || !r.get32(width) || !r.get32(transparentColor) || !r.get32(size))
      return false;
    if (size < 0) {
      why = "negative picture size";
      return false;
    }
    std::span<const std::uint8_t> bmp;
    if (!r.getSpan(static_cast<std::size_t>(size), bmp))
      return false;
    Bitmap picture;
    if (size > 0) {
      std::string bmpError;
      auto decoded = ReadBmp(bmp, &bmpError);
      if (!decoded) {
        why = "picture cannot be read";
        return false;
      }
      picture = std::move(*decoded);
      pictureBytes += picture.pixels().size();
      if (pictureBytes > kDesignMaxPictureBytes) {
        why = "pictures too large";
        return false;
      }
    }
    picture.setTransparentColor(static_cast<std::uint32_t>(transparentColor));
    picture.setTransparent(key >= 0 && picture.transparentColor() == static_cast<std::uint32_t>(key));
    item.Picture = std::move(picture);
  }
  if (item.KeyColor < 0)
    item.KeyColor = 0;
  return true;
}

} // namespace

bool DesignTextsFitCp1252(const TUserInfo &doc, bool asTemplate) {
  return textsFit(doc, asTemplate ? WriteMode::Template : WriteMode::Card);
}

std::int32_t DesignVersionFor(const TUserInfo &doc, bool asTemplate) {
  return DesignTextsFitCp1252(doc, asTemplate) ? kDesignVersion : kDesignUtf8Version;
}

std::vector<std::uint8_t> BuildDesignBytes(const TUserInfo &doc, bool asTemplate) {
  return build(doc, asTemplate ? WriteMode::Template : WriteMode::Card);
}

std::vector<std::uint8_t> BuildLayoutBlock(const TUserInfo &doc) { return build(doc, WriteMode::Layout); }

DesignContent ParseDesignContent(std::span<const std::uint8_t> bytes, bool asTemplate) {
  DesignContent c;
  ByteReader r(bytes);
  auto stop = [&](const char *why) {
    c.error = why;
    return c;
  };
  std::int32_t magic = 0;
  if (!r.get32(magic) || magic != kDesignFileMagic)
    return stop("not a design file (wrong file magic)");
  if (!r.get32(c.version) || c.version < kDesignMinVersion || c.version > kDesignUtf8Version)
    return stop("unsupported design file version");
  r.setUtf8(c.version >= kDesignUtf8Version);
  c.headerOk = true;

  std::int32_t count = 0;
  if (!r.get32(count))
    return stop("file ends before the entry count");
  if (count < 0 || count > kDesignMaxEntries)
    return stop("entry count out of range");
  c.entries.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    TEntryRecord e;
    const char *why = "file ends inside an entry";
    if (!r.get32(e.Number) || !r.getText(e.Text, why))
      return stop(why);
    c.entries.push_back(std::move(e));
  }

  if (!r.get32(magic) || magic != kDesignItemMagic)
    return stop("wrong item magic");
  if (!r.get32(count))
    return stop("file ends before the item count");
  if (count < 0 || count > kDesignMaxItems)
    return stop("item count out of range");
  std::uint64_t pictureBytes = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    TCardItem item;
    const char *why = nullptr;
    if (!readItem(r, asTemplate, item, pictureBytes, why))
      return stop(why);
    c.items.push_back(std::move(item));
  }
  c.itemsComplete = true;

  if (!r.get32(magic) || magic != kDesignEndMagic)
    return stop("wrong end magic");
  c.ok = true;
  return c;
}

bool ApplyDesignContent(TUserInfo &doc, DesignContent &&content, bool asTemplate) {
  if (!content.headerOk)
    return false; // not a design file: the document stays as it was

  // The card as it was before the template's items replace it (size mode 1601).
  const CardGeometry before = doc.Geometry();
  if (asTemplate) {
    doc.ClearItems();
  } else {
    doc.ClearDocument(false);
    for (const auto &e : content.entries)
      doc.SetEntry(e.Number, e.Text);
  }

  // The list starts empty, so an index replaces the linear lookup of
  // SetItemText; a repeated number replaces its earlier item in place.
  std::unordered_map<std::int32_t, TCardItem *> index;
  const TCardItem *defaultStyle = nullptr;
  for (auto &rec : content.items) {
    std::string text = TrimRight(rec.Text);
    TCardItem *item;
    auto found = index.find(rec.Number);
    if (found != index.end()) {
      item = found->second;
      item->Text = std::move(text);
      item->Picture = std::move(rec.Picture);
    } else {
      item = doc.appendItem(rec.Number, std::move(text), std::move(rec.Picture), defaultStyle, 0);
      index.emplace(rec.Number, item);
    }
    if (rec.Font)
      item->Font = std::move(rec.Font);
    if (rec.Brush)
      item->Brush = rec.Brush;
    item->Left = rec.Left;
    item->Top = rec.Top;
    item->Width = rec.Width;
    item->Height = rec.Height;
    item->KeyColor = rec.KeyColor;
    item->Placed = rec.Placed;
    item->TagShown = rec.TagShown;
    item->Selected = rec.Selected;
    item->Hidden = rec.Hidden;
    if (rec.Number == kDefaultStyleItem)
      defaultStyle = item;
  }
  if (!content.itemsComplete)
    return false;
  if (asTemplate)
    doc.ApplyTemplate(doc.shownCard_ ? doc.shownCard_ : std::optional<CardGeometry>(before));
  else
    doc.ApplyCardOptions();
  return content.ok;
}

bool ParseDesignBytes(TUserInfo &doc, std::span<const std::uint8_t> bytes, bool asTemplate, std::string *error) {
  DesignContent content = ParseDesignContent(bytes, asTemplate);
  if (error)
    *error = content.error;
  return ApplyDesignContent(doc, std::move(content), asTemplate);
}

bool WriteDesignFile(TUserInfo &doc, const std::string &path, bool asTemplate, std::string *error) {
  const std::vector<std::uint8_t> bytes = BuildDesignBytes(doc, asTemplate);
  std::string why;
  if (!writeFileAtomically(path, std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()), why,
                           0666, MissingFolders::Fail)) {
    if (error)
      *error = why;
    return false;
  }
  if (!asTemplate)
    doc.modified = false;
  return true;
}

bool ReadDesignFile(TUserInfo &doc, const std::string &path, bool asTemplate, std::string *error) {
  std::string bytes;
  if (!ReadWholeFile(path, kDesignMaxFileBytes, bytes, error))
    return false;
  return ParseDesignBytes(doc, std::span(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size()),
                          asTemplate, error);
}

} // namespace kelvo
