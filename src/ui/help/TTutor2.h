#pragma once
// The animated e-mail tutorial (modes 80 and 81): the user's computer, the
// server and the correspondent's computer, with the user name, the card and
// a message travelling between them as the tick script says, the script's
// captions in a red caption area, and "More information" for the service's
// home page.

#include "core/help/MailTutorialScript.h"
#include "ui/help/TutorPlayer.h"

namespace kelvo::ui {

class TTutor2 : public TutorPlayer {
  Q_OBJECT
public:
  static constexpr int kMode = 80;
  static constexpr int kAfterGraphicsMode = 81;

  TTutor2(TFormX &formX, int mode);

  const MailTutorialState &state() const { return state_; }
  // Hides the window and opens the service's home page in the browser.
  void MoreInformationClick();

  PanelButton *MoreInformationButton = nullptr;

protected:
  void advance() override;

private:
  QWidget *Image1 = nullptr;
  MailTutorialState state_;
};

} // namespace kelvo::ui
