#pragma once
// The animated graphics tutorial (modes 59 and 79): fourteen scenes of a
// card being edited, the editor's tool bar above them with the tool at work
// pressed, and each scene's caption below. Opened as mode 59 (after
// installing), Close goes on to the e-mail tutorial.

#include "core/help/GraphicsTutorialPlan.h"
#include "ui/help/TutorPlayer.h"

#include <vector>

namespace kelvo::ui {

class TTutor1 : public TutorPlayer {
  Q_OBJECT
public:
  static constexpr int kAfterInstallMode = 59;
  static constexpr int kMode = 79;
  static constexpr int kMailTutorialMode = 81;

  TTutor1(TFormX &formX, int mode);

  const GraphicsTutorialState &state() const { return state_; }
  void CloseClick() override;

  // The editor's tool buttons, in its order (Move .. Position).
  std::vector<PanelButton *> ToolButtons;

protected:
  void advance() override;

private:
  void showScene();
  void pressTools();

  QWidget *Image1 = nullptr;
  GraphicsTutorialState state_;
  QString title_;
};

} // namespace kelvo::ui
