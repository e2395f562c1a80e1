#pragma once
// One line of card text laid out as it is measured and drawn. Characters the
// item's font lacks are taken from a font that has them (a card in Arial
// shows Greek, Cyrillic, Chinese, Arabic or Devanagari with real glyphs),
// and the line runs in the direction of its first strong character, so a
// right-to-left text reads right to left within the item's box while its
// box stays where the item is.

#include <QFont>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTextLayout>

#include <memory>

class QPainter;

namespace kelvo::gfx {

class CardTextLine {
public:
  CardTextLine(const QFont &font, const QString &text);
  CardTextLine(const CardTextLine &) = delete;
  CardTextLine &operator=(const CardTextLine &) = delete;

  // The box of the line in whole pixels: the width of its advances, and the
  // item font's height, grown where a fallback font reaches higher or lower.
  int width() const { return width_; }
  int height() const { return ascent_ + descent_; }
  // From the top of the box to the baseline.
  int ascent() const { return ascent_; }

  bool rightToLeft() const { return rightToLeft_; }

  // Draws the line with its box's top-left corner at `topLeft` in the
  // painter's pen colour.
  void draw(QPainter &painter, QPoint topLeft) const;

  // The families of the fonts the glyphs come from, in visual order, each
  // once: the item's font first when it drew anything.
  QStringList usedFamilies() const;
  // The family the line is mostly drawn in: the family of the most
  // characters; the item's own font wins a tie. Empty for an empty line.
  QString mainFamily() const;
  // True when no character fell back to an empty box (the "missing glyph"
  // of a font, glyph index 0).
  bool allGlyphsFound() const;

private:
  QTextLayout layout_;
  QFont font_;
  bool rightToLeft_ = false;
  int width_ = 0;
  int ascent_ = 0;
  int descent_ = 0;
};

// The line of a font and a text, laid out once and shared: the card is
// drawn and measured again and again with the same lines (every repaint,
// every keystroke's measuring, each highlight image of a deployment), and
// laying a line out (shaping, font fallback) costs more than drawing it.
// Each thread keeps the lines it used last; adding or removing application
// fonts empties every thread's lines, as fallback fonts may change.
std::shared_ptr<const CardTextLine> CardTextLineOf(const QFont &font, const QString &text);

} // namespace kelvo::gfx
