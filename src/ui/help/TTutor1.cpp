/*
 * Plays the graphics tutorial. TTutor1 builds a row of twelve tool buttons and a scene area, hands
 * both to TutorPlayer::build, and steps the shared GraphicsTutorialState on each tick. The scene
 * area paints straight from that state. The caption is rebuilt only when the scene number changes,
 * while the pressed tool is worked out again on every tick from scene and frame.
 */
#include "ui/help/TTutor1.h"

#include "core/text/TLang.h"
#include "ui/common/PanelButton.h"
#include "ui/common/QtText.h"
#include "ui/editor/graphics/ToolPictures.h"
#include "ui/help/TutorScenes.h"
#include "ui/service/TFormX.h"
#include "ui/shell/TForm1.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>

namespace kelvo::ui {

namespace {

constexpr int kToolSide = 28;

// The picture area: asks the tutorial for the frame to draw.
class SceneArea : public QWidget {
public:
  // Holds a reference to the tutorial state rather than a copy, so each repaint shows the latest
  // frame. The state belongs to the owning TTutor1 and must outlive this child widget.
  SceneArea(const GraphicsTutorialState &state, const QString &title, QWidget *parent)
      : QWidget(parent), state_(state), title_(title) {
    setFixedSize(kTutorSceneWidth, kTutorSceneHeight);
  }

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    DrawTutorScene(p, rect(), state_.scene, state_.frame, title_);
    p.setPen(QColor(120, 120, 120));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }

private:
  const GraphicsTutorialState &state_;
  QString title_;
};

// A tool button as the editor shows it: a square panel with the tool's
// picture; the tutorial presses it, the user does not.
class ToolButton : public PanelButton {
public:
  ToolButton(ToolPicture picture, QWidget *parent) : PanelButton(QString(), parent), picture_(MakeToolPicture(picture)) {
    setFixedSize(kToolSide, kToolSide);
    // Mouse presses never reach the button, so only the tutorial's setLook calls change how it
    // looks.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

protected:
  void paintEvent(QPaintEvent *event) override {
    PanelButton::paintEvent(event);
    QPainter p(this);
    const int shift = look() == Look::Pressed ? 1 : 0;
    p.drawPixmap((width() - picture_.width()) / 2 + shift, (height() - picture_.height()) / 2 + shift, picture_);
  }

private:
  QPixmap picture_;
};

} // namespace

TTutor1::TTutor1(TFormX &formX, int mode) : TutorPlayer(formX, mode, "Tutor1") {
  TForm1 &main = formX.mainWindow();
  title_ = toQString(main.lang().GetText(0));

  auto *tools = new QFrame(this);
  tools->setObjectName(QStringLiteral("ToolBar1"));
  tools->setAutoFillBackground(true);
  QPalette bar = tools->palette();
  bar.setColor(QPalette::Window, main.SchemeColor(9));
  tools->setPalette(bar);
  auto *row = new QHBoxLayout(tools);
  row->setContentsMargins(4, 3, 4, 3);
  row->setSpacing(4);
  constexpr ToolPicture pictures[] = {ToolPicture::Move,   ToolPicture::Font,    ToolPicture::Repaint,
                                      ToolPicture::Solid,  ToolPicture::Front,   ToolPicture::Back,
                                      ToolPicture::Erase,  ToolPicture::Picture, ToolPicture::Colour,
                                      ToolPicture::Tag,    ToolPicture::Size,    ToolPicture::Position};
  for (ToolPicture picture : pictures) {
    auto *b = new ToolButton(picture, tools);
    // The names run from ToolButton1 to ToolButton12, because the size is read before the button
    // is pushed.
    b->setObjectName(QStringLiteral("ToolButton%1").arg(ToolButtons.size() + 1));
    QPalette look = b->palette();
    look.setColor(QPalette::Window, main.SchemeColor(10));
    b->setPalette(look);
    row->addWidget(b);
    ToolButtons.push_back(b);
  }
  row->addStretch(1);

  Image1 = new SceneArea(state_, title_, this);
  Image1->setObjectName(QStringLiteral("Image1"));
  // build must come first: it creates the Caption that showScene writes to. showScene then sets
  // the first scene's caption and pressed tool before start sets the timer going.
  build(Image1, tools);
  showScene();
  start();
}

// The scene number is kept before stepping so the caption is rebuilt only on a scene change. The
// pressed tool can change with any frame, so pressTools runs on every tick.
void TTutor1::advance() {
  const int scene = state_.scene;
  StepGraphicsTutorial(state_);
  if (state_.scene != scene)
    showScene();
  pressTools();
}

// Joins the texts of the scene's numbers with single spaces, so numbers {a, b} give "text-a
// text-b". A scene with no numbers keeps the caption that was already shown.
void TTutor1::showScene() {
  const std::vector<int> numbers = TutorialSceneCaption(state_.scene);
  if (!numbers.empty()) {
    std::string text;
    for (int n : numbers)
      text += (text.empty() ? "" : " ") + formX_.mainWindow().lang().GetText(n);
    setCaption(toQString(text));
  }
  pressTools();
}

void TTutor1::pressTools() {
  // A value outside 0 to 11, a negative one included, matches no index, so every button rests.
  const int pressed = TutorScenePressedTool(state_.scene, state_.frame);
  for (std::size_t i = 0; i < ToolButtons.size(); ++i)
    ToolButtons[i]->setLook(int(i) == pressed ? PanelButton::Look::Pressed : PanelButton::Look::Rest);
}

void TTutor1::CloseClick() {
  Timer1->stop();
  // After installing, the e-mail tutorial follows; the window cannot free
  // itself from its own button, so the action timer opens it.
  if (mode_ == kAfterInstallMode)
    formX_.DeferMode(kMailTutorialMode);
  else
    formX_.CloseWindow();
}

} // namespace kelvo::ui
