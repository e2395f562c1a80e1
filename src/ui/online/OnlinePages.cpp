/*
 * Connects the online frames and secondary window pages to the shell by registering builders and
 * hooks. The deployment page gets its step frame and its account, choice and deployment detail
 * frames. The main window gets the account step hooks, and the secondary window gets pages 2, 67
 * and 85. The progress page's stop request goes to the online session.
 */
#include "ui/online/OnlinePages.h"

#include "ui/online/OnlineSession.h"
#include "ui/online/TDeploy1.h"
#include "ui/online/TDeployBanner1.h"
#include "ui/online/TDownload1.h"
#include "ui/online/TFrame21.h"
#include "ui/online/TFrame22.h"
#include "ui/online/TFrame23.h"
#include "ui/online/TFrame31.h"
#include "ui/online/TFrame4.h"
#include "ui/progress/TProgress1.h"
#include "ui/service/TFormX.h"
#include "ui/shell/TForm1.h"
#include "ui/shell/TPage2.h"

#include <QLabel>

namespace kelvo::ui {

namespace {

// Next at step 10.
void accountStepNext(TForm1 &main) {
  TFrame21 *step = TFrame21::of(main);
  TPage2 *page = main.deploymentPage();
  if (!step || !page)
    return;
  // A user name shorter than three characters counts as not signed in and sends the user to the
  // sign-in choice.
  if (main.signedInUserName.size() < 3) {
    step->SignInChoice();
    return;
  }
  // A banner ad has no card steps: signed in, it goes to its own page.
  if (main.documentKind == 2) {
    main.ShowDeploymentOptions();
    return;
  }
  // Without a deployment view, one is made and step 11 is shown; from the account detail, step 11
  // is shown too; otherwise the deployment options open, marked as started from the bar.
  if (!step->deploymentView()) {
    step->EnsureDeploymentView();
    page->ShowDeploymentDetail();
    SetStepAndRefresh(main, 11);
  } else if (page->detail() == TPage2::Detail::Account) {
    page->ShowDeploymentDetail();
    SetStepAndRefresh(main, 11);
  } else if (OnlineSession *s = OnlineSession::of(main)) {
    s->startedFromBar = true;
    main.ShowDeploymentOptions();
  }
}

void showAccountStep(TForm1 &main) {
  if (TPage2 *page = main.deploymentPage()) {
    // More than two characters is the same signed-in test as above; when the user is not signed
    // in, the choice is shown only if no detail is open yet.
    if (main.signedInUserName.size() > 2)
      page->ShowAccountDetail(1);
    else if (page->detail() == TPage2::Detail::None)
      page->ShowAccountChoice();
    if (TFrame21 *step = TFrame21::of(main))
      step->Refresh();
  }
}

} // namespace

void RegisterOnlinePages() {
  TPage2::SetStepBuilder([](TForm1 &main, QWidget *pane) -> QWidget * { return new TFrame21(main, pane); });
  TPage2::SetDetailBuilder(TPage2::Detail::Account,
                           [](TForm1 &main, QWidget *pane, int) -> QWidget * { return new TFrame22(main, pane); });
  TPage2::SetDetailBuilder(TPage2::Detail::Choice,
                           [](TForm1 &main, QWidget *pane, int) -> QWidget * { return new TFrame4(main, pane); });
  TPage2::SetDetailBuilder(TPage2::Detail::Deployment,
                           [](TForm1 &main, QWidget *pane, int) -> QWidget * { return new TFrame23(main, pane); });
  TForm1::StepHooks &hooks = TForm1::stepHooks();
  hooks.showAccountStep = showAccountStep;
  hooks.accountStepNext = accountStepNext;
  hooks.chooseNewAccount = [](TForm1 &main) {
    if (TFrame21 *step = TFrame21::of(main))
      step->CreateClick();
  };
  TFormX::RegisterPage(2, [](TFormX &formX) { return new TDownload1(formX); });
  TFormX::RegisterPage(67, [](TFormX &formX) { return new TDeploy1(formX); });
  TFormX::RegisterPage(85, [](TFormX &formX) { return new TDeployBanner1(formX); });
  progressHost().stopRequest = [](TFormX &formX) { OnlineSession::of(formX).StopRequest(); };
}

} // namespace kelvo::ui
