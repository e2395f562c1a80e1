/*
 * Plays the e-mail tutorial: a fixed picture of two computers and a server, with a user-name
 * badge, cards and a message moved over it by MailTutorialState. Each tick StepMailTutorial
 * advances that state, and MailArea repaints from a reference to it. The red caption area gets new
 * text only when the script's caption number changes. Positions in the state are relative to a
 * 344-pixel square that MailArea centres between side margins.
 */
#include "ui/help/TTutor2.h"

#include "core/text/TLang.h"
#include "ui/common/PanelButton.h"
#include "ui/common/QtText.h"
#include "ui/help/HelpPictures.h"
#include "ui/help/PictureButton.h"
#include "ui/online/OnlineSession.h"
#include "ui/service/TFormX.h"
#include "ui/shell/TForm1.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>

namespace kelvo::ui {

namespace {

// This is the square the script's positions refer to. MailArea adds kSideMargin on both sides, so
// it is 344 + 2 * 100 = 544 pixels wide.
constexpr int kAreaWidth = 344;
constexpr int kAreaHeight = 344;
// The script's picture sits in the middle of a wider area, as wide as the
// button bar below it.
constexpr int kSideMargin = 100;
// Card and message pictures are drawn at these sizes from the top-left point the state gives.
constexpr QSize kCardSize(48, 28);
constexpr QSize kMailSize(40, 28);

const QColor kCaptionRed(176, 24, 24);

// Filled in field order at construction: yourComputer, ourServer, correspondent1, correspondent2,
// then userName.
struct Texts {
  QString yourComputer, ourServer, correspondent1, correspondent2, userName;
};

// The stand is drawn below outer. For QRect(20, 6, 150, 142) the bottom is 147, the post spans y
// 147 to 158 and the base 157 to 162. The screen is outer inset by 8 on each side.
void drawMonitor(QPainter &p, QRect outer) {
  // Stand, then the case and the screen.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(150, 150, 158));
  p.drawRect(QRect(outer.center().x() - 8, outer.bottom(), 16, 12));
  p.drawRoundedRect(QRect(outer.center().x() - 34, outer.bottom() + 10, 68, 6), 3, 3);
  QLinearGradient body(outer.topLeft(), outer.bottomLeft());
  body.setColorAt(0, QColor(96, 98, 110));
  body.setColorAt(1, QColor(58, 60, 70));
  p.setBrush(body);
  p.drawRoundedRect(outer, 6, 6);
  const QRect screen = outer.adjusted(8, 8, -8, -8);
  QLinearGradient glass(screen.topLeft(), screen.bottomRight());
  glass.setColorAt(0, QColor(226, 240, 255));
  glass.setColorAt(1, QColor(180, 208, 240));
  p.setBrush(glass);
  p.drawRect(screen);
}

// Three drive bays, each 6 pixels high and 9 apart, start 30 pixels above the bottom. For
// QRect(160, 214, 150, 108) they sit at y 291, 300 and 309 and are 110 wide. The first light is
// green and the others amber.
void drawServer(QPainter &p, QRect box) {
  p.setPen(QPen(QColor(40, 40, 50), 1));
  QLinearGradient body(box.topLeft(), box.topRight());
  body.setColorAt(0, QColor(70, 74, 90));
  body.setColorAt(0.5, QColor(110, 116, 136));
  body.setColorAt(1, QColor(70, 74, 90));
  p.setBrush(body);
  p.drawRoundedRect(box, 5, 5);
  // Drive bays and lights along the bottom.
  for (int i = 0; i < 3; ++i) {
    const QRect bay(box.left() + 10, box.bottom() - 30 + i * 9, box.width() - 40, 6);
    p.setBrush(QColor(40, 42, 52));
    p.drawRect(bay);
    p.setBrush(i == 0 ? QColor(80, 220, 90) : QColor(240, 180, 40));
    p.drawEllipse(QPoint(box.right() - 16, bay.center().y()), 3, 3);
  }
}

// Picture 1 gives a white card with a blue heading and an orange square. Any other value gives a
// light blue card with a red heading and a blue circle.
void drawCardPicture(QPainter &p, QPoint at, int picture) {
  const QRect r(at, kCardSize);
  p.setPen(QPen(QColor(60, 60, 60), 1));
  p.setBrush(picture == 1 ? QColor(255, 255, 255) : QColor(214, 236, 255));
  p.drawRect(r);
  p.setPen(QPen(picture == 1 ? QColor(30, 60, 150) : QColor(170, 20, 40), 2));
  p.drawLine(r.left() + 4, r.top() + 6, r.left() + 26, r.top() + 6);
  p.setPen(QPen(QColor(120, 120, 120), 1));
  for (int y : {13, 18, 23})
    p.drawLine(r.left() + 4, r.top() + y, r.left() + 24, r.top() + y);
  p.setPen(Qt::NoPen);
  p.setBrush(picture == 1 ? QColor(240, 160, 40) : QColor(30, 100, 190));
  if (picture == 1)
    p.drawRect(QRect(r.right() - 16, r.top() + 5, 11, 11));
  else
    p.drawEllipse(QRect(r.right() - 18, r.top() + 4, 14, 14));
}

// Two lines from the top corners meet at the centre, 15 pixels down, and form the envelope's flap.
void drawMailPicture(QPainter &p, QPoint at) {
  const QRect r(at, kMailSize);
  p.setPen(QPen(QColor(90, 70, 30), 1));
  p.setBrush(QColor(255, 248, 220));
  p.drawRect(r);
  p.drawLine(r.topLeft(), QPoint(r.center().x(), r.top() + 15));
  p.drawLine(QPoint(r.center().x(), r.top() + 15), r.topRight());
}

// The bold font stays set on the painter after return, and nothing drawn after this in paintEvent
// uses text. The badge is the text width plus 12 wide and the line height plus 4 high.
void drawUserName(QPainter &p, QPoint at, const QString &text) {
  QFont f = p.font();
  f.setBold(true);
  p.setFont(f);
  const QFontMetrics m(f);
  const QRect r(at, QSize(m.horizontalAdvance(text) + 12, m.height() + 4));
  p.setPen(QPen(QColor(150, 110, 0), 1));
  p.setBrush(QColor(255, 230, 110));
  p.drawRoundedRect(r, 4, 4);
  p.setPen(QColor(60, 40, 0));
  p.drawText(r, Qt::AlignCenter, text);
}

class MailArea : public QWidget {
public:
  MailArea(const MailTutorialState &state, Texts texts, QWidget *parent)
      : QWidget(parent), state_(state), texts_(std::move(texts)) {
    setFixedSize(kAreaWidth + 2 * kSideMargin, kAreaHeight);
  }

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(252, 250, 244));
    sky.setColorAt(1, QColor(232, 236, 246));
    p.fillRect(rect(), sky);
    // From here on, drawing uses the 344-pixel area's own positions, shifted right by the margin.
    p.translate(kSideMargin, 0);
    // The fixed picture: two computers above, the server below.
    drawMonitor(p, QRect(20, 6, 150, 142));
    drawMonitor(p, QRect(180, 6, 150, 142));
    drawServer(p, QRect(160, 214, 150, 108));
    QFont label = font();
    label.setBold(true);
    p.setFont(label);
    p.setPen(QColor(40, 40, 40));
    p.drawText(QRect(10, 168, 170, 18), Qt::AlignCenter, texts_.yourComputer);
    p.drawText(QRect(170, 168, 174, 18), Qt::AlignCenter, texts_.correspondent1);
    p.drawText(QRect(170, 184, 174, 18), Qt::AlignCenter, texts_.correspondent2);
    p.drawText(QRect(160, 324, 150, 18), Qt::AlignCenter, texts_.ourServer);
    // The travelling pictures, in the order they lie over each other.
    p.setFont(font());
    const MailTutorialState &s = state_;
    // Only visible pictures are drawn. The old card always uses picture 1 and the new card picture
    // 2; the card and its copy use the state's cardPicture.
    if (s.mail.visible)
      drawMailPicture(p, {s.mail.x, s.mail.y});
    if (s.card.visible)
      drawCardPicture(p, {s.card.x, s.card.y}, s.cardPicture);
    if (s.oldCard.visible)
      drawCardPicture(p, {s.oldCard.x, s.oldCard.y}, 1);
    if (s.copy.visible)
      drawCardPicture(p, {s.copy.x, s.copy.y}, s.cardPicture);
    if (s.newCard.visible)
      drawCardPicture(p, {s.newCard.x, s.newCard.y}, 2);
    if (s.userName.visible)
      drawUserName(p, {s.userName.x, s.userName.y}, texts_.userName);
    // The shift is dropped so the border frames the whole widget, side margins included.
    p.resetTransform();
    p.setPen(QColor(120, 120, 120));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }

private:
  const MailTutorialState &state_;
  Texts texts_;
};

} // namespace

