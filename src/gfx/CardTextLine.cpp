#include "gfx/CardTextLine.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextOption>

#include <QGuiApplication>
#include <QHash>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <list>
#include <map>
#include <mutex>

namespace kelvo::gfx {

namespace {
// Wide enough that no card line is ever broken or pushed by alignment.
constexpr qreal kUnboundedLineWidth = 1.0e6;

// Lines kept per thread: a card has a few dozen, the editor's measuring
// of a typed text adds one per keystroke.
constexpr std::size_t kKeptLines = 512;

// Bumped when application fonts come or go; a thread's lines of an older
// count are dropped.
std::atomic<unsigned> fontGeneration{0};

void watchFontDatabase() {
  static std::once_flag once;
  if (!qGuiApp)
    return;
  std::call_once(once, [] {
    QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qGuiApp, [] { ++fontGeneration; });
  });
}

// The lines a thread used last, the most recent at the front.
class LineCache {
public:
  std::shared_ptr<const CardTextLine> get(const QFont &font, const QString &text) {
    if (const unsigned g = fontGeneration.load(); g != generation_) {
      order_.clear();
      index_.clear();
      generation_ = g;
    }
    QString key = font.key();
    key += QChar(0);
    key += text;
    if (const auto hit = index_.find(key); hit != index_.end()) {
      order_.splice(order_.begin(), order_, *hit);
      return order_.front().line;
    }
    auto line = std::make_shared<const CardTextLine>(font, text);
    order_.push_front({key, line});
    index_.insert(key, order_.begin());
    if (order_.size() > kKeptLines) {
      index_.remove(order_.back().key);
      order_.pop_back();
    }
    return line;
  }

private:
  struct Entry {
    QString key;
    std::shared_ptr<const CardTextLine> line;
  };
  std::list<Entry> order_;
  QHash<QString, std::list<Entry>::iterator> index_;
  unsigned generation_ = 0;
};

} // namespace

std::shared_ptr<const CardTextLine> CardTextLineOf(const QFont &font, const QString &text) {
  watchFontDatabase();
  thread_local LineCache cache;
  return cache.get(font, text);
}

CardTextLine::CardTextLine(const QFont &font, const QString &text) : layout_(text, font), font_(font) {
  rightToLeft_ = text.isRightToLeft();
  // Left and absolute: the line starts at the box's left edge in either
  // direction; the direction only orders the characters.
  QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
  option.setWrapMode(QTextOption::NoWrap);
  option.setTextDirection(rightToLeft_ ? Qt::RightToLeft : Qt::LeftToRight);
  layout_.setTextOption(option);
  layout_.setCacheEnabled(true);
  layout_.beginLayout();
  QTextLine line = layout_.createLine();
  if (line.isValid()) {
    line.setLineWidth(kUnboundedLineWidth);
    // The baseline at y = 0, so that drawing puts it on a whole pixel.
    line.setPosition(QPointF(0, -line.ascent()));
  }
  layout_.endLayout();

  // The item font's own measures, exactly as a text in one font always
  // measured; only a fallback font that reaches further grows the box.
  const QFontMetrics fm(font);
  width_ = fm.horizontalAdvance(text);
  ascent_ = fm.ascent();
  descent_ = fm.height() - fm.ascent();
  const QString own = QFontInfo(font).family();
  for (const QGlyphRun &run : layout_.glyphRuns()) {
    const QRawFont raw = run.rawFont();
    if (raw.familyName() == own)
      continue;
    // The font's measures, and its glyphs' own extent where marks reach
    // past them (the baseline is at y = 0).
    const QRectF ink = run.boundingRect();
    ascent_ = std::max({ascent_, qRound(raw.ascent()), static_cast<int>(std::ceil(-ink.top()))});
    descent_ = std::max({descent_, qRound(raw.descent()), static_cast<int>(std::ceil(ink.bottom()))});
  }
}

void CardTextLine::draw(QPainter &painter, QPoint topLeft) const {
  layout_.draw(&painter, QPointF(topLeft.x(), topLeft.y() + ascent_));
}

QStringList CardTextLine::usedFamilies() const {
  QStringList families;
  for (const QGlyphRun &run : layout_.glyphRuns()) {
    const QString family = run.rawFont().familyName();
    if (!run.glyphIndexes().isEmpty() && !families.contains(family))
      families.append(family);
  }
  return families;
}

QString CardTextLine::mainFamily() const {
  std::map<QString, qsizetype> glyphs;
  for (const QGlyphRun &run : layout_.glyphRuns())
    glyphs[run.rawFont().familyName()] += run.glyphIndexes().size();
  const QString own = QFontInfo(font_).family();
  QString best;
  qsizetype most = 0;
  for (const auto &[family, count] : glyphs)
    if (count > most || (count == most && count > 0 && family == own)) {
      best = family;
      most = count;
    }
  return best;
}

bool CardTextLine::allGlyphsFound() const {
  for (const QGlyphRun &run : layout_.glyphRuns()) {
    const QList<quint32> indexes = run.glyphIndexes();
    if (std::find(indexes.begin(), indexes.end(), 0u) != indexes.end())
      return false;
  }
  return true;
}

} // namespace kelvo::gfx
