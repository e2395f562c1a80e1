/*
 * Wires the mail pages into the program at registration. It installs the deployment page's mail
 * detail builder, the step frame's Step 3 builder and the main window's step hooks. It also
 * registers a factory for each secondary window mode of the modify, note, desktop and template
 * pages.
 */
#include "ui/mail/MailPages.h"

#include "ui/mail/TFrame24.h"
#include "ui/mail/TFrame41.h"
#include "ui/mail/TModify1.h"
#include "ui/mail/TModifyDesktop.h"
#include "ui/mail/TModifyNote1.h"
#include "ui/mail/TTemplate1.h"
#include "ui/online/TFrame21.h"
#include "ui/service/TFormX.h"
#include "ui/shell/TForm1.h"
#include "ui/shell/TPage2.h"

namespace kelvo::ui {

namespace {

// Shows the mail program page, with Step 3 in the step frame.
void showMailStep(TForm1 &main) {
  // Without a deployment page nothing happens; otherwise Step 3 is made sure of before the mail
  // detail is shown.
  if (TPage2 *page = main.deploymentPage()) {
    if (TFrame21 *steps = TFrame21::of(main))
      steps->EnsureMailStep();
    page->ShowMailDetail();
  }
}

// Next at steps 12 and 13: Step 3 moves on, or appears.
void mailStepNext(TForm1 &main) {
  // A Step 3 header already exists, so its Panel1Click moves on; only without one is the step
  // frame asked to add it.
  if (TFrame41 *header = TFrame41::of(main)) {
    header->Panel1Click();
    return;
  }
  if (TFrame21 *steps = TFrame21::of(main))
    steps->EnsureMailStep();
}

} // namespace

void RegisterMailPages() {
  TPage2::SetDetailBuilder(TPage2::Detail::Mail,
                           [](TForm1 &main, QWidget *pane, int) -> QWidget * { return new TFrame24(main, pane); });
  TFrame21::mailStepBuilder() = [](TForm1 &main, QWidget *parent) -> QWidget * { return new TFrame41(main, parent); };
  TForm1::StepHooks &hooks = TForm1::stepHooks();
  hooks.showMailStep = showMailStep;
  hooks.mailStepNext = mailStepNext;

  // The mode is captured by value, so each factory builds the page for its own mode.
  for (int mode : {39, 40, 54})
    TFormX::RegisterPage(mode, [mode](TFormX &formX) { return new TModify1(formX, mode); });
  for (int mode : {51, 52, 53, 55, 56, 76, 84, 87, TFrame24::kWebmailNoteMode})
    TFormX::RegisterPage(mode, [mode](TFormX &formX) { return new TModifyNote1(formX, mode); });
  for (int mode : TModifyDesktop::kModes)
    TFormX::RegisterPage(mode, [mode](TFormX &formX) {
      // The window title is set from the mode before the page is constructed.
      formX.setWindowTitle(TModifyDesktop::CaptionOf(formX, mode));
      return new TModifyDesktop(formX, mode);
    });
  for (int mode : {11, 12})
    TFormX::RegisterPage(mode, [mode](TFormX &formX) {
      formX.setWindowTitle(TTemplate1::CaptionOf(formX, mode));
      return new TTemplate1(formX, mode);
    });
}

} // namespace kelvo::ui
