// Writes the starter templates of the service's gallery: each design is a
// card laid out with the program's document code (positions, fonts,
// colours, background, decorative pictures) and saved as a template file,
// so it holds no personal data. Also writes a sample card whose contact
// data the preview images show, and the gallery's list of titles.
//
//   kelvo-make-gallery OUTDIR SAMPLE.kc

#include "core/document/DesignFile.h"
#include "core/document/TUserInfo.h"
#include "core/text/TLang.h"
#include "gfx/BitmapImage.h"
#include "gfx/QtTextMetrics.h"

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

using namespace kelvo;

namespace {

// Items of the default card: company 7, name 1, title 173, street 15 and
// 16, city line 18, country 23, phone and fax values 39 and 45 with their
// tags 36 and 42, e-mail and Web values 73 and 76 with tags 72 and 75.
struct Line {
  // Number of the card item this line places; buildDesign removes any non-special item that no
  // line or shown tag names.
  int item;
  // Item position in the card's layout units, which buildDesign sets from millimetres; a tagged
  // value is later shifted 52 further right.
  int left, top;
  const char *face;
  int points;
  // rgb() packs red into the low byte, so rgb(0x1F, 0x2F, 0x5A) gives 0x5A2F1F.
  std::uint32_t color; // 0x00BBGGRR
  bool bold = false;
  bool italic = false;
};

// Solid and Rule both come out as a plain filled rectangle, Gradient blends color into color2, and
// Logo draws a dashed placeholder.
enum class Paint { Solid, Gradient, Logo, Rule };
struct Block {
  Paint paint;
  int left, top, width, height;
  std::uint32_t color;
  // Read only by Gradient; the other kinds ignore it.
  std::uint32_t color2 = 0;
};

enum class Tile { None, Linen, Dots };

struct Design {
  const char *name;
  const char *title;
  const char *description;
  // True makes buildDesign set doc.units to 2, false to 1.
  bool millimetres;
  std::uint32_t background;
  // None adds no tile picture; Linen and Dots give item 899 a bitmap from tileImage.
  Tile tile;
  std::vector<Block> blocks;
  std::vector<Line> lines;
  // Each entry must be a phone, fax, e-mail or Web value; the tag is found by the same mapping in
  // buildDesign, where anything other than 39, 45 or 73 maps to 75.
  std::vector<int> tagged; // value items whose tag is shown
};

// Packs bytes as 0x00BBGGRR, the order Line and Block colours use; each argument is expected in 0
// to 255, since nothing masks it.
constexpr std::uint32_t rgb(int r, int g, int b) {
  return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) | (static_cast<std::uint32_t>(b) << 16);
}

const char *const kSans = "Arial";
const char *const kSerif = "Times New Roman";
const char *const kMono = "Courier New";

