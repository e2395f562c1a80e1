/*
 * Holds what both tutorials share: a tick timer, the layout around a subclass's picture area, a
 * caption, and a bottom bar with Pause, Play, Faster and Close. A subclass creates its picture
 * area, calls build, may add bar buttons, then calls start. Each tick runs the subclass's advance
 * and then repaints the picture area, and the bar buttons' enabled state follows whether the timer
 * is running.
 */
#include "ui/help/TutorPlayer.h"

#include "ui/help/HelpButtonBar.h"

#include "core/text/TLang.h"
#include "ui/common/PanelButton.h"
#include "ui/common/PanelButtonGroup.h"
#include "ui/common/QtText.h"
#include "ui/help/HelpPictures.h"
#include "ui/help/PictureButton.h"
#include "ui/service/TFormX.h"
#include "ui/shell/TForm1.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace kelvo::ui {

namespace {



} // namespace

// The timer is only set up here; nothing runs until start.
TutorPlayer::TutorPlayer(TFormX &formX, int mode, const char *name) : formX_(formX), mode_(mode) {
  setObjectName(QString::fromLatin1(name));
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(kTickMilliseconds);
  connect(Timer1, &QTimer::timeout, this, &TutorPlayer::Timer1Timer);
}

// Must run before addBarButton, setCaption or start, since it creates Caption, bar_, group_ and
// the four buttons. The picture area's size must already be fixed, because the caption copies its
// width.
void TutorPlayer::build(QWidget *pictureArea, QWidget *toolBar) {
  TForm1 &main = formX_.mainWindow();
  const TLang &lang = main.lang();
  pictureArea_ = pictureArea;
  PaintGround(*this, main.SchemeColor(3));
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto *body = new QVBoxLayout;
  body->setContentsMargins(10, 10, 10, 8);
  body->setSpacing(6);
  if (toolBar)
    body->addWidget(toolBar);
  body->addWidget(pictureArea, 1, Qt::AlignHCenter);
  Caption = new QLabel(this);
  Caption->setObjectName(QStringLiteral("Caption"));
  Caption->setWordWrap(true);
  Caption->setAlignment(Qt::AlignCenter);
  // Leaves room for three lines of text plus the 8-pixel margin above and below.
  Caption->setMinimumHeight(3 * QFontMetrics(font()).height() + 16);
  Caption->setMargin(8);
  Caption->setFixedWidth(pictureArea->width());
  body->addWidget(Caption, 0, Qt::AlignHCenter);
  outer->addLayout(body, 1);

  bar_ = AddButtonBar(*this, *outer, main);
  QWidget *barFrame = bar_->parentWidget();

  group_ = new PanelButtonGroup(this);
  auto make = [&](int text, HelpPicture picture, const char *objectName) {
    auto *b = new PictureButton(toQString(lang.GetText(text)), MakeHelpPicture(picture), barFrame);
    b->setObjectName(QString::fromLatin1(objectName));
    addBarButton(b);
    return b;
  };
  PauseButton = make(1211, HelpPicture::Pause, "PauseButton");
  PlayButton = make(1212, HelpPicture::Play, "PlayButton");
  FasterButton = make(1213, HelpPicture::Faster, "FasterButton");
  CloseButton = make(1214, HelpPicture::Close, "CloseButton");
  bar_->addStretch(1);
  // From here on, addBarButton inserts before this stretch instead of appending after it.
  barClosed_ = true;
  connect(PauseButton, &PanelButton::clicked, this, &TutorPlayer::PauseClick);
  connect(PlayButton, &PanelButton::clicked, this, &TutorPlayer::PlayClick);
  connect(FasterButton, &PanelButton::clicked, this, &TutorPlayer::FasterClick);
  connect(CloseButton, &PanelButton::clicked, this, [this] { CloseClick(); });
}

// During build barClosed_ is still false, so the four standard buttons are appended in order.
void TutorPlayer::addBarButton(PanelButton *button) {
  SetUpBarButton(*button, formX_.mainWindow(), font(), *group_);
  // Buttons added after the standard four stay inside the centred row.
  if (barClosed_)
    bar_->insertWidget(bar_->count() - 1, button);
  else
    bar_->addWidget(button);
}

// The interval is reset first, so start always runs at normal speed.
void TutorPlayer::start() {
  Timer1->setInterval(kTickMilliseconds);
  Timer1->start();
  updateButtons();
}

void TutorPlayer::setCaption(const QString &text) { Caption->setText(text); }

void TutorPlayer::Timer1Timer() {
  advance();
  // The area paints from the state that advance has just changed, so it is repainted after every
  // step.
  if (pictureArea_)
    pictureArea_->update();
}

bool TutorPlayer::playing() const { return Timer1->isActive(); }

int TutorPlayer::tickInterval() const { return Timer1->interval(); }

void TutorPlayer::PauseClick() {
  Timer1->stop();
  updateButtons();
}

void TutorPlayer::PlayClick() {
  // Restarting with kTickMilliseconds drops any speed-up from Faster.
  Timer1->start(kTickMilliseconds);
  updateButtons();
}

// Each press halves the interval but never goes below 1 ms: 80 becomes 40, 20, 10, 5, 2, then 1,
// and stays at 1.
void TutorPlayer::FasterClick() {
  // While paused, Faster plays again at half the speed it had: the button
  // is offered then, and a button that does nothing would puzzle.
  Timer1->setInterval(std::max(1, Timer1->interval() / 2));
  if (!playing())
    Timer1->start();
  updateButtons();
}

// Virtual, so TTutor1 can replace it to go on to the e-mail tutorial after installing.
void TutorPlayer::CloseClick() {
  Timer1->stop();
  formX_.CloseWindow();
}

// Pause is offered only while playing, Play only while stopped, and Faster always.
void TutorPlayer::updateButtons() {
  const bool on = playing();
  PauseButton->setButtonEnabled(on);
  PlayButton->setButtonEnabled(!on);
  FasterButton->setButtonEnabled(true);
}

} // namespace kelvo::ui
