#include "ui/online/TFrame21.h"

#include "core/service/UserName.h"
#include "ui/common/HelpPane.h"
#include "ui/common/PanelButton.h"
#include "ui/common/HelpTopics.h"
#include "ui/common/QtText.h"
#include "ui/online/OnlineSession.h"
#include "ui/online/TFrame31.h"
#include "ui/service/TFormX.h"
#include "ui/shell/TForm1.h"
#include "ui/shell/TPage2.h"

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace kelvo::ui {

// A function-local static, so one hook is shared by every frame. It stays empty until the mail
// pages set it, and EnsureMailStep tests it before calling.
std::function<QWidget *(TForm1 &, QWidget *)> &TFrame21::mailStepBuilder() {
  static std::function<QWidget *(TForm1 &, QWidget *)> builder;
  return builder;
}

// Returns null when there is no deployment page, or when its step frame is not a TFrame21.
TFrame21 *TFrame21::of(TForm1 &main) {
  return main.deploymentPage() ? qobject_cast<TFrame21 *>(main.deploymentPage()->stepFrame()) : nullptr;
}

TFrame21::TFrame21(TForm1 &main, QWidget *parent) : QFrame(parent), main_(main) {
  setObjectName(QStringLiteral("Frame21"));
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, main.SchemeColor(3));
  setPalette(p);
  auto *layout = new QVBoxLayout(this);
  Label1 = new QLabel(OnlineText(main, 315, "Step 1"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  QFont bold = Label1->font();
  bold.setBold(true);
  Label1->setFont(bold);
  layout->addWidget(Label1);
  Panel1 = new PanelButton(OnlineText(main, 215, "Create a new account..."), this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel2 = new PanelButton(OnlineText(main, 216, "Sign in to an existing account..."), this);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  RichEdit1 = new HelpPane(this);
  RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
  RichEdit1->setMaximumHeight(90);
  Panel3 = new PanelButton(OnlineText(main, 1251, "Tutorial"), this);
  Panel3->setObjectName(QStringLiteral("Panel3"));
  // The pane keeps the last topic shown: it changes only over the two
  // account buttons.
  help_ = new HelpTopics(this, RichEdit1);
  help_->define(280, OnlineTexts(main, {280, 281}));
  help_->define(278, OnlineTexts(main, {278, 279}));
  help_->define(282, OnlineTexts(main, {282}));
  help_->addButton(Panel1, 282);
  help_->addButton(Panel2, 278);
  // Tutorial has topic 0, so hovering it leaves the pane as it is.
  help_->addButton(Panel3, 0);
  for (PanelButton *b : {Panel1, Panel2}) {
    b->fitToCaption(font());
    layout->addWidget(b);
  }
  help_->show(280);
  layout->addWidget(RichEdit1);
  layout->addStretch(1);
  Panel3->fitToCaption(font());
  layout->addWidget(Panel3, 0, Qt::AlignLeft);
  connect(Panel1, &PanelButton::clicked, this, [this] {
    // A signed-in name must be longer than two characters; this threshold is used in each method
    // here that tests sign-in.
    if (main_.signedInUserName.size() > 2)
      ShowAccount();
    else
      CreateClick();
  });
  connect(Panel2, &PanelButton::clicked, this, [this] {
    // While signed in, Panel2 is hidden and clicks are ignored.
    if (main_.signedInUserName.size() <= 2)
      SignInClick();
  });
  connect(Panel3, &PanelButton::clicked, this, [this] {
    if (main_.formX())
      OnlineSession::of(*main_.formX()).ShowMode(kTutorialMode);
  });
  // Refresh sets and fits the signed-in caption first, so the minimum width covers whichever
  // caption is shown.
  Refresh();
  setMinimumWidth(std::max(Panel2->width(), Panel1->width()) + 24);
  // Someone who has never signed in here first sees how the card reaches
  // the mail.
  if (main_.formX() && main_.settingsStore().ReadRememberedSignIn().userName.size() < 3)
    OnlineSession::of(*main_.formX()).ShowMode(kTutorialMode);
}

void TFrame21::markChosen(PanelButton *button, bool chosen) {
  // A chosen button takes scheme colour 7; otherwise it takes 6.
  button->setChosen(chosen, main_.SchemeColor(chosen ? 7 : 6));
}

void TFrame21::ShowAccount() {
  if (main_.signedInUserName.size() <= 2)
    return;
  if (main_.deploymentPage())
    main_.deploymentPage()->ShowAccountDetail(1);
  SetStepAndRefresh(main_, 10);
}

void TFrame21::mousePressEvent(QMouseEvent *event) {
  QFrame::mousePressEvent(event);
  // Label1 is a direct child, so its geometry is in this frame's coordinates, the same as the
  // event position.
  if (Label1->geometry().contains(event->position().toPoint()))
    ShowAccount();
}

void TFrame21::ResetSignInButton() { markChosen(Panel2, false); }

void TFrame21::Refresh() {
  const bool signedIn = main_.signedInUserName.size() > 2;
  if (signedIn) {
    Panel1->setCaption(QStringLiteral("\u2714 ") + OnlineText(main_, 302, "Signed in as") + QLatin1Char(' ') +
                       toQString(main_.signedInUserName));
    Panel1->fitToCaption(font());
    markChosen(Panel1, false);
    Panel1->setHelpTopic(0);
    Panel2->hide();
    // Its topics are all about getting an account.
    RichEdit1->hide();
    EnsureDeploymentView();
  } else {
    Panel1->setCaption(OnlineText(main_, 215, "Create a new account..."));
    Panel1->fitToCaption(font());
    Panel1->setHelpTopic(282);
    Panel2->show();
    RichEdit1->show();
    // Signing out deletes Step 2 and Step 3 and clears the pointers, so the next sign-in builds
    // them fresh through EnsureDeploymentView.
    delete step2_;
    step2_ = nullptr;
    delete step3_;
    step3_ = nullptr;
  }
}

TFrame31 *TFrame21::EnsureDeploymentView() {
  if (!step2_) {
    step2_ = new TFrame31(main_, this);
    auto *box = static_cast<QVBoxLayout *>(layout());
    // Step 2 goes below all of Step 1, its help pane included.
    box->insertWidget(box->indexOf(RichEdit1) + 1, step2_);
    // Step 3 is added with Step 2 only after a deployment since startup.
    if (main_.deployedSinceStartup)
      EnsureMailStep();
  }
  return step2_;
}

void TFrame21::EnsureMailStep() {
  // Step 3 is placed right after Step 2, so it cannot be built without it and is never built
  // twice.
  if (step3_ || !step2_)
    return;
  if (mailStepBuilder())
    step3_ = mailStepBuilder()(main_, this);
  // When no builder is set, or the builder returns null, a bold "Step 3" label takes the place.
  if (!step3_) {
    auto *label = new QLabel(OnlineText(main_, 317, "Step 3"), this);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    step3_ = label;
  }
  step3_->setObjectName(QStringLiteral("Step3"));
  auto *box = static_cast<QVBoxLayout *>(layout());
  box->insertWidget(box->indexOf(step2_) + 1, step3_);
}

void TFrame21::CreateClick() {
  // Any open secondary window closes before the account detail is shown.
  if (main_.formX())
    main_.formX()->CloseWindow();
  markChosen(Panel1, true);
  markChosen(Panel2, false);
  if (main_.deploymentPage())
    main_.deploymentPage()->ShowAccountDetail(0);
  SetStepAndRefresh(main_, 10);
}

void TFrame21::SignInClick() {
  markChosen(Panel2, true);
  markChosen(Panel1, false);
  if (main_.deploymentPage())
    main_.deploymentPage()->HideDetail();
  if (main_.formX())
    OnlineSession::of(*main_.formX()).ShowMode(2);
}

void TFrame21::SignInChoice() {
  const RememberedSignIn remembered = main_.settingsStore().ReadRememberedSignIn();
  // With no remembered user name the user is sent to create an account; with one, to sign in.
  if (remembered.userName.empty())
    CreateClick();
  else
    SignInClick();
}

} // namespace kelvo::ui
