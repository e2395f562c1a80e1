#pragma once
// The deployment detail: Re-deploy, Test in a browser, the personal Web
// page, and the current card image below them.

#include <QFrame>

class QLabel;

namespace kelvo::ui {

class HelpPane;
class HelpTopics;
class PanelButton;
class TForm1;

class TFrame23 : public QFrame {
  Q_OBJECT
public:
  TFrame23(TForm1 &main, QWidget *parent = nullptr);

  void RedeployClick();
  void TestClick();
  void InfoPageClick();
  // The card picture is hidden while an options page is open.
  void ShowCardPicture(bool on);

  PanelButton *Panel1 = nullptr;
  PanelButton *Panel2 = nullptr;
  PanelButton *Panel3 = nullptr;
  HelpPane *RichEdit1 = nullptr;
  QLabel *Image1 = nullptr;

private:
  TForm1 &main_;
  HelpTopics *help_ = nullptr;
};

} // namespace kelvo::ui
