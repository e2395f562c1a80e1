/*
 * Draws the small help pictures with a painter on an 18 × 18 transparent pixmap. The close picture
 * is taken from the editor's tool pictures. The other kinds are built from a few shared shapes (an
 * arrow, a person and a miniature card) plus plain Qt primitives, with antialiasing on.
 */
#include "ui/help/HelpPictures.h"

#include "ui/editor/graphics/ToolPictures.h"

#include <QPainter>
#include <QPainterPath>

namespace kelvo::ui {

namespace {

constexpr int kSide = 18;

const QColor kInk(30, 30, 30);
const QColor kBlue(30, 90, 200);
const QColor kGreen(0, 140, 60);
const QColor kRed(200, 30, 30);
const QColor kGold(230, 170, 20);

// Draws a two-pixel shaft from `from` to `to`, with a filled head whose tip is 1.5 pixels past
// `to` and whose base is 4 pixels back, 3.5 pixels each side of the line.
void arrow(QPainter &p, QPointF from, QPointF to, const QColor &colour) {
  p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(from, to);
  const QPointF d = to - from;
  // The length is at least 1, so equal end points do not divide by zero; the head is then drawn
  // along a zero vector.
  const double len = std::max(1.0, std::hypot(d.x(), d.y()));
  const QPointF u(d.x() / len, d.y() / len);
  // The unit normal, at a right angle to the shaft, spreads the head's base sideways.
  const QPointF n(-u.y(), u.x());
  QPainterPath head(to + u * 1.5);
  head.lineTo(to - u * 4 + n * 3.5);
  head.lineTo(to - u * 4 - n * 3.5);
  head.closeSubpath();
  p.fillPath(head, colour);
}

void person(QPainter &p, double x, const QColor &colour) {
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  // The head is a circle of radius 3.2 at the top. The body is the upper half of a 12 × 12 circle
  // below it, because Qt angles are in sixteenths of a degree and 180 × 16 is a half turn.
  p.drawEllipse(QPointF(x, 5.5), 3.2, 3.2);
  p.drawChord(QRectF(x - 6, 9.5, 12, 12), 0, 180 * 16);
}

// An outlined rectangle with one blue heading line and two grey text lines, all inset from its
// left edge; the last line is shorter.
void miniCard(QPainter &p, QRectF r, const QColor &ground) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(ground);
  p.drawRect(r);
  p.setPen(QPen(kBlue, 1.2));
  p.drawLine(QPointF(r.left() + 2.5, r.top() + 3.5), QPointF(r.right() - 4, r.top() + 3.5));
  p.setPen(QPen(QColor(120, 120, 120), 1));
  p.drawLine(QPointF(r.left() + 2.5, r.top() + 6.5), QPointF(r.right() - 2.5, r.top() + 6.5));
  p.drawLine(QPointF(r.left() + 2.5, r.top() + 8.5), QPointF(r.right() - 6, r.top() + 8.5));
}

} // namespace

