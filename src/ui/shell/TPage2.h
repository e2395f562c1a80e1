#pragma once
// The deployment page: the step frame (account, deploy, mail steps) on the
// left and at most one detail frame on the right. The step and detail
// frames come from the online and mail code through builder hooks.

#include "ui/shell/TwoPaneFrame.h"

#include <functional>

namespace kelvo::ui {

class TForm1;

class TPage2 : public TwoPaneFrame {
  Q_OBJECT
public:
  enum class Detail { None, Account, Deployment, Mail, Choice };
  using StepBuilder = std::function<QWidget *(TForm1 &main, QWidget *pane)>;
  using DetailBuilder = std::function<QWidget *(TForm1 &main, QWidget *pane, int mode)>;
  static void SetStepBuilder(StepBuilder builder);
  // Each kind of detail frame comes from the code that owns it.
  static void SetDetailBuilder(Detail detail, DetailBuilder builder);

  explicit TPage2(TForm1 &main, QWidget *parent = nullptr);

  void Build();
  void TearDown();
  void ShowAccountDetail(int mode);
  void ShowDeploymentDetail();
  void ShowMailDetail();
  // The account choice, while nobody is signed in and no detail is open.
  void ShowAccountChoice();
  void HideDetail();

  Detail detail() const { return detail_; }
  QWidget *stepFrame() const { return step_; }
  QWidget *detailFrame() const { return detailFrame_; }


private:
  static StepBuilder &stepBuilder();
  static DetailBuilder &detailBuilder(Detail detail);
  void showDetail(Detail detail, int mode);

  TForm1 &main_;
  QWidget *step_ = nullptr;
  QWidget *detailFrame_ = nullptr;
  Detail detail_ = Detail::None;
};

} // namespace kelvo::ui