// state_ is set from StartMailTutorial before MailArea takes a reference to it, so the first paint
// shows the script's starting positions.
TTutor2::TTutor2(TFormX &formX, int mode) : TutorPlayer(formX, mode, "Tutor2"), state_(StartMailTutorial()) {
  const TLang &lang = formX.mainWindow().lang();
  auto text = [&lang](int n) { return toQString(lang.GetText(n)); };
  Image1 = new MailArea(state_, {text(2611), text(2612), text(2613), text(2614), text(2610)}, this);
  Image1->setObjectName(QStringLiteral("Image1"));
  build(Image1);
  // The caption area is red, with the script's caption in white.
  Caption->setAutoFillBackground(true);
  QPalette red = Caption->palette();
  red.setColor(QPalette::Window, kCaptionRed);
  red.setColor(QPalette::WindowText, Qt::white);
  Caption->setPalette(red);
  QFont bold = Caption->font();
  bold.setBold(true);
  Caption->setFont(bold);

  // Added after build, so addBarButton puts it before the bar's trailing stretch, right after
  // Close.
  MoreInformationButton = new PictureButton(text(2600), MakeHelpPicture(HelpPicture::Web), this);
  MoreInformationButton->setObjectName(QStringLiteral("MoreInformationButton"));
  addBarButton(MoreInformationButton);
  connect(MoreInformationButton, &PanelButton::clicked, this, &TTutor2::MoreInformationClick);
  start();
}

// The caption text is looked up only when the script's caption number differs from the one before
// the step.
void TTutor2::advance() {
  const int caption = state_.caption;
  StepMailTutorial(state_);
  if (state_.caption != caption)
    setCaption(toQString(formX_.mainWindow().lang().GetText(state_.caption)));
}

// Stops the clock and closes the window, then opens the service's base address through the online
// session.
void TTutor2::MoreInformationClick() {
  Timer1->stop();
  formX_.CloseWindow();
  OnlineSession &online = OnlineSession::of(formX_);
  online.openUrl(online.baseUrl());
}

} // namespace kelvo::ui
