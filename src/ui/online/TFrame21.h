#pragma once
// The step frame of the deployment page: Step 1 (the account) with its two
// buttons, Step 2 (the deployment view) below it once signed in, and the
// place of Step 3 (mail setup, built by the mail pages through a hook).

#include <QFrame>
#include <functional>

class QLabel;

namespace kelvo::ui {

class HelpPane;
class HelpTopics;
class PanelButton;
class TForm1;
class TFrame31;

class TFrame21 : public QFrame {
  Q_OBJECT
public:
  // The e-mail tutorial: the Tutorial button, and the first visit.
  static constexpr int kTutorialMode = 80;

  explicit TFrame21(TForm1 &main, QWidget *parent = nullptr);

  // The step frame of the main window's deployment page; null when the
  // page is not built.
  static TFrame21 *of(TForm1 &main);

  // Signed-in or signed-out form of Step 1; Step 2 appears when signed in.
  void Refresh();
  // The sign-in button loses its chosen look.
  void ResetSignInButton();
  // Actions of the two Step 1 buttons (and of the navigation bar's Next at
  // step 10 while signed out: the sign-in choice).
  void CreateClick();
  void SignInClick();
  void SignInChoice();
  // Signed in: the first button or the header shows the account.
  void ShowAccount();
  // Step 2 (created when missing) and Step 3.
  TFrame31 *deploymentView() const { return step2_; }
  TFrame31 *EnsureDeploymentView();
  QWidget *mailStep() const { return step3_; }
  void EnsureMailStep();

  // The mail pages build Step 3 here; without it a placeholder is shown.
  static std::function<QWidget *(TForm1 &, QWidget *)> &mailStepBuilder();

  QLabel *Label1 = nullptr; // "Step 1"
  PanelButton *Panel1 = nullptr;
  PanelButton *Panel2 = nullptr;
  PanelButton *Panel3 = nullptr; // Tutorial
  HelpPane *RichEdit1 = nullptr;

protected:
  void mousePressEvent(QMouseEvent *event) override;

private:
  void markChosen(PanelButton *button, bool chosen);

  TForm1 &main_;
  HelpTopics *help_ = nullptr;
  TFrame31 *step2_ = nullptr;
  QWidget *step3_ = nullptr;
};

} // namespace kelvo::ui
