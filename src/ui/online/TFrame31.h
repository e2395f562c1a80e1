#pragma once
// Step 2 of the step frame: the deployment view with "Deploy the card".

#include <QFrame>

class QLabel;

namespace kelvo::ui {

class HelpPane;
class HelpTopics;
class PanelButton;
class TForm1;

class TFrame31 : public QFrame {
  Q_OBJECT
public:
  explicit TFrame31(TForm1 &main, QWidget *parent = nullptr);

  // The button's deployed look ("Card deployed", selected tab colour).
  void Refresh();
  // End of the upload chain; the session looks Step 2 up when the chain
  // ends, as the frame may be gone by then.
  void CardDeployed();
  void DeployClick();
  void HeaderClick();

  QLabel *Label1 = nullptr; // "Step 2"
  PanelButton *Panel1 = nullptr;
  HelpPane *RichEdit1 = nullptr;

protected:
  void mousePressEvent(QMouseEvent *event) override;

private:
  TForm1 &main_;
  HelpTopics *help_ = nullptr;
};

} // namespace kelvo::ui
