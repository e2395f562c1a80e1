#pragma once
// The navigation bar below the pages: Home, Back, Next (Finish, Done) and
// Deploy, as panel buttons with arrows. It moves the navigation step and
// switches between the design page and the deployment page.

#include <QFrame>
#include <QTimer>
#include <array>

class QLabel;

namespace kelvo::ui {

class PanelButton;
class PanelButtonGroup;
class TForm1;

class TControls1 : public QFrame {
  Q_OBJECT
public:
  explicit TControls1(TForm1 &main, QWidget *parent = nullptr);

  // Captions, states and positions for a bar `width` wide; returns the
  // button height. A width of 0 only recolours.
  int LayoutBar(int width);
  void RefreshBar();
  void DisableButton(int button);
  void EnableButton(int button);
  void PressNext();
  bool Deploy();
  // The Deploy button (and Next at the last design step) for the open
  // document: Deploy for a card, the banner deployment for a banner ad.
  void DeployDocument();
  void ResetBevels();

  // Buttons 1..4: Home, Back, Next, Deploy.
  PanelButton *Panel1 = nullptr;
  PanelButton *Panel2 = nullptr;
  PanelButton *Panel3 = nullptr;
  PanelButton *Panel4 = nullptr;
  QTimer *Timer2 = nullptr; // presses Next 100 ms after it is started

  PanelButton *button(int k) const { return buttons_[static_cast<std::size_t>(k - 1)]; }
  bool buttonEnabled(int k) const;

  void HomeClick();
  void BackClick();

protected:
  void mouseMoveEvent(QMouseEvent *event) override;

private:
  void setButtonState(int k, bool enabled);
  void afterAction(bool refresh = true);

  TForm1 &main_;
  PanelButtonGroup *group_;
  std::array<PanelButton *, 4> buttons_{};
  std::array<QLabel *, 4> arrows_{};
};

} // namespace kelvo::ui
