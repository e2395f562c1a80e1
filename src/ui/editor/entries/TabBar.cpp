/*
 * Builds the entry pages' tab bar and reports what happens to its tabs. The constructor creates
 * four TabButtons side by side from the captions and sizes each one from its bold caption. Clicks
 * and mouse entry come out through tabClicked and tabHovered as 1-based tab numbers. select()
 * recolours the tabs from the main window's scheme colours. rightEdge() repeats the constructor's
 * layout arithmetic, so a caller can find where a tab ends without the buttons.
 */
#include "ui/editor/entries/TabBar.h"

#include "ui/common/PanelButtonGroup.h"
#include "ui/editor/entries/TabButton.h"
#include "ui/shell/TForm1.h"

#include <QEvent>
#include <QFontMetrics>

namespace kelvo::ui {

namespace {
constexpr int kFirstLeft = 10;
constexpr int kGap = 10;
constexpr int kWidthMargin = 16;
constexpr int kHeightMargin = 7;
constexpr int kBarMargin = 16;

// Measures with a bold copy of the font, so the tab also fits its caption when select() makes it
// bold; a caption 40 pixels wide in a font 15 high gives 56 by 22.
QSize tabSize(const QString &caption, const QFont &font) {
  QFont bold = font;
  bold.setBold(true);
  const QFontMetrics m(bold);
  return {m.horizontalAdvance(caption) + kWidthMargin, m.height() + kHeightMargin};
}
} // namespace

// Walks the same left-to-right layout as the constructor. Index 0 returns 10, and an index beyond
// the captions stops at the last caption. With captions 40 and 60 wide, index 1 gives 10+56=66 and
// index 2 gives 76+76=152.
int TabBar::rightEdge(const QStringList &captions, const QFont &font, int index) {
  int left = kFirstLeft;
  int right = left;
  for (int i = 0; i < index && i < captions.size(); ++i) {
    right = left + tabSize(captions[i], font).width();
    left = right + kGap;
  }
  return right;
}

TabBar::TabBar(TForm1 &main, const QStringList &captions, QWidget *parent) : QFrame(parent), main_(main) {
  setObjectName(QStringLiteral("Panel1"));
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, main_.SchemeColor(2));
  setPalette(p);
  group_ = new PanelButtonGroup(this);
  group_->hoverTimer().setObjectName(QStringLiteral("Timer1"));
  int left = kFirstLeft;
  int height = 0;
  // captions.value(i) gives an empty caption when fewer than four are passed, so all four buttons
  // are still created.
  for (int i = 0; i < kTabs; ++i) {
    auto *b = new TabButton(captions.value(i), this);
    b->setObjectName(QStringLiteral("Panel%1").arg(i + 3));
    const QSize s = tabSize(captions.value(i), font());
    b->setGeometry(left, kBarMargin / 2, s.width(), s.height());
    left += s.width() + kGap;
    // The bold font gives every caption the same height, so the last button measured sets the
    // bar's height.
    height = s.height();
    group_->add(b);
    b->installEventFilter(this);
    // Emits 1-based numbers, matching select() and button().
    connect(b, &PanelButton::clicked, this, [this, i] { emit tabClicked(i + 1); });
    buttons_[static_cast<std::size_t>(i)] = b;
  }
  setFixedHeight(height + kBarMargin);
  // left has already stepped past the last gap, so the minimum width leaves 10 pixels after the
  // fourth tab.
  setMinimumWidth(left);
}

void TabBar::select(int index) {
  current_ = index;
  for (int i = 0; i < kTabs; ++i)
    buttons_[static_cast<std::size_t>(i)]->setSelected(i + 1 == index, main_.SchemeColor(6), main_.SchemeColor(7));
}

bool TabBar::eventFilter(QObject *watched, QEvent *event) {
  // Only Enter is handled, and the event is still passed on to QFrame.
  if (event->type() == QEvent::Enter) {
    for (int i = 0; i < kTabs; ++i)
      if (watched == buttons_[static_cast<std::size_t>(i)])
        emit tabHovered(i + 1);
  }
  return QFrame::eventFilter(watched, event);
}

} // namespace kelvo::ui
