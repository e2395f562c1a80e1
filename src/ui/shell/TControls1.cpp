/*
 * Runs the navigation bar's four panel buttons (Home, Back, Next, Deploy), each with an arrow
 * label, and routes their clicks into step changes on the main window. RefreshBar reads captions
 * and enabled states from NavigationBarState for the current step and page. LayoutBar recolours
 * the bar, then positions the buttons and arrows. Each click handler ends with afterAction, which
 * resets the group's bevels and refreshes the bar. Timer2 is a single-shot timer that presses Next
 * 100 ms after it is started.
 */
#include "ui/shell/TControls1.h"

#include "core/shell/NavigationBar.h"
#include "ui/common/PanelButton.h"
#include "ui/common/PanelButtonGroup.h"
#include "ui/common/QtText.h"
#include "ui/service/TFormX.h"
#include "ui/shell/ArrowPictures.h"
#include "ui/shell/TForm1.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>

namespace kelvo::ui {

namespace {
// Arrow picture size; it fixes each arrow label and sets the arrow and caption offsets in
// LayoutBar.
constexpr int kArrowWidth = 18;
constexpr int kArrowHeight = 14;
} // namespace

TControls1::TControls1(TForm1 &main, QWidget *parent) : QFrame(parent), main_(main) {
  setObjectName(QStringLiteral("Controls1"));
  setMouseTracking(true);
  setAutoFillBackground(true);
  group_ = new PanelButtonGroup(this);
  group_->hoverTimer().setObjectName(QStringLiteral("Timer1"));

  // Each new button is stored in its public PanelN field and in buttons_, so index k holds button
  // number k+1.
  PanelButton **named[] = {&Panel1, &Panel2, &Panel3, &Panel4};
  for (int k = 0; k < 4; ++k) {
    auto *b = new PanelButton(QString(), this);
    b->setObjectName(QStringLiteral("Panel%1").arg(k + 1));
    b->setAutoFillBackground(true);
    auto *arrow = new QLabel(b);
    arrow->setObjectName(QStringLiteral("Image%1").arg(k + 1));
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    arrow->setFixedSize(kArrowWidth, kArrowHeight);
    arrows_[static_cast<std::size_t>(k)] = arrow;
    buttons_[static_cast<std::size_t>(k)] = b;
    *named[k] = b;
    group_->add(b);
  }
  // HomeClick and BackClick call afterAction themselves; the Next and Deploy lambdas call it after
  // their action.
  connect(Panel1, &PanelButton::clicked, this, &TControls1::HomeClick);
  connect(Panel2, &PanelButton::clicked, this, &TControls1::BackClick);
  connect(Panel3, &PanelButton::clicked, this, [this] {
    PressNext();
    afterAction();
  });
  connect(Panel4, &PanelButton::clicked, this, [this] {
    // Deploy acts only on the design page; on the deployment page a click only resets the bevels
    // and refreshes the bar.
    if (main_.currentPage == 1)
      DeployDocument();
    afterAction();
  });

  Timer2 = new QTimer(this);
  Timer2->setObjectName(QStringLiteral("Timer2"));
  Timer2->setSingleShot(true);
  Timer2->setInterval(100);
  connect(Timer2, &QTimer::timeout, this, [this] {
    PressNext();
    afterAction();
  });
}

bool TControls1::buttonEnabled(int k) const { return button(k)->buttonEnabled(); }

// k is 1-based, like button(k): for Next, k=3 sets arrows_[2], and k>=3 selects a right-pointing
// picture.
void TControls1::setButtonState(int k, bool enabled) {
  PanelButton *b = button(k);
  b->setButtonEnabled(enabled);
  // Home and Back point left, Next and Deploy right.
  arrows_[static_cast<std::size_t>(k - 1)]->setPixmap(ArrowPicture(k >= 3, enabled));
}

void TControls1::DisableButton(int k) { setButtonState(k, false); }

void TControls1::EnableButton(int k) { setButtonState(k, true); }

void TControls1::RefreshBar() {
  // Caption k-1 is a text number, resolved through the language table.
  const NavBarState state = NavigationBarState(main_.NavigationStep(), main_.currentPage);
  for (int k = 1; k <= 4; ++k) {
    button(k)->setCaption(fromAnsi(main_.lang().GetText(state.caption[static_cast<std::size_t>(k - 1)])));
    setButtonState(k, state.enabled[static_cast<std::size_t>(k - 1)]);
  }
}

int TControls1::LayoutBar(int width) {
  const QColor bar = main_.SchemeColor(9);
  const QColor buttonColour = main_.SchemeColor(10);
  QPalette p = palette();
  p.setColor(QPalette::Window, bar);
  setPalette(p);
  for (PanelButton *b : buttons_) {
    QPalette bp = b->palette();
    bp.setColor(QPalette::Window, buttonColour);
    b->setPalette(bp);
  }
  // With a width of 0 the captions and geometry stay as they are, and the current height of Panel1
  // is returned.
  if (width == 0)
    return Panel1->height();

  RefreshBar();
  QFont f = font();
  const QFontMetrics m(f);
  // c ends as the widest caption; h is the font height, the same for every button.
  int c = 0;
  int h = 0;
  for (PanelButton *b : buttons_) {
    c = std::max(c, m.horizontalAdvance(b->caption()));
    h = std::max(h, m.height());
  }
  // The captions of the four states (Next can read Finish or Done) are
  // measured as shown now, as the bar is laid out again on every change.
  const NavBarLayout l = LayoutNavigationBar(width, c, h);
  for (int k = 0; k < 4; ++k) {
    PanelButton *b = buttons_[static_cast<std::size_t>(k)];
    b->setGeometry(l.left[static_cast<std::size_t>(k)], l.top, l.buttonWidth, l.buttonHeight);
    b->captionLabel()->setFont(f);
    QLabel *arrow = arrows_[static_cast<std::size_t>(k)];
    // Example: a button height of 30 gives an arrow top of (30-14)/2 = 8.
    const int arrowTop = (l.buttonHeight - kArrowHeight) / 2;
    const bool right = k >= 2;
    // Example: a button width of 100 puts a right arrow at 100-6-18 = 76 and a left arrow at 6.
    // The caption then starts at 0 or 24 and is 76 wide.
    arrow->move(right ? l.buttonWidth - 6 - kArrowWidth : 6, arrowTop);
    // The caption is centred in the space beside the arrow, 3 pixels down.
    const int textLeft = right ? 0 : 6 + kArrowWidth;
    const int textWidth = l.buttonWidth - 6 - kArrowWidth;
    b->captionLabel()->setGeometry(textLeft, 3, textWidth, l.buttonHeight - 3);
    b->captionLabel()->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  }
  return l.buttonHeight;
}

void TControls1::ResetBevels() { group_->resetBevels(); }

void TControls1::afterAction(bool refresh) {
  ResetBevels();
  if (refresh)
    RefreshBar();
}

void TControls1::HomeClick() {
  if (!buttonEnabled(1))
    return;
  // On the deployment page, Home returns to the design page and keeps the step; otherwise it goes
  // to step 1 and rebuilds the entry pages.
  if (main_.currentPage == 2) {
    main_.BackToDesignPage();
  } else {
    main_.SetNavigationStep(1);
    main_.RebuildEntryPages();
  }
  afterAction();
}

void TControls1::BackClick() {
  if (!buttonEnabled(2))
    return;
  // On the deployment page: steps 11 and 12 go back to account step 10, and steps 13 and 14 go
  // back to options step 12. Step 10 frees the secondary window's pages and restores
  // savedEntryStep on the design page.
  const int s = main_.NavigationStep();
  if (main_.currentPage == 1) {
    main_.StepEntryPages(-1);
  } else if (s == 11 || s == 12) {
    main_.ShowAccountStep();
    main_.SetNavigationStep(10);
  } else if (s == 13 || s == 14) {
    main_.ShowDeploymentOptions();
    main_.SetNavigationStep(12);
  } else if (s == 10) {
    if (main_.formX()) {
      main_.formX()->hide();
      main_.formX()->FreePages();
    }
    main_.SetNavigationStep(main_.savedEntryStep);
    main_.BackToDesignPage();
  }
  afterAction();
}

void TControls1::PressNext() {
  // The caller resets the bevels and refreshes the bar; PressNext itself does neither.
  if (!buttonEnabled(3))
    return;
  const int s = main_.NavigationStep();
  if (main_.currentPage == 1 && s <= 8) {
    main_.StepEntryPages(+1);
  } else if (main_.currentPage == 1 && (s == 9 || s == 10)) {
    // Step 10 on the design page is Miscellaneous, where there is no
    // deployment step frame to move on; Next there deploys, as at step 9.
    DeployDocument();
  } else if (s == 10) {
    // Step 10 off the design page is the account step.
    main_.AccountStepNext();
  } else if (s == 11) {
    main_.ShowDeploymentOptions();
    main_.ShowMailStep();
  } else if (s == 12 || s == 13) {
    main_.MailStepNext();
  }
}

void TControls1::DeployDocument() {
  // A banner ad is deployed as a banner: signed in, its page opens at once;
  // otherwise the account step comes first and its Next leads there.
  if (main_.documentKind == 2 && main_.signedInUserName.size() >= 3) {
    main_.ShowDeploymentOptions();
    return;
  }
  Deploy();
}

// Returns true on every path, after opening the deployment page (which does nothing if it is
// already shown). The mail step (12) is chosen only when signed in, deployed since startup and
// with unmodified settings; every other case goes to account step 10.
bool TControls1::Deploy() {
  main_.ShowDeploymentPage();
  if (main_.signedInUserName.size() < 3) {
    main_.SetNavigationStep(10);
    main_.ShowAccountStep();
    RefreshBar();
    return true;
  }
  if (main_.deployedSinceStartup && main_.settingsModified) {
    main_.SetNavigationStep(10);
    main_.ShowAccountStep();
    return true;
  }
  if (main_.deployedSinceStartup) {
    main_.ShowMailStep();
    main_.SetNavigationStep(12);
    return true;
  }
  main_.SetNavigationStep(10);
  main_.ShowAccountStep();
  RefreshBar();
  return true;
}

void TControls1::mouseMoveEvent(QMouseEvent *event) {
  QFrame::mouseMoveEvent(event);
  // Moving over the bar outside the buttons puts the group back to its resting look.
  group_->resetToRest();
}

} // namespace kelvo::ui