QPixmap MakeHelpPicture(HelpPicture picture) {
  // Returned before the pixmap and painter are set up, so the close picture matches the editor's
  // tool picture.
  if (picture == HelpPicture::Close)
    return MakeToolPicture(ToolPicture::Close);
  QPixmap pm(kSide, kSide);
  // Transparent fill keeps the corners outside each shape see-through on any button ground.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  switch (picture) {
  case HelpPicture::Info:
  // Both share the blue disc and differ only in the centred white letter.
  case HelpPicture::MoreHelp: {
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawEllipse(QRectF(1, 1, 16, 16));
    QFont f(QStringLiteral("Liberation Serif"));
    f.setPixelSize(13);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(1, 1, 16, 16), Qt::AlignCenter,
               picture == HelpPicture::Info ? QStringLiteral("i") : QStringLiteral("?"));
    break;
  }
  case HelpPicture::Card:
    miniCard(p, QRectF(1.5, 4.5, 15, 10), Qt::white);
    break;
  case HelpPicture::Template:
    // Two overlapping cards with different grounds; the front card is drawn last so it covers the
    // back one.
    miniCard(p, QRectF(4.5, 1.5, 12, 9), QColor(255, 230, 160));
    miniCard(p, QRectF(1.5, 7.5, 12, 9), QColor(200, 230, 255));
    break;
  case HelpPicture::Account:
    person(p, 9, kBlue);
    break;
  case HelpPicture::Shield: {
    QPainterPath s(QPointF(9, 1.5));
    s.lineTo(16, 4);
    s.cubicTo(16, 11, 13, 14.5, 9, 16.5);
    s.cubicTo(5, 14.5, 2, 11, 2, 4);
    s.closeSubpath();
    p.fillPath(s, kGreen);
    p.setPen(QPen(Qt::white, 2));
    // A white tick over the green shield.
    p.drawPolyline(QPolygonF({QPointF(5.5, 9), QPointF(8, 11.5), QPointF(12.5, 6)}));
    break;
  }
  case HelpPicture::Deploy:
  case HelpPicture::Upload:
    miniCard(p, QRectF(1.5, 8.5, 11, 8), Qt::white);
    // The arrow points up from beside the card, for both Deploy and Upload.
    arrow(p, QPointF(13, 12), QPointF(13, 2.5), kGreen);
    break;
  case HelpPicture::NewAccount:
    person(p, 7, kBlue);
    p.setPen(QPen(kGreen, 2));
    p.drawLine(QPointF(14, 2), QPointF(14, 9));
    p.drawLine(QPointF(10.5, 5.5), QPointF(17.5, 5.5));
    break;
  case HelpPicture::Key:
    p.setPen(QPen(kGold, 2.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(5.5, 9), 3.5, 3.5);
    p.drawLine(QPointF(9, 9), QPointF(16.5, 9));
    p.drawLine(QPointF(14, 9), QPointF(14, 12.5));
    p.drawLine(QPointF(16.5, 9), QPointF(16.5, 12));
    break;
  case HelpPicture::Redeploy:
    p.setPen(QPen(kGreen, 2));
    p.setBrush(Qt::NoBrush);
    // The arc starts at 60 degrees and sweeps 270, leaving a gap at the top right where the arrow
    // is drawn.
    p.drawArc(QRectF(3, 3, 12, 12), 60 * 16, 270 * 16);
    arrow(p, QPointF(9, 3), QPointF(14, 3.5), kGreen);
    break;
  case HelpPicture::Browser:
  case HelpPicture::Web:
    p.setPen(QPen(kBlue, 1.3));
    p.setBrush(QColor(210, 230, 255));
    p.drawEllipse(QRectF(1.5, 1.5, 15, 15));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(5.5, 1.5, 7, 15));
    p.drawLine(QPointF(1.5, 9), QPointF(16.5, 9));
    p.drawLine(QPointF(3, 5), QPointF(15, 5));
    p.drawLine(QPointF(3, 13), QPointF(15, 13));
    break;
  case HelpPicture::Settings: {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 90, 100));
    // Eight teeth, one every 45 degrees. Each is drawn in a frame turned about the centre, and
    // save/restore puts every turn back to the untransformed frame.
    for (int i = 0; i < 8; ++i) {
      p.save();
      p.translate(9, 9);
      p.rotate(i * 45);
      p.drawRect(QRectF(-1.6, -8, 3.2, 4));
      p.restore();
    }
    // The solid hub covers the teeth's inner ends, and a white centre dot is drawn on top of it.
    p.drawEllipse(QPointF(9, 9), 5.5, 5.5);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(9, 9), 2.2, 2.2);
    break;
  }
  case HelpPicture::Mail:
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(255, 250, 225));
    p.drawRect(QRectF(1.5, 4.5, 15, 10));
    p.drawPolyline(QPolygonF({QPointF(1.5, 4.5), QPointF(9, 10.5), QPointF(16.5, 4.5)}));
    break;
  case HelpPicture::Lock:
    p.setPen(QPen(kRed, 2));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(5, 2, 8, 9), 0, 180 * 16);
    p.drawLine(QPointF(5, 6.5), QPointF(5, 9));
    p.drawLine(QPointF(13, 6.5), QPointF(13, 9));
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    p.drawRoundedRect(QRectF(3, 8.5, 12, 8.5), 1.5, 1.5);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(9, 12.5), 1.4, 1.4);
    break;
  case HelpPicture::Play:
  case HelpPicture::Faster: {
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    if (picture == HelpPicture::Play) {
      p.drawPolygon(QPolygonF({QPointF(4, 2), QPointF(15, 9), QPointF(4, 16)}));
    } else {
      // Two narrower triangles side by side, where the second starts at the first one's tip.
      p.drawPolygon(QPolygonF({QPointF(1, 3), QPointF(9, 9), QPointF(1, 15)}));
      p.drawPolygon(QPolygonF({QPointF(9, 3), QPointF(17, 9), QPointF(9, 15)}));
    }
    break;
  }
  case HelpPicture::Pause:
    p.fillRect(QRectF(4, 3, 3.5, 12), kBlue);
    p.fillRect(QRectF(10.5, 3, 3.5, 12), kBlue);
    break;
  case HelpPicture::Close:
    break;
  }
  return pm;
}

} // namespace kelvo::ui