// The order of this list is the order main writes the templates and the lines of gallery.txt.
std::vector<Design> designs() {
  const std::uint32_t navy = rgb(0x1F, 0x2F, 0x5A), grey = rgb(0x55, 0x5B, 0x66), white = rgb(255, 255, 255);
  const std::uint32_t teal = rgb(0x0F, 0x7C, 0x80), ink = rgb(0x22, 0x26, 0x2E), gold = rgb(0xD9, 0xB4, 0x5A);
  const std::uint32_t brown = rgb(0x5A, 0x3A, 0x22), forest = rgb(0x23, 0x5B, 0x3A), coral = rgb(0xE0, 0x5A, 0x3C);
  return {
      {"harbour", "Harbour", "Navy bar on white, serif name (3.5 x 2 in)", false, white, Tile::None,
       {{Paint::Solid, 0, 0, 14, 192, navy}, {Paint::Rule, 34, 86, 150, 2, gold}},
       {{1, 34, 36, kSerif, 18, navy, true},
        {173, 34, 64, kSerif, 10, grey, false, true},
        {7, 34, 96, kSans, 9, navy, true},
        {15, 34, 130, kSans, 8, ink},
        {18, 34, 143, kSans, 8, ink},
        {39, 196, 130, kSans, 8, ink},
        {73, 196, 143, kSans, 8, navy},
        {76, 196, 156, kSans, 8, navy}},
       {}},
      {"lagoon", "Lagoon", "Teal band with the company in white (85 x 55 mm)", true, rgb(0xF6, 0xF7, 0xF7), Tile::None,
       {{Paint::Gradient, 0, 0, 321, 58, teal, rgb(0x1B, 0xA8, 0x9E)}},
       {{7, 18, 16, kSans, 16, white, true},
        {1, 18, 78, kSans, 14, ink, true},
        {173, 18, 100, kSans, 9, teal},
        {15, 18, 138, kSans, 8, grey},
        {18, 18, 151, kSans, 8, grey},
        {39, 170, 138, kSans, 8, ink},
        {73, 170, 151, kSans, 8, teal},
        {76, 18, 178, kSans, 8, teal, true}},
       {39}},
      {"midnight", "Midnight", "Gold on a dark blue card (3.5 x 2 in)", false, rgb(0x14, 0x1C, 0x33), Tile::None,
       {{Paint::Rule, 24, 98, 288, 1, gold}},
       {{1, 24, 28, kSerif, 20, gold, true},
        {173, 24, 60, kSans, 9, rgb(0xC8, 0xCE, 0xDA)},
        {7, 24, 76, kSans, 9, white, true},
        {15, 24, 112, kSans, 8, rgb(0xC8, 0xCE, 0xDA)},
        {18, 24, 125, kSans, 8, rgb(0xC8, 0xCE, 0xDA)},
        {39, 24, 150, kSans, 8, white},
        {73, 176, 150, kSans, 8, gold},
        {76, 176, 112, kSans, 8, gold}},
       {}},
      {"linen", "Linen", "Warm serif type on a tiled linen background (85 x 55 mm)", true, rgb(0xF3, 0xEC, 0xDF), Tile::Linen,
       {{Paint::Rule, 60, 96, 200, 1, brown}},
       {{1, 60, 40, kSerif, 18, brown, true},
        {173, 60, 70, kSerif, 10, brown, false, true},
        {7, 60, 108, kSerif, 10, brown, true},
        {15, 60, 134, kSerif, 8, ink},
        {18, 60, 147, kSerif, 8, ink},
        {39, 60, 166, kSerif, 8, ink},
        {73, 60, 179, kSerif, 8, brown},
        {76, 170, 166, kSerif, 8, brown}},
       {}},
      {"studio-logo", "Studio", "Room for your logo on the left, clean sans serif (3.5 x 2 in)", false, white, Tile::None,
       {{Paint::Logo, 18, 18, 84, 84, rgb(0xB0, 0xB6, 0xC0)}, {Paint::Solid, 0, 178, 336, 14, coral}},
       {{1, 120, 22, kSans, 15, ink, true},
        {173, 120, 46, kSans, 9, coral},
        {7, 120, 70, kSans, 9, ink, true},
        {15, 18, 118, kSans, 8, grey},
        {18, 18, 131, kSans, 8, grey},
        {39, 148, 112, kSans, 8, ink},
        {73, 148, 125, kSans, 8, ink},
        {76, 148, 138, kSans, 8, ink}},
       {39, 73, 76}},
      {"sunrise", "Sunrise", "A warm gradient across the foot of the card (3.5 x 2 in)", false, rgb(0xFF, 0xFB, 0xF5), Tile::None,
       {{Paint::Gradient, 0, 150, 336, 42, rgb(0xF2, 0x99, 0x4A), rgb(0xEB, 0x57, 0x57)}},
       {{7, 20, 16, kSans, 9, rgb(0xEB, 0x57, 0x57), true},
        {1, 20, 50, kSans, 17, ink, true},
        {173, 20, 76, kSans, 9, grey},
        {39, 200, 50, kSans, 8, ink},
        {73, 200, 63, kSans, 8, ink},
        {76, 200, 76, kSans, 8, ink},
        {15, 20, 158, kSans, 8, white, true},
        {18, 20, 171, kSans, 8, white}},
       {}},
      {"typewriter", "Typewriter", "Monospaced and quiet, lots of white space (85 x 55 mm)", true, white, Tile::None,
       {{Paint::Rule, 20, 72, 24, 2, ink}},
       {{1, 20, 30, kMono, 13, ink, true},
        {173, 20, 52, kMono, 9, grey},
        {7, 20, 88, kMono, 9, ink},
        {15, 20, 112, kMono, 8, grey},
        {18, 20, 125, kMono, 8, grey},
        {39, 20, 151, kMono, 8, ink},
        {73, 20, 164, kMono, 8, ink},
        {76, 20, 177, kMono, 8, ink}},
       {}},
      {"forest", "Forest", "Deep green panel with the name beside it (3.5 x 2 in)", false, white, Tile::None,
       {{Paint::Gradient, 0, 0, 112, 192, forest, rgb(0x2F, 0x7A, 0x4D)}},
       {{7, 10, 86, kSerif, 9, white, true},
        {1, 128, 28, kSerif, 16, forest, true},
        {173, 128, 54, kSans, 9, grey, false, true},
        {15, 128, 96, kSans, 8, ink},
        {18, 128, 109, kSans, 8, ink},
        {39, 128, 134, kSans, 8, ink},
        {73, 128, 147, kSans, 8, forest},
        {76, 128, 160, kSans, 8, forest}},
       {}},
      {"confetti", "Confetti", "Cheerful dotted tiles behind a white panel (85 x 55 mm)", true, white, Tile::Dots,
       {{Paint::Solid, 24, 24, 273, 160, white}},
       {{1, 40, 40, kSans, 15, rgb(0x6A, 0x3F, 0xA0), true},
        {173, 40, 64, kSans, 9, grey},
        {7, 40, 92, kSans, 9, ink, true},
        {15, 40, 116, kSans, 8, grey},
        {18, 40, 129, kSans, 8, grey},
        {39, 170, 116, kSans, 8, ink},
        {73, 170, 129, kSans, 8, ink},
        {76, 40, 156, kSans, 8, rgb(0x6A, 0x3F, 0xA0), true}},
       {}},
  };
}

