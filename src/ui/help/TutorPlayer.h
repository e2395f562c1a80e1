#pragma once
// What the two animated tutorials share: a picture area above, a caption
// area, and a bottom bar with "Pause", "Play", "Faster" and "Close" that run
// a tick timer (50 ms at the start; Faster halves it, never below 1 ms).
// Each tick the tutorial moves its animation one step and repaints.

#include <QFrame>

class QHBoxLayout;
class QLabel;
class QTimer;
class QVBoxLayout;

namespace kelvo::ui {

class PanelButton;
class PanelButtonGroup;
class TFormX;

class TutorPlayer : public QFrame {
  Q_OBJECT
public:
  static constexpr int kTickMilliseconds = 50;

  // One tick, as the timer gives it.
  void Timer1Timer();
  bool playing() const;
  int tickInterval() const;

  void PauseClick();
  void PlayClick();
  void FasterClick();
  virtual void CloseClick();

  QTimer *Timer1 = nullptr;
  QLabel *Caption = nullptr;
  PanelButton *PauseButton = nullptr;
  PanelButton *PlayButton = nullptr;
  PanelButton *FasterButton = nullptr;
  PanelButton *CloseButton = nullptr;

protected:
  TutorPlayer(TFormX &formX, int mode, const char *name);
  // Builds the window around the picture area; call once from the
  // tutorial's constructor, then start().
  void build(QWidget *pictureArea, QWidget *toolBar = nullptr);
  void start();
  // Moves the animation one step (the picture area is repainted after).
  virtual void advance() = 0;
  void setCaption(const QString &text);
  void addBarButton(PanelButton *button);

  TFormX &formX_;
  int mode_;

private:
  void updateButtons();

  QWidget *pictureArea_ = nullptr;
  QHBoxLayout *bar_ = nullptr;
  bool barClosed_ = false;
  PanelButtonGroup *group_ = nullptr;
};

} // namespace kelvo::ui
