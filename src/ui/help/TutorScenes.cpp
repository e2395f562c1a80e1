/*
 * Paints one frame of the graphics tutorial. DrawTutorScene fills the background, builds a fresh
 * default Card and passes it to the scene function picked by number. That scene changes the card
 * for its frame, paints it with drawCard, then paints the mouse pointer over it with drawPointer.
 * Nothing survives between calls, so each scene first re-applies the end state of earlier scenes
 * and then animates its own change. Timing comes from ease over frame ranges, and kPresses
 * separately records which tool button shows pressed at which frames.
 */
#include "ui/help/TutorScenes.h"

#include "ui/editor/graphics/ToolPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace kelvo::ui {

namespace {

// The order gives Move the value 0 through Position the value 11; TutorScenePressedTool returns
// these values as plain ints.
enum Tool { Move, Font, Repaint, Solid, Front, Back, Erase, Picture, Colour, Tag, Size, Position };

// Tool presses: scene, tool, first and last frame pressed.
struct Press {
  int scene, tool, from, to;
};
// Scenes 4 and 5 each press twice. Scenes 12 and 13 and the title scene have no entries, so no
// button shows pressed while they play.
constexpr Press kPresses[] = {
    {1, Move, 4, 10},     {2, Move, 4, 10},     {3, Font, 24, 32},     {4, Solid, 22, 28},
    {4, Solid, 52, 58},   {5, Front, 20, 26},   {5, Back, 56, 62},     {6, Erase, 26, 32},
    {7, Picture, 14, 20}, {8, Colour, 14, 20},  {9, Tag, 24, 30},      {10, Size, 8, 14},
    {11, Position, 8, 14},
};

// 0 before `from`, 1 after `to`, an eased step in between.
double ease(int frame, int from, int to) {
  // A smoothstep. For frame 7 in 4..10, t = 0.5 and the result is 0.25 × 2 = 0.5. For frame 5, t ≈
  // 0.167 gives about 0.074, so motion starts slowly. When from equals to, one of the first two
  // tests always returns, so there is no division by zero.
  if (frame <= from)
    return 0;
  if (frame >= to)
    return 1;
  const double t = double(frame - from) / double(to - from);
  return t * t * (3 - 2 * t);
}

QPointF lerp(QPointF a, QPointF b, double t) { return a + (b - a) * t; }

QColor mix(const QColor &a, const QColor &b, double t) {
  // Blends each channel in floating point; the result is always opaque because no alpha is passed.
  return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                          float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// One line of text or the logo on the miniature card, in card pixels.
struct Item {
  Item(const QString &t, QPointF at, int px = 11, bool b = false) : text(t), pos(at), pixels(px), bold(b) {}
  QString text; // empty for the logo
  QPointF pos;  // top left
  int pixels = 11;
  bool bold = false;
  bool italic = false;
  QString family = QStringLiteral("Liberation Sans");
  QColor colour = QColor(20, 20, 20);
  // When set, the item's box is filled with the card's ground before its text is drawn, hiding the
  // band behind it.
  bool solid = false;
  QString tag;
  // Multiplies the painter's opacity; 0 or less makes drawItem skip the item entirely.
  double opacity = 1;
  bool selected = false;
};

struct Card {
  // The rect is in picture-area pixels and every Item.pos is relative to its top left, so moving
  // or resizing the rect carries the items along.
  QRectF rect{70, 40, 300, 171};
  QColor ground = Qt::white;
  Item name{QStringLiteral("Anna Berg"), {16, 14}, 20, true};
  Item title{QStringLiteral("Sales Manager"), {16, 40}, 12};
  Item company{QStringLiteral("Northwind Studio"), {16, 86}, 13, true};
  Item address{QStringLiteral("12 Harbour Road, Riverton"), {16, 106}, 11};
  Item phone{QStringLiteral("555 0147"), {16, 126}, 11};
  Item mail{QStringLiteral("anna@northwind.example"), {16, 144}, 11};
  Item logo{QString(), {214, 14}};
  // True paints the logo after the text items, covering them; false paints it first, under them.
  bool logoAbove = true;
  bool logoShown = true;
  // Scales the drawn circle about the centre of the logo box; the box itself stays kLogoSide
  // square.
  double logoScale = 1;
  bool band = false; // a coloured band behind the name (solid scene)
};

constexpr double kLogoSide = 62;

QFont itemFont(const Item &it) {
  QFont f(it.family);
  f.setPixelSize(it.pixels);
  f.setBold(it.bold);
  f.setItalic(it.italic);
  return f;
}

// The logo's box is a fixed square. A text box is the shown width plus 4 (2 pixels each side,
// matching drawItem's 2-pixel indent) by the font height. A tag adds "tag: " to the width, so
// tagging widens the selection frame too.
QRectF itemRect(const Card &c, const Item &it) {
  if (it.text.isEmpty())
    return QRectF(c.rect.topLeft() + it.pos, QSizeF(kLogoSide, kLogoSide));
  const QFontMetricsF m(itemFont(it));
  QString shown = it.tag.isEmpty() ? it.text : it.tag + QStringLiteral(": ") + it.text;
  return QRectF(c.rect.topLeft() + it.pos, QSizeF(m.horizontalAdvance(shown) + 4, m.height()));
}

void drawLogo(QPainter &p, const Card &c) {
  if (!c.logoShown)
    return;
  const QRectF r = itemRect(c, c.logo);
  const QPointF centre = r.center();
  // At logoScale 0.05, half is 1.55 and the letter size int(1.86) = 1; std::max keeps that from
  // ever reaching 0.
  const double half = kLogoSide / 2 * c.logoScale;
  p.save();
  p.setOpacity(p.opacity() * c.logo.opacity);
  // The gradient centre is shifted up and left by a third of the radius, which places the
  // highlight there.
  QRadialGradient g(centre - QPointF(half / 3, half / 3), half * 1.4);
  g.setColorAt(0, QColor(120, 190, 255));
  g.setColorAt(1, QColor(20, 80, 170));
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawEllipse(centre, half, half);
  QFont f(QStringLiteral("Liberation Serif"));
  f.setPixelSize(std::max(1, int(half * 1.2)));
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRectF(centre.x() - half, centre.y() - half, 2 * half, 2 * half), Qt::AlignCenter, QStringLiteral("N"));
  // The frame uses the unscaled box, so it does not shrink with logoScale.
  if (c.logo.selected) {
    p.setPen(QPen(QColor(128, 128, 128), 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(-2, -2, 2, 2));
  }
  p.restore();
}

void drawItem(QPainter &p, const Card &c, const Item &it) {
  if (it.opacity <= 0)
    return;
  const QRectF r = itemRect(c, it);
  p.save();
  // The outer opacity is kept so the selection frame below is drawn at the painter's own opacity
  // and stays visible while the item fades.
  const double outer = p.opacity();
  p.setOpacity(outer * it.opacity);
  if (it.solid)
    p.fillRect(r, c.ground);
  p.setFont(itemFont(it));
  p.setPen(it.colour);
  QString shown = it.text;
  // With a tag, the grey "tag: " is drawn first. The text is then drawn offset by the tag's
  // advance, so both fit the box from itemRect.
  if (!it.tag.isEmpty()) {
    p.setPen(QColor(110, 110, 110));
    const QString tag = it.tag + QStringLiteral(": ");
    p.drawText(r.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, tag);
    p.setPen(it.colour);
    shown = QString(tag.size(), QLatin1Char(' ')) + it.text;
    const QFontMetricsF m(itemFont(it));
    p.drawText(r.adjusted(2 + m.horizontalAdvance(tag), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, it.text);
  } else {
    p.drawText(r.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, shown);
  }
  if (it.selected) {
    p.setOpacity(outer);
    p.setPen(QPen(QColor(128, 128, 128), 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(-2, -1, 2, 1));
  }
  p.restore();
}

void drawCard(QPainter &p, const Card &c) {
  p.save();
  // A soft shadow, then the card.
  p.fillRect(c.rect.translated(4, 4), QColor(0, 0, 0, 50));
  p.fillRect(c.rect, c.ground);
  // The band spans the card's width 10 pixels below its top, 30 high, behind the name line.
  if (c.band) {
    QLinearGradient g(c.rect.topLeft(), c.rect.topRight());
    g.setColorAt(0, QColor(255, 170, 60));
    g.setColorAt(1, QColor(255, 220, 120));
    p.fillRect(QRectF(c.rect.left(), c.rect.top() + 10, c.rect.width(), 30), g);
  }
  p.setPen(QColor(90, 90, 90));
  p.drawRect(c.rect);
  // From here drawing is clipped to the card's inside, so items moved past its edges are cut off;
  // the border was drawn before the clip.
  p.setClipRect(c.rect.adjusted(1, 1, 0, 0));
  if (!c.logoAbove)
    drawLogo(p, c);
  for (const Item *it : {&c.name, &c.title, &c.company, &c.address, &c.phone, &c.mail})
    drawItem(p, c, *it);
  if (c.logoAbove)
    drawLogo(p, c);
  p.restore();
}

// The arrow's tip is at `at`; pressed adds a translucent ring around the tip.
void drawPointer(QPainter &p, QPointF at, bool pressed = false) {
  QPainterPath arrow(at);
  arrow.lineTo(at + QPointF(0, 17));
  arrow.lineTo(at + QPointF(4.5, 13));
  arrow.lineTo(at + QPointF(8, 20));
  arrow.lineTo(at + QPointF(10.5, 19));
  arrow.lineTo(at + QPointF(7, 12));
  arrow.lineTo(at + QPointF(12.5, 12));
  arrow.closeSubpath();
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  if (pressed) {
    p.setPen(QPen(QColor(255, 200, 0, 200), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(at, 9, 9);
  }
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::white);
  p.drawPath(arrow);
  p.restore();
}

// Where the mouse rests on an item: a little inside its left part.
QPointF grip(const Card &c, const Item &it) { return itemRect(c, it).topLeft() + QPointF(14, 8); }

// The pointer travels from the tool bar down to a target and stays there.
QPointF approach(int frame, int from, int to, QPointF target) {
  // Every approach starts at (30, 6); before `from` the pointer waits there.
  return lerp(QPointF(30, 6), target, ease(frame, from, to));
}

void sceneMoveText(QPainter &p, Card &c, int f) {
  const QPointF start = c.title.pos;
  const QPointF end = start + QPointF(70, 22);
  // The title slides by (70, 22) over frames 30..62. grip is read after this, so the pointer rides
  // along with the title.
  c.title.pos = lerp(start, end, ease(f, 30, 62));
  c.title.selected = f >= 22;
  drawCard(p, c);
  drawPointer(p, f < 22 ? approach(f, 10, 22, grip(c, c.title)) : grip(c, c.title), f >= 26 && f <= 64);
}

void sceneMoveLogo(QPainter &p, Card &c, int f) {
  // Scene 1's final title offset is applied again because every scene starts from a default Card.
  c.title.pos += QPointF(70, 22);
  const QPointF start = c.logo.pos;
  const QPointF end(200, 84);
  c.logo.pos = lerp(start, end, ease(f, 26, 56));
  c.logo.selected = f >= 20;
  drawCard(p, c);
  const QPointF hand = itemRect(c, c.logo).center();
  drawPointer(p, f < 20 ? approach(f, 10, 20, hand) : hand, f >= 22 && f <= 58);
}

void sceneFont(QPainter &p, Card &c, int f) {
  c.name.selected = f >= 16;
  const double t = ease(f, 36, 56);
  if (t > 0) {
    c.name.family = QStringLiteral("Liberation Serif");
    c.name.italic = true;
    c.name.colour = mix(QColor(20, 20, 20), QColor(170, 20, 40), t);
    // The size rounds to whole pixels: at t = 0.5 it is 20 + 2 = 22.
    c.name.pixels = 20 + int(std::lround(4 * t));
  }
  drawCard(p, c);
  const QPointF onName = grip(c, c.name);
  QPointF hand = f < 16 ? approach(f, 4, 16, onName) : onName;
  // After selecting, the pointer moves to the font tool at (52, 6) by frame 24, when the Font
  // press in kPresses begins.
  if (f >= 16 && f < 24)
    hand = lerp(onName, QPointF(52, 6), ease(f, 16, 24));
  else if (f >= 24)
    hand = QPointF(52, 6);
  drawPointer(p, hand, (f >= 14 && f <= 16) || (f >= 24 && f <= 32));
}

void sceneSolid(QPainter &p, Card &c, int f) {
  c.band = true;
  c.name.selected = f >= 12;
  // The name is solid for frames 26..55, between the two Solid presses (22..28 and 52..58).
  c.name.solid = f >= 26 && f < 56;
  drawCard(p, c);
  const QPointF onName = grip(c, c.name);
  const QPointF tool(110, 6);
  drawPointer(p, f < 12 ? approach(f, 2, 12, onName) : lerp(onName, tool, ease(f, 12, 22)),
              (f >= 22 && f <= 28) || (f >= 52 && f <= 58));
}

void sceneFrontBack(QPainter &p, Card &c, int f) {
  c.logo.pos = QPointF(150, 70);
  c.logo.selected = f >= 12;
  // The logo is under the text before frame 24 and from frame 60 on, and over it in between.
  c.logoAbove = (f >= 24 && f < 60);
  if (f < 24)
    c.logoAbove = false;
  drawCard(p, c);
  const QPointF onLogo = itemRect(c, c.logo).center();
  QPointF hand = f < 12 ? approach(f, 2, 12, onLogo) : lerp(onLogo, QPointF(142, 6), ease(f, 12, 20));
  // From frame 40 this replaces the path above, sliding the pointer from one tool to the next.
  if (f >= 40)
    hand = lerp(QPointF(142, 6), QPointF(170, 6), ease(f, 40, 54));
  drawPointer(p, hand, (f >= 20 && f <= 26) || (f >= 56 && f <= 62));
}

void scenePhoneErase(QPainter &p, Card &c, int f) {
  c.phone.selected = f >= 14 && f < 32;
  // The phone fades out over frames 30..44. Its selection frame lasts until 31 and is drawn at
  // full opacity.
  c.phone.opacity = 1 - ease(f, 30, 44);
  drawCard(p, c);
  const QPointF onPhone = grip(c, c.phone);
  drawPointer(p, f < 14 ? approach(f, 2, 14, onPhone) : lerp(onPhone, QPointF(206, 6), ease(f, 14, 26)),
              f >= 26 && f <= 32);
}

void scenePicture(QPainter &p, Card &c, int f) {
  c.phone.opacity = 0;
  c.logoShown = f >= 30;
  c.logo.pos = QPointF(214, 14);
  // At frame 30 ease is still 0, so the 0.05 floor keeps a tiny logo visible the moment it
  // appears.
  c.logoScale = std::max(0.05, ease(f, 30, 52));
  drawCard(p, c);
  if (f >= 20 && f < 32) {
    // A file chooser in miniature.
    const QRectF box(150, 70, 160, 90);
    p.fillRect(box, QColor(240, 240, 240));
    p.setPen(QColor(100, 100, 100));
    p.drawRect(box);
    p.fillRect(QRectF(box.left(), box.top(), box.width(), 14), QColor(40, 90, 170));
    p.setPen(Qt::white);
    QFont small(QStringLiteral("Liberation Sans"));
    small.setPixelSize(10);
    p.setFont(small);
    p.drawText(box.adjusted(4, 0, 0, -76), Qt::AlignVCenter, QStringLiteral("logo.gif"));
    p.setPen(Qt::black);
    p.drawText(box.adjusted(8, 22, 0, 0), QStringLiteral("logo.gif\nphoto.jpg\nmap.bmp"));
  }
  drawPointer(p, f < 14 ? approach(f, 2, 14, QPointF(238, 6)) : lerp(QPointF(238, 6), QPointF(190, 96), ease(f, 20, 28)),
              f >= 14 && f <= 20);
}

void sceneColour(QPainter &p, Card &c, int f) {
  c.phone.opacity = 0;
  c.ground = mix(Qt::white, QColor(214, 236, 255), ease(f, 36, 56));
  drawCard(p, c);
  if (f >= 20 && f < 40) {
    const QColor swatches[] = {QColor(255, 255, 255), QColor(214, 236, 255), QColor(255, 240, 200),
                               QColor(220, 250, 220), QColor(255, 220, 230), QColor(235, 235, 235)};
    for (int i = 0; i < 6; ++i) {
      // Swatches sit in 3 columns and 2 rows, 22 pixels apart: i = 4 lands at (282, 52). Index 1
      // is the colour the ground fades to, and from frame 32 it is outlined in black.
      const QRectF r(260 + (i % 3) * 22, 30 + (i / 3) * 22, 18, 18);
      p.fillRect(r, swatches[i]);
      p.setPen(i == 1 && f >= 32 ? QPen(Qt::black, 2) : QPen(QColor(120, 120, 120), 1));
      p.drawRect(r);
    }
  }
  drawPointer(p, f < 14 ? approach(f, 2, 14, QPointF(270, 6)) : lerp(QPointF(270, 6), QPointF(290, 36), ease(f, 22, 32)),
              (f >= 14 && f <= 20) || (f >= 32 && f <= 36));
}

void sceneTag(QPainter &p, Card &c, int f) {
  c.ground = QColor(214, 236, 255);
  c.phone.opacity = 1;
  c.phone.selected = f >= 14;
  if (f >= 30)
    c.phone.tag = QStringLiteral("Phone");
  drawCard(p, c);
  const QPointF onPhone = grip(c, c.phone);
  drawPointer(p, f < 14 ? approach(f, 2, 14, onPhone) : lerp(onPhone, QPointF(302, 6), ease(f, 14, 24)),
              f >= 24 && f <= 30);
}

void sceneSize(QPainter &p, Card &c, int f) {
  c.ground = QColor(214, 236, 255);
  c.phone.tag = QStringLiteral("Phone");
  const double t = ease(f, 24, 60);
  // The card grows from 300×171 to 360×201; at t = 0.5 it is 330×186. The corner handle and
  // pointer follow the new bottom right.
  c.rect.setWidth(300 + 60 * t);
  c.rect.setHeight(171 + 30 * t);
  drawCard(p, c);
  const QPointF corner = c.rect.bottomRight();
  // The corner handle.
  p.fillRect(QRectF(corner - QPointF(3, 3), QSizeF(6, 6)), QColor(40, 40, 40));
  drawPointer(p, f < 8 ? approach(f, 0, 8, QPointF(334, 6)) : lerp(QPointF(334, 6), corner, ease(f, 14, 22)),
              f >= 22 && f <= 60);
}

void scenePosition(QPainter &p, Card &c, int f) {
  c.ground = QColor(214, 236, 255);
  c.phone.tag = QStringLiteral("Phone");
  const QPointF from = c.rect.topLeft();
  // The card moves by (-50, 20) over frames 26..60, and the hand below is computed from the moved
  // rect so it stays on the card.
  c.rect.moveTopLeft(lerp(from, from + QPointF(-50, 20), ease(f, 26, 60)));
  drawCard(p, c);
  const QPointF hand = c.rect.topLeft() + QPointF(150, 150);
  drawPointer(p, f < 8 ? approach(f, 0, 8, QPointF(366, 6)) : (f < 26 ? lerp(QPointF(366, 6), hand, ease(f, 14, 24)) : hand),
              f >= 24 && f <= 60);
}

void sceneRestore(QPainter &p, Card &c, int f) {
  c.ground = QColor(214, 236, 255);
  // The card is moved right to leave room for the entry page at the left.
  c.rect.moveTopLeft(QPointF(150, 30));
  c.phone.opacity = ease(f, 44, 56);
  drawCard(p, c);
  // An entry page in miniature at the left: the line of the erased phone
  // number with its red lock.
  const QRectF page(10, 40, 128, 130);
  p.fillRect(page, QColor(255, 208, 128));
  p.setPen(QColor(150, 120, 70));
  p.drawRect(page);
  QFont small(QStringLiteral("Liberation Sans"));
  small.setPixelSize(10);
  p.setFont(small);
  const char *labels[] = {"Company", "Address", "Phone", "E-mail"};
  for (int i = 0; i < 4; ++i) {
    // Lines are 28 pixels apart from y = 52, so the third line is at 108, the height where the
    // phone number is drawn.
    const QRectF line(16, 52 + i * 28, 92, 18);
    p.setPen(QColor(60, 60, 60));
    p.drawText(QRectF(line.left(), line.top() - 11, 90, 11), QString::fromLatin1(labels[i]));
    p.fillRect(line, Qt::white);
    p.setPen(QColor(140, 140, 140));
    p.drawRect(line);
  }
  p.setPen(Qt::black);
  p.drawText(QRectF(19, 108, 86, 18), Qt::AlignVCenter, QStringLiteral("555 0147"));
  if (f < 44) {
    const QRectF lock(112, 107, 20, 20);
    // From frame 36 the bevel colours swap so the lock looks pressed. It is gone from frame 44,
    // when the phone starts fading back in (44..56).
    const bool down = f >= 36;
    p.fillRect(lock, QColor(206, 206, 206));
    p.setPen(down ? QColor(90, 90, 90) : Qt::white);
    p.drawLine(lock.topLeft(), lock.topRight());
    p.drawLine(lock.topLeft(), lock.bottomLeft());
    p.setPen(down ? Qt::white : QColor(90, 90, 90));
    p.drawLine(lock.bottomLeft(), lock.bottomRight());
    p.drawLine(lock.topRight(), lock.bottomRight());
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(200, 30, 30), 2));
    p.setBrush(Qt::NoBrush);
    // Qt arc angles are in sixteenths of a degree, so 0 to 180*16 draws the upper half, the
    // shackle.
    p.drawArc(QRectF(lock.left() + 6, lock.top() + 3, 8, 8), 0, 180 * 16);
    p.fillRect(QRectF(lock.left() + 4, lock.top() + 8, 12, 9), QColor(200, 30, 30));
    p.setRenderHint(QPainter::Antialiasing, false);
  }
  drawPointer(p, lerp(QPointF(60, 200), QPointF(120, 114), ease(f, 10, 32)), f >= 36 && f <= 42);
}

void sceneLists(QPainter &p, Card &c, int f) {
  c.ground = QColor(214, 236, 255);
  c.phone.tag = QStringLiteral("Phone");
  c.rect.moveTopLeft(QPointF(80, 64));
  c.company.selected = f >= 10;
  const double t = ease(f, 40, 56);
  // The size goes from 13 to 18 pixels over frames 40..56, matching the size box that reads "18"
  // from frame 40. The colour box changes at 58, as the green fade starts.
  c.company.pixels = 13 + int(std::lround(5 * t));
  c.company.colour = mix(QColor(20, 20, 20), QColor(0, 110, 60), ease(f, 58, 70));
  drawCard(p, c);
  // The font, size and colour lists above the card.
  QFont small(QStringLiteral("Liberation Sans"));
  small.setPixelSize(11);
  p.setFont(small);
  const struct {
    QRectF r;
    QString text;
  } boxes[] = {{QRectF(80, 30, 150, 20), QStringLiteral("Liberation Sans")},
               {QRectF(236, 30, 44, 20), f >= 40 ? QStringLiteral("18") : QStringLiteral("13")},
               {QRectF(286, 30, 94, 20), f >= 58 ? QStringLiteral("Green") : QStringLiteral("Black")}};
  for (const auto &b : boxes) {
    p.fillRect(b.r, Qt::white);
    p.setPen(QColor(120, 120, 120));
    p.drawRect(b.r);
    p.setPen(Qt::black);
    p.drawText(b.r.adjusted(4, 0, -16, 0), Qt::AlignVCenter, b.text);
    QPainterPath down(QPointF(b.r.right() - 12, b.r.top() + 8));
    down.lineTo(b.r.right() - 4, b.r.top() + 8);
    down.lineTo(b.r.right() - 8, b.r.top() + 13);
    down.closeSubpath();
    p.fillPath(down, QColor(60, 60, 60));
  }
  // The pointer goes to the company line, then to the size box by frame 34, then from frame 44 to
  // the colour box.
  QPointF hand = approach(f, 0, 10, grip(c, c.company));
  if (f >= 12)
    hand = lerp(grip(c, c.company), QPointF(262, 40), ease(f, 14, 34));
  if (f >= 44)
    hand = lerp(QPointF(262, 40), QPointF(366, 40), ease(f, 44, 54));
  drawPointer(p, hand, (f >= 34 && f <= 40) || (f >= 54 && f <= 58));
}

void sceneTitle(QPainter &p, const QRect &area, Card &c, int f, const QString &title) {
  c.ground = QColor(214, 236, 255);
  c.phone.tag = QStringLiteral("Phone");
  p.save();
  // The card dims to 25% opacity by frame 20. The opacity is restored before the band, so the
  // title is not dimmed.
  p.setOpacity(1 - 0.75 * ease(f, 0, 20));
  drawCard(p, c);
  p.restore();
  const double t = ease(f, 8, 30);
  QFont big(QStringLiteral("Liberation Serif"));
  big.setPixelSize(34);
  big.setBold(true);
  big.setItalic(true);
  p.save();
  p.setOpacity(t);
  p.setFont(big);
  // The band is 68 high and centred vertically; its gradient is transparent at both ends and
  // nearly opaque across the middle.
  const QRectF band(0, area.height() / 2.0 - 34, area.width(), 68);
  QLinearGradient g(band.topLeft(), band.topRight());
  g.setColorAt(0, QColor(20, 60, 140, 0));
  g.setColorAt(0.2, QColor(20, 60, 140, 220));
  g.setColorAt(0.8, QColor(20, 60, 140, 220));
  g.setColorAt(1, QColor(20, 60, 140, 0));
  p.fillRect(band, g);
  p.setPen(QColor(0, 0, 0, 120));
  p.drawText(band.translated(2, 2), Qt::AlignCenter, title);
  p.setPen(Qt::white);
  p.drawText(band, Qt::AlignCenter, title);
  p.restore();
}

} // namespace

int TutorScenePressedTool(int scene, int frame) {
  // A linear scan in which the first entry matching the scene with the frame inside its inclusive
  // range wins. Otherwise the result is -1.
  for (const Press &press : kPresses)
    if (press.scene == scene && frame >= press.from && frame <= press.to)
      return press.tool;
  return -1;
}

void DrawTutorScene(QPainter &p, const QRect &area, int scene, int frame, const QString &title) {
  p.save();
  // Scenes draw relative to the area's top left. Their fixed positions assume kTutorSceneWidth by
  // kTutorSceneHeight, while the background and title scene use the area's own size.
  p.translate(area.topLeft());
  QLinearGradient ground(0, 0, 0, area.height());
  ground.setColorAt(0, QColor(250, 246, 236));
  ground.setColorAt(1, QColor(236, 228, 210));
  p.fillRect(QRect(0, 0, area.width(), area.height()), ground);
  p.setRenderHint(QPainter::TextAntialiasing);
  // A new default Card on each call, so nothing from one frame carries over to the next.
  Card c;
  switch (scene) {
  case 1: sceneMoveText(p, c, frame); break;
  case 2: sceneMoveLogo(p, c, frame); break;
  case 3: sceneFont(p, c, frame); break;
  case 4: sceneSolid(p, c, frame); break;
  case 5: sceneFrontBack(p, c, frame); break;
  case 6: scenePhoneErase(p, c, frame); break;
  case 7: scenePicture(p, c, frame); break;
  case 8: sceneColour(p, c, frame); break;
  case 9: sceneTag(p, c, frame); break;
  case 10: sceneSize(p, c, frame); break;
  case 11: scenePosition(p, c, frame); break;
  case 12: sceneRestore(p, c, frame); break;
  case 13: sceneLists(p, c, frame); break;
  // Any scene number outside 1..13 shows the title scene.
  default: sceneTitle(p, area, c, frame, title); break;
  }
  p.restore();
}

} // namespace kelvo::ui
