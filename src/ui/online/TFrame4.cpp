/*
 * Builds the account choice panel and handles its two buttons. Each click first marks its own
 * button chosen (scheme slot 7) and the other not chosen (slot 10). The real work is then deferred
 * with a zero-delay timer whose context is the main window, so it runs after the click handler has
 * returned, even if this panel has been replaced by then. The deferred work acts only while the
 * signed-in user name has at most two characters. It hands off to the step frame, or for sign-in
 * without a step frame, to the secondary window's mode 2.
 */
#include "ui/online/TFrame4.h"

#include "ui/common/HelpPane.h"
#include "ui/common/PanelButton.h"
#include "ui/common/PanelButtonGroup.h"
#include "ui/online/OnlineSession.h"
#include "ui/online/TFrame21.h"
#include "ui/service/TFormX.h"
#include "ui/shell/TForm1.h"

#include <QTimer>
#include <QVBoxLayout>

namespace kelvo::ui {

TFrame4::TFrame4(TForm1 &main, QWidget *parent) : QFrame(parent), main_(main) {
  setObjectName(QStringLiteral("Frame4"));
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, main.SchemeColor(3));
  setPalette(p);
  auto *layout = new QVBoxLayout(this);
  RichEdit1 = new HelpPane(this);
  RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
  RichEdit1->setMaximumHeight(70);
  QPalette pane = RichEdit1->palette();
  pane.setColor(QPalette::Base, main.SchemeColor(4));
  RichEdit1->setPalette(pane);
  RichEdit1->showTopic(217, OnlineTexts(main, {217, 218}));
  layout->addWidget(RichEdit1);
  Panel1 = new PanelButton(OnlineText(main, 215, "Create a new account..."), this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel2 = new PanelButton(OnlineText(main, 216, "Sign in to an existing account..."), this);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  auto *group = new PanelButtonGroup(this);
  for (PanelButton *b : {Panel1, Panel2}) {
    b->fitToCaption(font());
    group->add(b);
    layout->addWidget(b);
  }
  layout->addStretch(1);
  connect(Panel1, &PanelButton::clicked, this, [this] { CreateClick(); });
  connect(Panel2, &PanelButton::clicked, this, [this] { SignInClick(); });
}

void TFrame4::choose(PanelButton *chosen) {
  for (PanelButton *b : {Panel1, Panel2})
    b->setChosen(b == chosen, main_.SchemeColor(b == chosen ? 7 : 10));
}

void TFrame4::CreateClick() {
  // The secondary window's page is closed only for Create; Sign in leaves it open.
  if (main_.formX())
    main_.formX()->CloseWindow();
  choose(Panel1);
  // The step frame replaces this panel by the creation form: that happens
  // after the click has left the button, which goes with the panel.
  TForm1 *main = &main_;
  // The lambda captures the main window, not this panel, and is dropped if the main window is
  // destroyed before the timer fires.
  QTimer::singleShot(0, main, [main] {
    if (TFrame21 *step = TFrame21::of(*main); step && main->signedInUserName.size() <= 2)
      step->CreateClick();
  });
}

void TFrame4::SignInClick() {
  choose(Panel2);
  TForm1 *main = &main_;
  QTimer::singleShot(0, main, [main] {
    if (main->signedInUserName.size() > 2)
      return;
    if (TFrame21 *step = TFrame21::of(*main))
      step->SignInClick();
    else if (main->formX())
      OnlineSession::of(*main->formX()).ShowMode(2);
  });
}

} // namespace kelvo::ui
