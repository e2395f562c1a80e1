/*
 * Lays out a help window: a list of topics on the left, each a picture button and a caption, a
 * read-only text pane on the right, and a button bar whose close button stays last. A timer steps
 * through the topics with NextHelpTopic, showing each one's text. When the pointer enters or moves
 * over a row, the timer stops for good and that row's topic is shown. rows_ ties each topic to its
 * widgets, and shown_ holds the topic on display, which ShowTopic compares against to skip
 * redundant redraws.
 */
#include "ui/help/HelpWindow.h"

#include "ui/help/HelpButtonBar.h"

#include "core/text/TLang.h"
#include "ui/common/PanelButton.h"
#include "ui/common/PanelButtonGroup.h"
#include "ui/common/QtText.h"
#include "ui/help/HelpPictures.h"
#include "ui/help/PictureButton.h"
#include "ui/service/TFormX.h"
#include "ui/shell/TForm1.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace kelvo::ui {

namespace {

constexpr int kTopicButtonSide = 26;
constexpr int kTextWidth = 380;
constexpr int kTextHeight = 300;


// The small square button at the left of a topic caption.
class TopicButton : public PanelButton {
public:
  // Painted as a square of kTopicButtonSide, with the picture centred over the normal button face.
  // For example, an 18-pixel picture in a 26-pixel button sits 4 pixels in from each edge.
  TopicButton(const QPixmap &picture, QWidget *parent) : PanelButton(QString(), parent), picture_(picture) {
    setFixedSize(kTopicButtonSide, kTopicButtonSide);
  }

protected:
  void paintEvent(QPaintEvent *event) override {
    PanelButton::paintEvent(event);
    QPainter p(this);
    p.drawPixmap((width() - picture_.width()) / 2, (height() - picture_.height()) / 2, picture_);
  }

private:
  QPixmap picture_;
};

} // namespace

HelpWindow::HelpWindow(TFormX &formX, const char *name, std::span<const HelpTopicRow> topics,
                       const std::function<QPixmap(int topic)> &picture)
    : formX_(formX), topics_(topics) {
  setObjectName(QString::fromLatin1(name));
  TForm1 &main = formX.mainWindow();
  const TLang &lang = main.lang();
  PaintGround(*this, main.SchemeColor(3));

  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto *panes = new QHBoxLayout;
  panes->setContentsMargins(8, 8, 8, 8);
  panes->setSpacing(8);
  outer->addLayout(panes, 1);

  auto *list = new QFrame(this);
  list->setObjectName(QStringLiteral("TopicList"));
  list->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  PaintGround(*list, main.SchemeColor(2));
  auto *listBox = new QVBoxLayout(list);
  listBox->setContentsMargins(6, 6, 10, 6);
  listBox->setSpacing(3);
  for (const HelpTopicRow &row : topics_) {
    auto *line = new QHBoxLayout;
    line->setSpacing(8);
    // The picture callback is called once per topic row.
    auto *button = new TopicButton(picture(row.topic), list);
    button->setObjectName(QStringLiteral("TopicButton%1").arg(row.topic));
    PaintGround(*button, main.SchemeColor(6));
    auto *caption = new QLabel(toQString(lang.GetText(row.caption)), list);
    caption->setObjectName(QStringLiteral("Topic%1").arg(row.topic));
    // Mouse tracking delivers moves over a caption without a button held, so the event filter can
    // react to hovering.
    caption->setMouseTracking(true);
    caption->installEventFilter(this);
    button->installEventFilter(this);
    line->addWidget(button);
    line->addWidget(caption, 1);
    listBox->addLayout(line);
    rows_.push_back({row.topic, button, caption});
  }
  listBox->addStretch(1);
  panes->addWidget(list);

  RichEdit1 = new QTextEdit(this);
  RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
  RichEdit1->setReadOnly(true);
  RichEdit1->setFocusPolicy(Qt::NoFocus);
  RichEdit1->viewport()->setCursor(Qt::ArrowCursor);
  RichEdit1->setMinimumSize(kTextWidth, kTextHeight);
  QPalette text = RichEdit1->palette();
  text.setColor(QPalette::Base, main.SchemeColor(4));
  RichEdit1->setPalette(text);
  QFont textFont = main.font();
  textFont.setPointSizeF(textFont.pointSizeF() + 1);
  RichEdit1->setFont(textFont);
  RichEdit1->document()->setDocumentMargin(12);
  panes->addWidget(RichEdit1, 1);

  bar_ = AddButtonBar(*this, *outer, main);
  group_ = new PanelButtonGroup(this);
  // The close button is placed first; buttons added later through addBarButton go before it.
  auto *close = new PictureButton(toQString(lang.GetText(601)), MakeHelpPicture(HelpPicture::Close), bar_->parentWidget());
  close->setObjectName(QStringLiteral("CloseButton"));
  CloseButton = close;
  addBarButton(close);
  connect(CloseButton, &PanelButton::clicked, this, [this] { formX_.CloseWindow(); });

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(kCycleMilliseconds);
  connect(Timer1, &QTimer::timeout, this, &HelpWindow::Timer1Timer);
  // Shows the first topic, or asks for topic 0 when there are none, which ShowTopic ignores unless
  // a row has that number. The timer then starts cycling from the shown topic.
  ShowTopic(topics_.empty() ? 0 : topics_.front().topic);
  Timer1->start();
}

