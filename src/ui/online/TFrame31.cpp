/*
 * Builds Step 2 of the step frame: a bold "Step 2" header label, the deploy button and a small
 * help pane. Refresh sets the button's caption, look and colour from the main window's
 * deployedSinceStartup flag, so it must run again whenever that flag changes, as CardDeployed
 * does. A press on the header label, caught in mousePressEvent, opens the deployment detail and
 * sets navigation step 12. CardDeployed ends a deployment and reads the session's startedFromBar
 * and startedFromMenu flags to choose between the mail step and recolouring this frame.
 */
#include "ui/online/TFrame31.h"

#include "ui/common/HelpPane.h"
#include "ui/common/HelpTopics.h"
#include "ui/common/PanelButton.h"
#include "ui/online/OnlineSession.h"
#include "ui/online/TFrame21.h"
#include "ui/service/TFormX.h"
#include "ui/shell/TForm1.h"
#include "ui/shell/TPage2.h"

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace kelvo::ui {

TFrame31::TFrame31(TForm1 &main, QWidget *parent) : QFrame(parent), main_(main) {
  setObjectName(QStringLiteral("Frame31"));
  setAutoFillBackground(true);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 8, 0, 0);
  Label1 = new QLabel(OnlineText(main, 316, "Step 2"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  QFont bold = Label1->font();
  bold.setBold(true);
  Label1->setFont(bold);
  layout->addWidget(Label1);
  Panel1 = new PanelButton(OnlineText(main, 304, "Deploy the card"), this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  layout->addWidget(Panel1);
  RichEdit1 = new HelpPane(this);
  RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
  RichEdit1->setMaximumHeight(60);
  layout->addWidget(RichEdit1);
  // Empty at first; the frame's own topic once the mouse is over it.
  help_ = new HelpTopics(this, RichEdit1);
  help_->define(505, OnlineTexts(main, {505, 506}));
  help_->define(507, OnlineTexts(main, {507, 508}));
  help_->addButton(Panel1, 507);
  help_->setGeneralTopic(505);
  connect(Panel1, &PanelButton::clicked, this, [this] { DeployClick(); });
  Refresh();
}

void TFrame31::Refresh() {
  const bool deployed = main_.deployedSinceStartup;
  Panel1->setCaption(deployed ? QStringLiteral("\u2714 ") + OnlineText(main_, 319, "Card deployed")
                              : OnlineText(main_, 304, "Deploy the card"));
  Panel1->fitToCaption(font());
  // Any fixed look left by an earlier deployed refresh is released so the Rest look can be
  // applied; the look is then fixed again only when deployed.
  Panel1->setFixedLook(false);
  Panel1->setLook(PanelButton::Look::Rest);
  Panel1->setFixedLook(deployed);
  QPalette p = Panel1->palette();
  // Scheme slot 7 when deployed, 10 otherwise, the same pair TFrame4 uses for chosen and not
  // chosen buttons.
  p.setColor(QPalette::Window, main_.SchemeColor(deployed ? 7 : 10));
  Panel1->setPalette(p);
  Panel1->setAutoFillBackground(true);
}

void TFrame31::DeployClick() {
  main_.ShowDeploymentOptions();
  // The navigation step is only updated when the main window has a navigation bar.
  if (main_.navigationBar())
    SetStepAndRefresh(main_, main_.NavigationStep());
}

void TFrame31::HeaderClick() {
  if (main_.deploymentPage())
    main_.deploymentPage()->ShowDeploymentDetail();
  QPalette p = palette();
  p.setColor(QPalette::Window, main_.SchemeColor(2));
  setPalette(p);
  SetStepAndRefresh(main_, 12);
}

void TFrame31::mousePressEvent(QMouseEvent *event) {
  QFrame::mousePressEvent(event);
  // Label1 is a direct child, so its geometry and the event position are in this frame's
  // coordinates; presses elsewhere in the frame do nothing beyond the base handling.
  if (Label1->geometry().contains(event->position().toPoint()))
    HeaderClick();
}

void TFrame31::CardDeployed() {
  OnlineSession *s = OnlineSession::of(main_);
  if (!s)
    return;
  // The secondary window is hidden as soon as the deployment is known to be done.
  main_.formX()->hide();
  // Background slot 3 only on the first deployment since startup; later deployments keep the
  // current colour.
  if (!main_.deployedSinceStartup) {
    QPalette p = palette();
    p.setColor(QPalette::Window, main_.SchemeColor(3));
    setPalette(p);
  }
  // Read before the flag is set on the next line, otherwise it would always be false.
  const bool firstDeployment = !main_.deployedSinceStartup;
  main_.deployedSinceStartup = true;
  Refresh();
  // Non-null only while this frame sits inside a TFrame21; when it is null, the mail step is not
  // inserted but the main window still shows it.
  auto *stepFrame = qobject_cast<TFrame21 *>(parentWidget());
  if (s->startedFromBar) {
    s->startedFromBar = false;
    if (stepFrame)
      stepFrame->EnsureMailStep();
    main_.ShowMailStep();
  } else if (s->startedFromMenu) {
    s->startedFromMenu = false;
    QPalette p = palette();
    p.setColor(QPalette::Window, main_.SchemeColor(2));
    setPalette(p);
  } else {
    main_.ShowMailStep();
    if (firstDeployment && stepFrame)
      stepFrame->EnsureMailStep();
  }
  SetStepAndRefresh(main_, 12);
}

} // namespace kelvo::ui