QImage paintBlock(const Block &b) {
  // The block is filled with its colour first, so Solid and Rule need no further painting.
  QImage img(b.width, b.height, QImage::Format_RGB32);
  img.fill(gfx::ColorToRgb(b.color));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  switch (b.paint) {
  case Paint::Solid:
  case Paint::Rule:
    break;
  case Paint::Gradient: {
    // The gradient runs diagonally from the top-left to the bottom-right corner of the block.
    QLinearGradient g(0, 0, b.width, b.height);
    g.setColorAt(0, gfx::ColorToRgb(b.color));
    g.setColorAt(1, gfx::ColorToRgb(b.color2));
    p.fillRect(img.rect(), g);
    break;
  }
  case Paint::Logo: {
    // Overrides the earlier fill, so a Logo block is always white and its colour only tints the
    // dashed border.
    img.fill(Qt::white);
    QPen pen(QColor(gfx::ColorToRgb(b.color)), 2, Qt::DashLine);
    p.setPen(pen);
    // Inset by 1 pixel on each side so the 2-pixel pen stays inside the image.
    p.drawRoundedRect(QRectF(1, 1, b.width - 2, b.height - 2), 8, 8);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(15);
    f.setBold(true);
    p.setFont(f);
    p.drawText(img.rect(), Qt::AlignCenter, QStringLiteral("LOGO"));
    break;
  }
  }
  return img;
}