void HelpWindow::addBarButton(PanelButton *button) {
  SetUpBarButton(*button, formX_.mainWindow(), font(), *group_);
  // The close button stays last; the others go before it.
  const int at = CloseButton && button != CloseButton ? bar_->indexOf(CloseButton) : bar_->count();
  bar_->insertWidget(at, button);
}

QLabel *HelpWindow::topicCaption(int topic) const {
  // Linear search. The first row with the topic wins, and null is returned if none has it.
  for (const TopicRow &r : rows_)
    if (r.topic == topic)
      return r.caption;
  return nullptr;
}

PanelButton *HelpWindow::topicButton(int topic) const {
  for (const TopicRow &r : rows_)
    if (r.topic == topic)
      return r.button;
  return nullptr;
}

void HelpWindow::ShowTopic(int topic) {
  // Hovering sends a request on every mouse move. Returning early keeps the text from being
  // reloaded and scrolled back to the top each time.
  if (topic == shown_)
    return;
  const HelpTopicRow *row = FindHelpTopic(topics_, topic);
  // Unknown topics leave the display and shown_ unchanged.
  if (!row)
    return;
  shown_ = topic;
  TForm1 &main = formX_.mainWindow();
  for (const TopicRow &r : rows_) {
    QFont f = r.caption->font();
    // Only the shown topic's caption is bold; every other caption is set back to normal.
    f.setBold(r.topic == topic);
    r.caption->setFont(f);
    PaintGround(*r.button, main.SchemeColor(6));
  }
  RichEdit1->clear();
  RichEdit1->setPlainText(toQString(HelpTopicText(main.lang(), *row)));
  // Moves the caret to the start, so each new topic opens scrolled to its top.
  RichEdit1->moveCursor(QTextCursor::Start);
}

void HelpWindow::Timer1Timer() { ShowTopic(NextHelpTopic(topics_, shown_)); }

void HelpWindow::hoverTopic(int topic) {
  // Nothing in this window restarts the timer, so once the user hovers, automatic cycling ends.
  Timer1->stop();
  ShowTopic(topic);
}

bool HelpWindow::eventFilter(QObject *watched, QEvent *event) {
  // Entering or moving over either a row's caption or its button selects that row's topic.
  if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
    for (const TopicRow &r : rows_) {
      if (watched == r.caption || watched == r.button) {
        hoverTopic(r.topic);
        break;
      }
    }
  }
  // The event is passed on rather than consumed, so the buttons and captions still get their
  // normal handling.
  return QFrame::eventFilter(watched, event);
}

} // namespace kelvo::ui
