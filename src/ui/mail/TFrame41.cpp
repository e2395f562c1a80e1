/*
 * Builds the step 3 header: a coloured bar with its label and Modify settings button, and a short
 * help pane showing topic 380. Its button works through the deployment page. It opens the mail
 * detail page (TFrame24) when that page is absent, moves the navigation to step 13 or 14, and
 * forwards to the page's ModifyClick or SetModified. The main window's settingsModified is the
 * shared state, read at construction and on each click. TFrame41::of finds this header through
 * TFrame21's mailStep, which lets TFrame24::SetModified mirror its state here.
 */
#include "ui/mail/TFrame41.h"

#include "ui/common/HelpPane.h"
#include "ui/common/PanelButton.h"
#include "ui/mail/MailHost.h"
#include "ui/mail/TFrame24.h"
#include "ui/online/TFrame21.h"
#include "ui/shell/TControls1.h"
#include "ui/shell/TForm1.h"
#include "ui/shell/TPage2.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelvo::ui {

namespace {

// A tick placed before the modified caption.
const QString kTick = QStringLiteral("\u2714 ");

// Null when there is no deployment page or its detail frame is not the mail page.
TFrame24 *mailPage(TForm1 &main) {
  TPage2 *page = main.deploymentPage();
  return page ? qobject_cast<TFrame24 *>(page->detailFrame()) : nullptr;
}

// The step is set before the bar is refreshed, so the bar shows the new step.
void setStep(TForm1 &main, int step) {
  main.SetNavigationStep(step);
  if (TControls1 *bar = main.navigationBar())
    bar->RefreshBar();
}

} // namespace

TFrame41 *TFrame41::of(TForm1 &main) {
  TFrame21 *steps = TFrame21::of(main);
  return steps ? qobject_cast<TFrame41 *>(steps->mailStep()) : nullptr;
}

TFrame41::TFrame41(TForm1 &main, QWidget *parent) : QFrame(parent), main_(main) {
  MailHost &host = MailHost::of(main);
  auto *box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  auto *bar = new QFrame(this);
  bar->setObjectName(QStringLiteral("HeaderBar"));
  bar->setAutoFillBackground(true);
  QPalette p = bar->palette();
  p.setColor(QPalette::Window, main.SchemeColor(5));
  bar->setPalette(p);
  auto *row = new QHBoxLayout(bar);
  row->setContentsMargins(4, 4, 4, 4);
  Label1 = new QLabel(host.text(317), bar);
  Label1->setObjectName(QStringLiteral("Label1"));
  QFont bold = Label1->font();
  bold.setBold(true);
  Label1->setFont(bold);
  Panel1 = new PanelButton(host.text(311), bar);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->fitToCaption(font());
  QPalette bp = Panel1->palette();
  bp.setColor(QPalette::Window, main.SchemeColor(6));
  Panel1->setPalette(bp);
  // The first step's header button sets the width when it is wider.
  if (auto *steps = qobject_cast<TFrame21 *>(parent))
    if (steps->Panel1 && steps->Panel1->width() > Panel1->width())
      Panel1->setFixedWidth(steps->Panel1->width());
  row->addWidget(Label1);
  row->addStretch();
  row->addWidget(Panel1);
  row->addStretch();
  box->addWidget(bar);
  RichEdit1 = new HelpPane(this);
  RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
  QPalette hp = RichEdit1->palette();
  hp.setColor(QPalette::Base, main.SchemeColor(3));
  RichEdit1->setPalette(hp);
  RichEdit1->setMaximumHeight(90);
  RichEdit1->showTopic(380, host.text(380));
  box->addWidget(RichEdit1);
  connect(Panel1, &PanelButton::clicked, this, [this] { Panel1Click(); });
  // A header created after the settings were already changed starts in the modified state.
  if (main.settingsModified)
    SetModified();
}

void TFrame41::Panel1Click() {
  TPage2 *page = main_.deploymentPage();
  if (!page)
    return;
  // A newly built mail page starts unmodified, so after ShowMailDetail it is marked modified again
  // at step 14.
  if (main_.settingsModified) {
    if (!mailPage(main_))
      page->ShowMailDetail();
    setStep(main_, 14);
    if (TFrame24 *frame = mailPage(main_))
      frame->SetModified();
    return;
  }
  // With the mail page already shown, its Modify runs at step 14. Otherwise only the page is
  // shown, at step 13.
  if (TFrame24 *frame = mailPage(main_)) {
    frame->ModifyClick();
    setStep(main_, 14);
  } else {
    page->ShowMailDetail();
    setStep(main_, 13);
  }
}

// The caption is refitted because the tick makes it longer. Unlike TFrame24::SetModified, this
// method does not set the main window's settingsModified.
void TFrame41::SetModified() {
  modified_ = true;
  MailHost &host = MailHost::of(main_);
  Panel1->setCaption(kTick + host.text(312));
  Panel1->fitToCaption(font());
  Panel1->setLook(PanelButton::Look::Pressed);
  QPalette p = Panel1->palette();
  p.setColor(QPalette::Window, main_.SchemeColor(7));
  Panel1->setPalette(p);
}

} // namespace kelvo::ui