// Any tile other than Linen gets the dotted image; buildDesign never calls this with None.
QImage tileImage(Tile tile) {
  if (tile == Tile::Linen) {
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(qRgb(0xF3, 0xEC, 0xDF));
    for (int i = 0; i < 8; ++i) {
      // Two sparse diagonals of darker pixels give the weave, e.g. i = 3 sets (3, 1) and (7, 3);
      // the 8 x 8 size makes the pattern repeat seamlessly.
      img.setPixel(i, (i * 3) % 8, qRgb(0xE8, 0xDF, 0xCE));
      img.setPixel((i * 5) % 8, i, qRgb(0xEC, 0xE4, 0xD4));
    }
    return img;
  }
  // Three small dots on a cream 24 x 24 square, one near each of three spots, so repeated tiles
  // form a scattered pattern.
  QImage img(24, 24, QImage::Format_RGB32);
  img.fill(qRgb(0xFF, 0xF8, 0xE7));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xF2, 0x99, 0x4A));
  p.drawEllipse(QPointF(6, 6), 2.5, 2.5);
  p.setBrush(QColor(0x6A, 0x3F, 0xA0));
  p.drawEllipse(QPointF(18, 16), 2.5, 2.5);
  p.setBrush(QColor(0x1B, 0xA8, 0x9E));
  p.drawEllipse(QPointF(9, 19), 1.8, 1.8);
  return img;
}

// The default card's items, laid out as the design says; the others go.
bool buildDesign(TUserInfo &doc, const Design &d) {
  // The same document is reused for every design, so it is cleared and given a fresh default card
  // before each build.
  doc.ClearDocument(false);
  doc.units = d.millimetres ? 2 : 1;
  doc.NewCard();
  doc.SetGeometry(doc.DefaultGeometry());
  doc.SetBackgroundColor(d.background);
  // Tags of tagged values are kept too; for example, lagoon tags 39, so 36 survives the removal
  // below.
  std::set<int> kept;
  for (const Line &l : d.lines)
    kept.insert(l.item);
  for (int v : d.tagged)
    kept.insert(v == 39 ? 36 : v == 45 ? 42 : v == 73 ? 72 : 75);
  // Numbers are collected first and removed afterwards, so Items() is not changed while it is
  // being walked.
  std::vector<int> drop;
  for (const auto &item : doc.Items())
    if (!TUserInfo::IsSpecialItem(item->Number) && !kept.contains(item->Number))
      drop.push_back(item->Number);
  for (int n : drop)
    doc.RemoveItem(n);
  for (const Line &l : d.lines) {
    // A missing item is created with a single space, since SetItemText returning null counts as
    // failure and aborts the build.
    if (!doc.FindItem(l.item) && !doc.SetItemText(l.item, " "))
      return false;
    doc.SetItemPos(l.item, l.left, l.top);
    doc.SetItemFont(l.item, MakeCardFont(l.face, l.points, l.color, l.bold, l.italic), true);
    // A clear brush in the background colour leaves the card and any pictures visible behind the
    // text.
    doc.SetItemBrush(l.item, CardBrush{d.background, BrushStyle::Clear}, true);
    TCardItem *item = doc.FindItem(l.item);
    item->Placed = true;
    item->Hidden = false;
    // Cleared for every line, so only values listed in tagged get TagShown set below.
    item->TagShown = false;
  }
  // Tags sit left of their value, in the value's font.
  for (int v : d.tagged) {
    // Same mapping as for kept above; 76 falls to the last branch and gets tag 75.
    const int tag = v == 39 ? 36 : v == 45 ? 42 : v == 73 ? 72 : 75;
    TCardItem *value = doc.FindItem(v);
    if (!value || (!doc.FindItem(tag) && !doc.SetItemText(tag, " ")))
      return false;
    value->TagShown = true;
    // Copied from the value after its font was set above, so the bold tag matches the value's
    // face, size and colour.
    CardFont font = *value->Font;
    font.Bold = true;
    doc.SetItemFont(tag, font, true);
    doc.SetItemBrush(tag, CardBrush{d.background, BrushStyle::Clear}, true);
    // The tag takes the value's original spot before the value is moved, so this order matters:
    // lagoon's 39 at (170, 138) leaves its tag there and moves to (222, 138).
    doc.SetItemPos(tag, value->Left, value->Top);
    doc.SetItemPos(v, value->Left + 52, value->Top);
    doc.FindItem(tag)->Placed = true;
  }
  if (d.tile != Tile::None) {
    const Bitmap tile = gfx::QImageToBitmap24(tileImage(d.tile));
    // The tile goes on item 899 as a bitmap rather than as a placed block.
    if (!doc.SetItemText(899, "tile.bmp", &tile))
      return false;
  }
  // Each block becomes its own picture item, numbered upward from 10000 in the order the design
  // lists them.
  int picture = 10000;
  for (const Block &b : d.blocks) {
    const Bitmap bitmap = gfx::QImageToBitmap24(paintBlock(b));
    // Logo blocks are stored as logo.bmp and every other kind as shape.bmp.
    if (!doc.SetItemText(picture, b.paint == Paint::Logo ? "logo.bmp" : "shape.bmp", &bitmap))
      return false;
    doc.SetItemPos(picture, b.left, b.top);
    doc.FindItem(picture)->Placed = true;
    // Decorations lie under the texts.
    doc.SendToBack(picture);
    ++picture;
  }
  // The template brings its own card size.
  return doc.SetItemText(902, "1603") != nullptr;
}

// Only entry values are set; the card keeps the default geometry and items that main gave it, with
// no design applied.
void fillSample(TUserInfo &doc) {
  const std::pair<int, const char *> values[] = {
      {2, "Ann"},  {4, "Lee"}, {173, "Design Director"}, {7, "Northwind Studio"}, {15, "12 Harbour Street"},
      {18, "Portland"}, {20, "OR"}, {22, "97201"}, {39, "+1 503 555 0142"},
      {73, "ann@northwind.example"}, {76, "www.northwind.example"}};
  for (const auto &[n, text] : values)
    doc.SetEntry(n, text);
}

} // namespace

int main(int argc, char **argv) {
  // A wrong argument count exits with 2, unlike the build and write failures, which exit with 1.
  if (argc != 3) {
    std::fprintf(stderr, "usage: kelvo-make-gallery OUTDIR SAMPLE.kc\n");
    return 2;
  }
  // The offscreen platform lets the tool run without a display, while a QT_QPA_PLATFORM already
  // set in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  // Needs to exist before any QPainter text or font work in paintBlock and before the Qt text
  // metrics are used.
  QGuiApplication app(argc, argv);
  TLang lang;
  lang.LoadBuiltInTable();
  gfx::QtTextMetrics metrics;
  TUserInfo doc(lang, metrics);
  const std::string out = argv[1];
  // Opened in binary mode so each line ends in a bare newline on every platform; an open failure
  // only shows in the final list.good() check.
  std::ofstream list(out + "/gallery.txt", std::ios::binary);
  list << "# name|title|description, in the order the gallery shows them (written by kelvo-make-gallery)\n";
  for (const Design &d : designs()) {
    std::string error;
    // Templates are written with true and the sample with false; a failure stops the run before
    // that design's line reaches the list.
    if (!buildDesign(doc, d) || !WriteDesignFile(doc, out + "/" + d.name + ".kt", true, &error)) {
      std::fprintf(stderr, "kelvo-make-gallery: %s: %s\n", d.name, error.c_str());
      return 1;
    }
    list << d.name << '|' << d.title << '|' << d.description << '\n';
  }
  // Rebuilds a plain default card in inch units for the sample, discarding the last design's
  // layout.
  doc.ClearDocument(false);
  doc.units = 1;
  doc.NewCard();
  doc.SetGeometry(doc.DefaultGeometry());
  fillSample(doc);
  std::string error;
  // The sample goes to the path given as the second argument, not into OUTDIR.
  if (!WriteDesignFile(doc, argv[2], false, &error)) {
    std::fprintf(stderr, "kelvo-make-gallery: %s: %s\n", argv[2], error.c_str());
    return 1;
  }
  // A write error on gallery.txt turns an otherwise successful run into exit code 1.
  return list.good() ? 0 : 1;
}
